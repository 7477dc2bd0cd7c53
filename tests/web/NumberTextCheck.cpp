// Run by the browser tests under node: the web build's engine writes every number of the table as the
// desktop's std::to_chars does. Prints each mismatch; the exit code is the number of them (at most 100).
#include <cstdio>
#include <string>

#include "support/ShortestTable.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: number_text_check TABLE\n");
        return 100;
    }
    std::string error;
    const auto rows = wexolo_test::readShortestTable(argv[1], error);
    if (rows.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 100;
    }
    int mismatches = 0;
    for (const auto& row : rows) {
        const std::string text = wexolo_test::engineText(row);
        if (text != row.text) {
            std::printf("%s: wrote %s, the desktop writes %s\n", row.label.c_str(), text.c_str(),
                        row.text.c_str());
            ++mismatches;
        }
    }
    std::printf("%zu numbers checked, %d written differently\n", rows.size(), mismatches);
    return mismatches < 100 ? mismatches : 100;
}
