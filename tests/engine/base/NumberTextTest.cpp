/*
 * Holds the engine's number writing and reading to the standard library's rules. Writing is
 * compared with a fixture table and then with std::to_chars over a sweep of bit patterns, for
 * float and double alike. Reading is checked by bringing the table's floats back to their exact
 * bits, and by a list of texts to accept or refuse.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>

#include "engine/base/NumberText.h"
#include "support/ShortestTable.h"
#include "support/TempDir.h"

namespace {

// Without a precision, to_chars writes the shortest text that reads back to the same value. It
// adds no terminating zero, so the string is built from the end pointer it returns.
std::string libraryText(float value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// A separate overload because the shortest text depends on the type: 0.1f gives 0.1, but widened
// to double it gives 0.10000000149011612.
std::string libraryText(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

// The same table is checked by the web build's own run: a change here is a change there too.
TEST(NumberText, WritesTheTableAsTheDesktopLibraryDoes) {
    std::string error;
    const auto rows = wexolo_test::readShortestTable(wexolo_test::fixturePath("numbers/shortest.txt"), error);
    // An unreadable table would otherwise pass, as the loop would have no rows to check.
    ASSERT_FALSE(rows.empty()) << error;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(wexolo_test::engineText(row), row.text);
        if (!row.isDouble) {
            float read = 0;
            ASSERT_TRUE(engine::parseNumber(row.text, read));
            // Bits are compared because 0 and -0 are equal as values.
            uint32_t readBits;
            std::memcpy(&readBits, &read, sizeof readBits);
            EXPECT_EQ(readBits, row.bits);
        }
    }
}

// Every exponent and a spread of mantissas, against std::to_chars itself.
TEST(NumberText, MatchesToCharsAcrossTheFloats) {
    int mismatches = 0;
    // The step is far below the 2^23 patterns that share an exponent, so each exponent of either
    // sign is met about 209 times. The counter has 64 bits because a 32-bit one would wrap before
    // reaching the limit. Ten mismatches end the sweep.
    for (uint64_t bits = 0; bits < 0x100000000ull && mismatches < 10; bits += 40009) {
        const auto pattern = static_cast<uint32_t>(bits);
        float value;
        std::memcpy(&value, &pattern, sizeof value);
        const std::string ours = engine::shortestText(value);
        if (ours != libraryText(value)) {
            ADD_FAILURE() << std::hex << pattern << ": " << ours << " vs " << libraryText(value);
            ++mismatches;
        }
        // The factor moves most values off those a float can hold, so the double writer meets long
        // mantissas too.
        const double wide = static_cast<double>(value) * 1.0000001;
        if (engine::shortestText(wide) != libraryText(wide)) {
            ADD_FAILURE() << wide << ": " << engine::shortestText(wide) << " vs " << libraryText(wide);
            ++mismatches;
        }
    }
}

struct ParseCase {
    const char* label;
    const char* text;
    bool accepted;
    float value;
};

TEST(NumberText, ReadsOnlyWhatFromCharsReads) {
    const ParseCase cases[] = {
        {"integer", "160", true, 160.0f},
        {"negative fraction", "-0.25", true, -0.25f},
        {"no leading digit", ".5", true, 0.5f},
        {"exponent", "1e+05", true, 100000.0f},
        {"leading plus", "+1", false, 0},
        {"leading blank", " 1", false, 0},
        {"trailing blank", "1 ", false, 0},
        {"trailing word", "12px", false, 0},
        {"two points", "1.2.3", false, 0},
        {"hexadecimal", "0x10", false, 0},
        {"infinity", "inf", false, 0},
        {"not a number", "nan", false, 0},
        {"beyond float", "1e39", false, 0},
        {"below the smallest float", "1e-50", false, 0},
        {"empty", "", false, 0},
        {"sign alone", "-", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // No accepted case expects -1, so a parse that reports success without storing a value
        // fails.
        float value = -1;
        EXPECT_EQ(engine::parseNumber(c.text, value), c.accepted);
        if (c.accepted)
            EXPECT_EQ(value, c.value);
    }
}
