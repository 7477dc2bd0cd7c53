/*
 * Runs a table of texts through Base64::decode and checks both the returned flag and the bytes
 * left in the output string.
 */
#include <gtest/gtest.h>

#include "engine/formats/internal/Base64.h"

namespace {

struct DecodeCase {
    const char* label;
    const char* text;
    bool ok;
    std::string bytes;
};

// Whitespace may stand anywhere and final padding may be missing, but a group of one character is
// refused because its 6 bits cannot fill a byte.
TEST(Base64, DecodesPaddedUnpaddedAndWrappedText) {
    const DecodeCase cases[] = {
        {"empty", "", true, ""},
        {"full group", "TWFu", true, "Man"},
        {"two padding characters", "TQ==", true, "M"},
        {"one padding character", "TWE=", true, "Ma"},
        {"padding left out", "TWE", true, "Ma"},
        {"wrapped and indented", "\n   TW\r\n\tFu  TWE=\n  ", true, "ManMa"},
        {"every byte value survives", "AP8Afw==", true, std::string("\x00\xff\x00\x7f", 4)},
        {"url alphabet is foreign", "TW-u", false, ""},
        {"lone trailing character", "TWFuT", false, ""},
        {"data after padding", "TQ==TWFu", false, ""},
        {"too much padding", "TQ===", false, ""},
        {"padding after a lone character", "T===", false, ""},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Starting with old text shows that decode replaces the output, and that a refused text
        // leaves it empty.
        std::string out = "stale";
        EXPECT_EQ(engine::Base64::decode(c.text, out), c.ok);
        EXPECT_EQ(out, c.bytes);
    }
}

}  // namespace
