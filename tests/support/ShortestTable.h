#pragma once
// The table of numbers and the text the desktop's std::to_chars writes for each
// (tests/fixtures/numbers/shortest.txt), read by the native test and by the check the web build runs,
// so that both toolchains are held to the same bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace wexolo_test {

struct ShortestRow {
    bool isDouble = false;
    uint64_t bits = 0;
    std::string text;   // what the desktop writes
    std::string label;  // the comment after '#'
};

// Empty when the file cannot be read or a line is malformed (`error` says which).
std::vector<ShortestRow> readShortestTable(const std::string& path, std::string& error);

// What this build's engine writes for the row's number.
std::string engineText(const ShortestRow& row);

}  // namespace wexolo_test
