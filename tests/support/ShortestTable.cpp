/*
 * Parses the table line by line into bit patterns with their expected text, then formats those
 * patterns with the engine's own shortestText. Holding numbers as bits keeps any decimal parsing
 * out of the comparison.
 */
#include "support/ShortestTable.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/base/NumberText.h"

namespace wexolo_test {

std::vector<ShortestRow> readShortestTable(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return {};
    }
    std::vector<ShortestRow> rows;
    std::string line;
    // Skipped lines are counted too, so the number in an error matches the line in the file.
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string kind, bits, hash;
        ShortestRow row;
        // "double 3ff0000000000000 1 # one" gives the text "1"; getline then takes the rest, "
        // one", whose leading spaces are erased below.
        words >> kind >> bits >> row.text >> hash;
        std::getline(words, row.label);
        if ((kind != "float" && kind != "double") || bits.empty() || row.text.empty() || hash != "#") {
            error = path + ":" + std::to_string(number) + ": not KIND BITS TEXT # LABEL";
            return {};
        }
        row.isDouble = kind == "double";
        row.bits = std::stoull(bits, nullptr, 16);
        row.label.erase(0, row.label.find_first_not_of(' '));
        rows.push_back(row);
    }
    if (rows.empty())
        error = path + ": no rows";
    return rows;
}

std::string engineText(const ShortestRow& row) {
    if (row.isDouble) {
        double value;
        std::memcpy(&value, &row.bits, sizeof value);
        return engine::shortestText(value);
    }
    // Narrowed before the copy, so that the float's four bytes are right in either byte order. It
    // must stay a float: 3dcccccd is 0.1 in shortest form, but widened to double it needs
    // 0.10000000149011612.
    const auto bits = static_cast<uint32_t>(row.bits);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return engine::shortestText(value);
}

}  // namespace wexolo_test
