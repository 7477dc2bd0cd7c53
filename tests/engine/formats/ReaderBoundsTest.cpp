// What a damaged or hostile file can cost: each reader refuses input past its bounds with one error line
// before it allocates for it, and numbers beyond what their fields hold saturate instead of overflowing.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <string>

#include "engine/base/Value.h"
#include "engine/formats/BMFontReader.h"
#include "engine/formats/ParticleConfigReader.h"
#include "engine/formats/internal/PlistReader.h"
#include "engine/formats/SpriteSheetReader.h"
#include "engine/formats/internal/TMXLimits.h"
#include "engine/formats/TMXMapInfo.h"
#include "engine/render/Image.h"
#include "support/LogCapture.h"

namespace {

using engine::Value;

// PNG stores its numbers with the most significant byte first: 16384, which is 0x4000, becomes 00
// 00 40 00. The brace list builds the string from four separate characters, so zero bytes are
// kept.
std::string bigEndian(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// Lays out one PNG chunk as length, type, body and checksum. The length counts the body only,
// while the checksum covers the type and the body; a decoder may reject the chunk if either is
// computed over the wrong range.
std::string chunk(const char* type, const std::string& body) {
    std::string typed = std::string(type, 4) + body;
    uint32_t crc = crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
    return bigEndian(static_cast<uint32_t>(body.size())) + typed + bigEndian(crc);
}

// A PNG whose header states w x h RGBA8, with one row of pixel data.
std::string pngHeader(uint32_t w, uint32_t h) {
    // The length 5 is given because the literal contains zero bytes, which would otherwise cut it
    // short.
    std::string ihdr = bigEndian(w) + bigEndian(h) + std::string("\x08\x06\x00\x00\x00", 5);
    // A row is one filter byte followed by four bytes for each pixel, so a width of 16384 gives
    // 65537 bytes.
    std::string row(1 + 4 * static_cast<size_t>(w), '\0');
    // compressBound gives the largest size the packed row can take. compress then writes the real
    // size back into packedSize.
    std::string packed(compressBound(static_cast<uLong>(row.size())), '\0');
    uLongf packedSize = static_cast<uLongf>(packed.size());
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(row.data()),
             static_cast<uLong>(row.size()));
    // Drops the unused tail, so that the chunk's length and checksum cover only the packed bytes.
    packed.resize(packedSize);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", packed) + chunk("IEND", "");
}

// Converting an out-of-range float to int is undefined in C++, so asInt has to clamp first.
// Numbers and numeric text both stop at INT_MAX or INT_MIN, and NaN becomes 0. Fractions are cut
// towards zero, so -7.9 gives -7, and text is read up to its first foreign character, so "12abc"
// gives 12.
TEST(ReaderBounds, NumbersBeyondAnIntSaturate) {
    struct Case {
        Value value;
        int expected;
    };
    const Case cases[] = {
        {Value(1e300), INT_MAX},   {Value(-1e300), INT_MIN},       {Value(3e9f), INT_MAX},
        {Value(std::nan("")), 0},  {Value("99999999999999"), INT_MAX}, {Value("-99999999999999"), INT_MIN},
        {Value(-7.9), -7},         {Value("12abc"), 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.asString());
        EXPECT_EQ(c.value.asInt(), c.expected);
    }
}

TEST(ReaderBounds, EachReaderRefusesInputPastItsBoundsWithOneError) {
    // A valid beginning for a font. Each font case adds one bad line to it, so that line is the
    // only reason for the refusal.
    const std::string font = "common lineHeight=40 base=30 scaleW=64 scaleH=64\npage id=0 file=\"f.png\"\n";
    std::string manyPages = "common lineHeight=40 base=30\n";
    // Writes ids 0 to 64, which makes 65 pages, one more than the reader accepts.
    for (int i = 0; i < 65; ++i)
        manyPages += "page id=" + std::to_string(i) + " file=\"p.png\"\n";
    const std::string particle = "<plist><dict><key>maxParticles</key><integer>100000</integer>"
                                 "<key>textureFileName</key><string>p.png</string></dict></plist>";
    // The frame's width of 1e30 is a finite float but far beyond the integer range, so the bounds
    // check has to catch it, not the number parser.
    const std::string sheet = "<plist><dict><key>frames</key><dict><key>a.png</key><dict><key>frame</key>"
                              "<string>{{0,0},{1e30,4}}</string></dict></dict><key>metadata</key><dict>"
                              "<key>format</key><integer>2</integer></dict></dict></plist>";
    struct Case {
        const char* label;
        // A plain function pointer is enough because the lambdas capture nothing. It returns true
        // when the reader accepted the input.
        bool (*read)(const std::string&);
        std::string input;
        const char* reason;
    };
    // Several inputs sit just past a limit: code point 1114112 is 0x110000, one above the last
    // Unicode code point. The large property list holds 5 << 20, or 5242880, blanks against a
    // limit of 4194304 bytes and is otherwise well formed, so only its size can be the reason.
    const Case cases[] = {
        {"a glyph far off its page",
         [](const std::string& s) { return engine::BMFontReader::readFromMemory(s, "f.fnt") != nullptr; },
         font + "char id=65 x=99999999 y=0 width=1 height=1 page=0\n", "bad char x=99999999"},
        {"a code point beyond Unicode",
         [](const std::string& s) { return engine::BMFontReader::readFromMemory(s, "f.fnt") != nullptr; },
         font + "char id=1114112 x=0 y=0 width=1 height=1 page=0\n", "bad char id=1114112"},
        {"a kerning no int holds",
         [](const std::string& s) { return engine::BMFontReader::readFromMemory(s, "f.fnt") != nullptr; },
         font + "kerning first=65 second=66 amount=2147483647\n", "bad kerning amount"},
        {"too many pages",
         [](const std::string& s) { return engine::BMFontReader::readFromMemory(s, "f.fnt") != nullptr; },
         manyPages, "more than 64 pages"},
        {"too many particles",
         [](const std::string& s) {
             return engine::ParticleConfigReader::readFromMemory(s.data(), s.size(), "p.plist") != nullptr;
         },
         particle, "maxParticles beyond 10000"},
        {"a sheet frame out of range",
         [](const std::string& s) {
             return engine::SpriteSheetReader::readFromMemory(s.data(), s.size(), "s.plist") != nullptr;
         },
         sheet, "has a number out of range"},
        {"a property list past its size",
         [](const std::string& s) { return !engine::readPlistDictionaryFromMemory(s.data(), s.size(), "big").empty(); },
         "<plist><dict>" + std::string(5 << 20, ' ') + "</dict></plist>", "larger than 4194304 bytes"},
        {"an infinite real",
         [](const std::string& s) { return !engine::readPlistDictionaryFromMemory(s.data(), s.size(), "inf").empty(); },
         "<plist><dict><key>a</key><real>1e999</real></dict></plist>", "bad real '1e999'"},
        {"tilesets out of firstgid order",
         [](const std::string& s) {
             return engine::TMXMapInfo::parseFromMemory(s.data(), s.size(), "m.tmx", 1) != nullptr;
         },
         "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
         "<tileset firstgid=\"5\" name=\"a\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"1\" columns=\"1\"/>"
         "<tileset firstgid=\"2\" name=\"b\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"1\" columns=\"1\"/></map>",
         "has a firstgid not above the previous tileset's"},
        {"a picture past its area",
         [](const std::string& s) {
             // The header claims 16384 x 16384 pixels, which would take 1 GiB as RGBA8, while the
             // file carries a single packed row. The refusal therefore has to come from the stated
             // size.
             engine::Image image;
             return image.initWithImageData(reinterpret_cast<const uint8_t*>(s.data()), s.size(), "big.png");
         },
         pngHeader(16384, 16384), "picture larger than the accepted area"},
    };
    wexolo_test::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        log.clear();
        EXPECT_FALSE(c.read(c.input));
        // Stops the test when the count is wrong, as the next line reads the first error.
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find(c.reason), std::string::npos) << log.errors()[0];
    }
}

// The lookup goes by the start of each tileset and ignores its tile count. The tileset at 4 has
// three tiles, 4 to 6, yet gid 8 still belongs to it because the next one starts at 9.
TEST(ReaderBounds, EachGidFindsTheLastTilesetStartingAtOrBelowIt) {
    std::string text = "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">";
    // The last one sparse, past the gids the table holds.
    const uint32_t far = engine::kTMXGidTableLimit + 5;
    // The ids have to rise, since the reader refuses a tileset whose firstgid is not above the one
    // before.
    for (uint32_t first : {1u, 4u, 9u, far})
        text += "<tileset firstgid=\"" + std::to_string(first) +
                "\" name=\"t\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"3\" columns=\"3\"/>";
    text += "</map>";
    auto map = engine::TMXMapInfo::parseFromMemory(text.data(), text.size(), "m.tmx", 1);
    ASSERT_NE(map, nullptr);
    // Each row is a gid and the firstgid of the tileset it must find, with 0 for none. The top
    // four bits of a gid are flags and must be masked off before the lookup, so 0x80000004 finds
    // tileset 4. The rows around far check both sides of the table's end: far - 6 is one below the
    // limit and far - 1 is four above it, and both still find tileset 9.
    const uint32_t expected[][2] = {{0, 0},
                                    {1, 1},
                                    {3, 1},
                                    {4, 4},
                                    {8, 4},
                                    {9, 9},
                                    {4000, 9},
                                    {0x80000004u, 4},
                                    {far - 6, 9},
                                    {far - 1, 9},
                                    {far, far},
                                    {far + 2, far},
                                    {far + 1000, far},
                                    {0xF0000000u | far, far}};
    for (const auto& e : expected) {
        const engine::TMXTilesetInfo* tileset = map->getTilesetForGID(e[0]);
        // A null result is turned into 0, which is no tileset's firstgid, so the row for gid 0 can
        // share this check.
        EXPECT_EQ(tileset ? tileset->firstGid : 0u, e[1]) << e[0];
    }
}

TEST(ReaderBounds, FramesAndPagesAreFoundAmongMany) {
    std::string text = "common lineHeight=40 base=30\n";
    // The ids are written from 189 down to 0, so findPage cannot depend on the file listing them
    // in rising order. 64 pages is also the most a font may have.
    for (int i = 63; i >= 0; --i)
        text += "page id=" + std::to_string(i * 3) + " file=\"p" + std::to_string(i) + ".png\"\n";
    auto font = engine::BMFontReader::readFromMemory(text, "f.fnt");
    ASSERT_NE(font, nullptr);
    for (int i = 0; i < 64; ++i) {
        ASSERT_NE(font->findPage(i * 3), nullptr) << i;
        EXPECT_EQ(font->findPage(i * 3)->file, "p" + std::to_string(i) + ".png");
        // The ids are multiples of 3, so this one falls in a gap, or past the end for i = 63. The
        // search must return null there and not the nearest page.
        EXPECT_EQ(font->findPage(i * 3 + 1), nullptr);
    }
}

}  // namespace
