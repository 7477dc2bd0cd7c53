/*
 * Checks that sprite sheets in four property list layouts, formats 0 to 3, come out as one common
 * frame description, and that a broken sheet gives null with a single error. Fixture files are
 * read from disk and compared with a table, field by field. Malformed sheets are put together as
 * text by small builders that nest into one another, then read from memory. A log capture that
 * lives as long as its test counts the errors, so tests that reuse it clear it between inputs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FormatsTestSupport.h"
#include "engine/formats/SpriteSheetReader.h"
#include "support/TempDir.h"

using engine::Rect;
using engine::Size;
using engine::SpriteSheet;
using engine::SpriteSheetFrame;
using engine::SpriteSheetReader;
using engine::Vec2;

namespace {

// Also builds the expected texture path, since the reader looks for a texture beside its sheet.
std::string sheetPath(const std::string& name) {
    return wexolo_test::fixturePath("formats/sheets/" + name);
}

// What one frame should read as, whatever the format wrote. The size in rect is that of the
// upright picture even when the frame is stored rotated: the format 3 arrow takes up 10 x 20 in
// the sheet but is expected as 20 x 10.
struct ExpectedFrame {
    const char* name;
    Rect rect;
    bool rotated;
    Vec2 offset;
    Size originalSize;
    // When false, sourceColorRect is left out of the comparison; the rows for formats 0 and 3 rely
    // on this.
    bool hasSourceColorRect;
    Rect sourceColorRect;
    // Compared as a whole vector, so the order of the aliases counts too.
    std::vector<std::string> aliases;
};

// Frames are matched with the reader's by index, so a new row must go in at its sorted place.
struct SheetCase {
    const char* file;
    int format;
    const char* textureFileName;
    Size textureSize;
    std::vector<ExpectedFrame> frames;  // sorted by name
};

// Uses EXPECT throughout so that one run shows every field that differs, with the frame's name in
// the trace.
void expectFrame(const SpriteSheetFrame& actual, const ExpectedFrame& expected) {
    SCOPED_TRACE(expected.name);
    EXPECT_EQ(actual.name, expected.name);
    EXPECT_EQ(actual.rect, expected.rect);
    EXPECT_EQ(actual.rotated, expected.rotated);
    // The offset can be the result of arithmetic on halves and differences, so it is compared with
    // a small float tolerance; rectangles and sizes must match exactly.
    EXPECT_FLOAT_EQ(actual.offset.x, expected.offset.x);
    EXPECT_FLOAT_EQ(actual.offset.y, expected.offset.y);
    EXPECT_EQ(actual.originalSize, expected.originalSize);
    EXPECT_EQ(actual.hasSourceColorRect, expected.hasSourceColorRect);
    if (expected.hasSourceColorRect) {
        EXPECT_EQ(actual.sourceColorRect, expected.sourceColorRect);
    }
    EXPECT_EQ(actual.aliases, expected.aliases);
}

// Offsets run from the centre of the original picture to the centre of the trimmed one, y up. For
// trimmed.png, the trimmed rectangle (3, 5, 25, 21) in 32 x 32 gives x = 3 + 12.5 - 16 = -0.5 and
// y = 16 - (5 + 10.5) = 0.5.
TEST(SpriteSheetReader, ReadsEveryFormatWithRotatedAndTrimmedFrames) {
    const Rect none;
    const SheetCase cases[] = {
        {"format0.plist",
         0,
         "format0.png",
         Size(),
         {
             {"ball.png", Rect(2, 4, 30, 28), false, Vec2(1, -2), Size(32, 32), false, none, {}},
             // Numbers written as text and reals; no original size means untrimmed.
             {"star.png", Rect(34, 0, 16.5f, 16), false, Vec2(0, 0.5f), Size(16.5f, 16), false, none, {}},
         }},
        {"format1.plist",
         1,
         "format1.png",
         Size(64, 32),
         {
             {"ball.png", Rect(2, 4, 30, 28), false, Vec2(1, 2), Size(32, 32), true, Rect(2, 0, 30, 28), {}},
             // The written offset {-1,1} is rounded; the trimmed rectangle gives the exact one.
             {"trimmed.png",
              Rect(34, 0, 25, 21),
              false,
              Vec2(-0.5f, 0.5f),
              Size(32, 32),
              true,
              Rect(3, 5, 25, 21),
              {}},
         }},
        {"format2.plist",
         2,
         "format2_texture.png",
         Size(64, 32),
         {
             {"arrow.png",
              Rect(40, 2, 20, 10),
              true,
              Vec2(-1.5f, 0),
              Size(23, 16),
              true,
              Rect(0, 3, 20, 10),
              {}},
             {"ball copy.png",
              Rect(2, 4, 30, 28),
              false,
              Vec2(1, 2),
              Size(32, 32),
              true,
              Rect(2, 0, 30, 28),
              {}},
             {"ball.png", Rect(2, 4, 30, 28), false, Vec2(1, 2), Size(32, 32), true, Rect(2, 0, 30, 28), {}},
         }},
        {"format3.plist",
         3,
         "atlas/format3.png",
         Size(64, 32),
         {
             // textureRect holds the sheet-occupied 10 x 20; spriteSize the unrotated 20 x 10.
             {"arrow.png", Rect(40, 2, 20, 10), true, Vec2(-1.5f, 0), Size(23, 16), false, none, {}},
             {"ball.png",
              Rect(2, 4, 30, 28),
              false,
              Vec2(1, 2),
              Size(32, 32),
              false,
              none,
              {"ball copy.png", "ball & chain.png"}},
         }},
    };
    // One capture spans all four sheets and is never cleared, so the check after the loop covers
    // every read.
    wexolo_test::LogCapture log;
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(c.file);
        std::unique_ptr<SpriteSheet> sheet = SpriteSheetReader::read(sheetPath(c.file));
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->format, c.format);
        EXPECT_EQ(sheet->textureFileName, c.textureFileName);
        EXPECT_EQ(sheet->texturePath, sheetPath(c.textureFileName));
        EXPECT_EQ(sheet->textureSize, c.textureSize);
        // Must stop the test on a mismatch, because the loop below indexes both vectors with the
        // expected count.
        ASSERT_EQ(sheet->frames.size(), c.frames.size());
        for (size_t i = 0; i < c.frames.size(); ++i)
            expectFrame(sheet->frames[i], c.frames[i]);
    }
    EXPECT_TRUE(log.errors().empty());
}

// An alias leads to the frame that lists it, and that frame keeps its own name: "ball & chain.png"
// returns "ball.png". An unknown name gives null. The hasAnchor flag tells a frame with a written
// anchor from one without.
TEST(SpriteSheetReader, FindsFramesByNameAndAlias) {
    std::unique_ptr<SpriteSheet> sheet = SpriteSheetReader::read(sheetPath("format3.plist"));
    ASSERT_NE(sheet, nullptr);
    const SpriteSheetFrame* arrow = sheet->findFrame("arrow.png");
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->hasAnchor);
    EXPECT_EQ(arrow->anchor, Vec2(0.5f, 0.25f));
    const SpriteSheetFrame* alias = sheet->findFrame("ball & chain.png");
    ASSERT_NE(alias, nullptr);
    EXPECT_EQ(alias->name, "ball.png");
    EXPECT_FALSE(alias->hasAnchor);
    EXPECT_EQ(sheet->findFrame("missing.png"), nullptr);
}

// Both arguments are ready-made XML. Empty metadata leaves the sheet without a format number, and
// the reader then treats it as format 0; the two format 0 cases depend on that.
std::string sheetText(const std::string& frames, const std::string& metadata) {
    return "<plist version=\"1.0\"><dict><key>frames</key>" + frames + metadata + "</dict></plist>";
}

// Returns the complete frames dictionary holding a single frame, not just an entry, so two results
// cannot be joined to make a sheet of two frames.
std::string frame(const std::string& name, const std::string& body) {
    return "<dict><key>" + name + "</key><dict>" + body + "</dict></dict>";
}

std::string format(int n) {
    return "<key>metadata</key><dict><key>format</key><integer>" + std::to_string(n) + "</integer></dict>";
}

// Each text has one thing wrong, so the single error can only be about that.
TEST(SpriteSheetReader, MalformedSheetsGiveNullAndOneError) {
    // A valid rectangle, used where the fault lies elsewhere, such as in the format number or in
    // sourceSize.
    const std::string good2 = "<key>frame</key><string>{{0,0},{4,4}}</string>";
    struct Case {
        const char* label;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"bad XML", "<plist><dict><key>frames</key>", "bad XML"},
        {"root is an array", "<plist><array/></plist>", "root is not a dictionary"},
        {"no frames", "<plist><dict><key>metadata</key><dict/></dict></plist>", "has no frames dictionary"},
        {"frames is an array", sheetText("<array/>", format(2)), "has no frames dictionary"},
        {"unknown format", sheetText(frame("a.png", good2), format(7)), "unsupported format 7"},
        {"frame not a dictionary", sheetText("<dict><key>a.png</key><string>x</string></dict>", format(2)),
         "frame 'a.png' is not a dictionary"},
        {"format 2 frame without rect", sheetText(frame("a.png", "<key>rotated</key><true/>"), format(2)),
         "frame 'a.png' has no frame rectangle"},
        {"format 2 rect with three numbers",
         sheetText(frame("a.png", "<key>frame</key><string>{{0,0},{4}}</string>"), format(2)),
         "frame 'a.png' has a malformed frame rectangle"},
        {"bad sourceSize",
         sheetText(frame("a.png", good2 + "<key>sourceSize</key><string>{4}</string>"), format(1)),
         "malformed sourceSize"},
        {"format 3 without textureRect",
         sheetText(frame("a.png", "<key>spriteSize</key><string>{4,4}</string>"), format(3)),
         "frame 'a.png' has no textureRect"},
        {"format 3 aliases not an array",
         sheetText(
             frame(
                 "a.png",
                 "<key>textureRect</key><string>{{0,0},{4,4}}</string><key>aliases</key><string>b</string>"),
             format(3)),
         "aliases that are not an array"},
        {"format 0 missing height",
         sheetText(frame("a.png",
                         "<key>x</key><integer>0</integer><key>y</key><integer>0</integer>"
                         "<key>width</key><integer>4</integer>"),
                   ""),
         "needs numbers x, y, width and height"},
        {"format 0 word for a number",
         sheetText(frame("a.png",
                         "<key>x</key><string>left</string><key>y</key><integer>0</integer>"
                         "<key>width</key><integer>4</integer><key>height</key><integer>4</integer>"),
                   ""),
         "needs numbers"},
        {"negative size",
         sheetText(frame("a.png", "<key>frame</key><string>{{0,0},{-4,4}}</string>"), format(2)),
         "has a negative size"},
    };
    wexolo_test::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        log.clear();
        // The last argument only labels the text; it comes back at the start of the error message.
        EXPECT_EQ(SpriteSheetReader::readFromMemory(c.text.data(), c.text.size(), "sheets/bad.plist"),
                  nullptr);
        ASSERT_EQ(log.errors().size(), 1u);
        // rfind with position 0 can match only at the very start, so this is a test for the
        // prefix.
        EXPECT_EQ(log.errors()[0].rfind("sheet: sheets/bad.plist: ", 0), 0u) << log.errors()[0];
        EXPECT_NE(log.errors()[0].find(c.reason), std::string::npos) << log.errors()[0];
    }
    // The last row of the table left its error behind, which would make the count below 2.
    log.clear();
    EXPECT_EQ(SpriteSheetReader::read("missing_sheet.plist"), nullptr);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0], "sheet: missing_sheet.plist: cannot read the file");
}

// Metadata names no texture, so the name is made from the sheet's. Only the last extension is
// replaced: hud.v2.plist gives hud.v2.png, in the sheet's own directory.
TEST(SpriteSheetReader, TextureNameDefaultsToTheSheetsOwnName) {
    const std::string text =
        sheetText(frame("a.png", "<key>frame</key><string>{{0,0},{4,4}}</string>"),
                  "<key>metadata</key><dict><key>format</key><integer>2</integer></dict>");
    std::unique_ptr<SpriteSheet> sheet =
        SpriteSheetReader::readFromMemory(text.data(), text.size(), "/res/ui/hud.v2.plist");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->textureFileName, "hud.v2.png");
    EXPECT_EQ(sheet->texturePath, "/res/ui/hud.v2.png");
}

}  // namespace
