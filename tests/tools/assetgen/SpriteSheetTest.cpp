/*
 * Writes a small sprite sheet to a temporary folder, then reads the plist and the PNG back to
 * check that they agree. The plist is parsed with a regular expression into frame rectangles, and
 * those rectangles choose which texture pixels are sampled. Frames have a white left column on a
 * plain colour, so the sampled edges can be told apart. A second test checks that bad definitions
 * are refused when the sheet is constructed.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "SpriteSheet.h"

using assetgen::Canvas;
using assetgen::SheetSpec;
using assetgen::SpriteSheet;

namespace {

// Gives each test its own folder, named after the seed and the test. The seed can repeat between
// runs, so leftovers of an earlier one are removed first. Nothing here creates the folder; writing
// the sheet has to.
class SpriteSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = std::filesystem::temp_directory_path() /
               ("assetgen_sheet_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(_dir);
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }

    std::filesystem::path _dir;
};

// An opaque frame of one colour, with a different colour along its left column so that extrusion shows.
assetgen::Painter solid(double r, double g, double b) {
    // Captures by value, because the painter runs after solid() has returned. Whole-pixel edges
    // keep the colours unblended, so the test can compare them exactly.
    return [=](Canvas& c) {
        cairo_set_source_rgb(c.cr(), r, g, b);
        cairo_paint(c.cr());
        cairo_rectangle(c.cr(), 0, 0, 1, c.height());
        cairo_set_source_rgb(c.cr(), 1, 1, 1);
        cairo_fill(c.cr());
    };
}

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stride is in bytes and may exceed width * 4, so the row is found before the cast to pixels.
// x and y must lie inside the surface; nothing checks them.
uint32_t pixelAt(cairo_surface_t* s, int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(s);
    return reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(s))[x];
}

struct Rect {
    int x, y, w, h;
};

}  // namespace

TEST_F(SpriteSheetTest, WritesFormatTwoPlistAndExtrudesEveryFrameEdge) {
    SheetSpec definition{"images/sub/test_sheet.plist",
                         {{"wall.png", 40, 14, solid(1, 0, 0)},
                          {"ball.png", 40, 40, solid(0, 1, 0)},
                          {"mark.png", 8, 8, solid(0, 0, 1)}}};
    const SpriteSheet sheet(definition);
    sheet.write(_dir.string());

    const std::string plist = readFile(_dir / "images/sub/test_sheet.plist");
    EXPECT_NE(plist.find("<key>format</key>\n            <integer>2</integer>"), std::string::npos);
    EXPECT_NE(plist.find("<key>textureFileName</key>\n            <string>test_sheet.png</string>"),
              std::string::npos);
    EXPECT_NE(plist.find("<key>size</key>\n            <string>{" + std::to_string(sheet.width()) + "," +
                         std::to_string(sheet.height()) + "}</string>"),
              std::string::npos);

    // Groups: 1 is the name, 2 and 3 the position, 4 and 5 the frame size, 6 and 7 the size in
    // sourceColorRect, 8 and 9 the source size. The frames are neither rotated nor trimmed, so the
    // three sizes must be equal.
    const std::regex entry(
        "<key>([a-z]+\\.png)</key>\\s*<dict>\\s*<key>frame</"
        "key>\\s*<string>\\{\\{(\\d+),(\\d+)\\},\\{(\\d+),(\\d+)\\}\\}"
        "</string>\\s*<key>offset</key>\\s*<string>\\{0,0\\}</string>\\s*<key>rotated</key>\\s*<false/>\\s*"
        "<key>sourceColorRect</key>\\s*<string>\\{\\{0,0\\},\\{(\\d+),(\\d+)\\}\\}</string>\\s*"
        "<key>sourceSize</key>\\s*<string>\\{(\\d+),(\\d+)\\}</string>");
    std::map<std::string, Rect> frames;
    for (auto it = std::sregex_iterator(plist.begin(), plist.end(), entry); it != std::sregex_iterator();
         ++it) {
        const auto& m = *it;
        frames[m[1]] = {std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5])};
        EXPECT_EQ(m[4], m[6]);
        EXPECT_EQ(m[5], m[7]);
        EXPECT_EQ(m[4], m[8]);
        EXPECT_EQ(m[5], m[9]);
    }
    // An entry in another layout would not match and would be missing here.
    ASSERT_EQ(frames.size(), 3u);

    cairo_surface_t* texture =
        cairo_image_surface_create_from_png((_dir / "images/sub/test_sheet.png").c_str());
    ASSERT_EQ(cairo_surface_status(texture), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(texture), sheet.width());
    EXPECT_EQ(cairo_image_surface_get_height(texture), sheet.height());
    // Pixels are alpha, red, green, blue from the top byte down, so opaque red is 0xFFFF0000.
    const std::map<std::string, uint32_t> colours = {
        {"wall.png", 0xFFFF0000u}, {"ball.png", 0xFF00FF00u}, {"mark.png", 0xFF0000FFu}};
    constexpr uint32_t kWhite = 0xFFFFFFFFu;
    for (const auto& [name, r] : frames) {
        SCOPED_TRACE(name);
        const uint32_t colour = colours.at(name);
        // Inside: the frame as drawn.
        EXPECT_EQ(pixelAt(texture, r.x, r.y), kWhite);
        EXPECT_EQ(pixelAt(texture, r.x + r.w - 1, r.y + r.h - 1), colour);
        // The ring just outside repeats the edge; the next one is clear.
        EXPECT_EQ(pixelAt(texture, r.x - 1, r.y + r.h / 2), kWhite);
        EXPECT_EQ(pixelAt(texture, r.x + r.w, r.y + r.h / 2), colour);
        EXPECT_EQ(pixelAt(texture, r.x + r.w / 2, r.y - 1), colour);
        EXPECT_EQ(pixelAt(texture, r.x + r.w / 2, r.y + r.h), colour);
        EXPECT_EQ(pixelAt(texture, r.x - 1, r.y - 1), kWhite);
        EXPECT_EQ(pixelAt(texture, r.x + r.w, r.y + r.h), colour);
        // For the 8-pixel mark.png, columns x - 1 and x + 8 hold the ring, while x - 2 and x + 9
        // must have zero alpha.
        EXPECT_EQ(pixelAt(texture, r.x - 2, r.y + r.h / 2) >> 24, 0u);
        EXPECT_EQ(pixelAt(texture, r.x + r.w + 1, r.y + r.h / 2) >> 24, 0u);
        EXPECT_EQ(pixelAt(texture, r.x + r.w / 2, r.y - 2) >> 24, 0u);
        EXPECT_EQ(pixelAt(texture, r.x + r.w / 2, r.y + r.h + 1) >> 24, 0u);
    }
    cairo_surface_destroy(texture);
}

TEST_F(SpriteSheetTest, RejectsRepeatedNamesAndFramesTooLargeForOneTexture) {
    const struct {
        const char* label;
        SheetSpec definition;
    } cases[] = {
        {"repeated name", {"a.plist", {{"x.png", 4, 4, solid(1, 0, 0)}, {"x.png", 8, 8, solid(0, 1, 0)}}}},
        {"wider than the largest texture with its padding",
         {"b.plist", {{"big.png", 2046, 4, solid(1, 0, 0)}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Only construction is tried, so the error has to come before write() is called.
        EXPECT_THROW(SpriteSheet{c.definition}, std::runtime_error);
    }
}
