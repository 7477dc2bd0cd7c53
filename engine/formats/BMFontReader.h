#pragma once
// AngelCode BMFont text files (.fnt) read into plain font data: pages, glyphs and kerning pairs.
// The XML and binary variants are rejected with a clear error.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct BMFontChar {
    uint32_t id = 0;  // Unicode code point
    int x = 0;        // top-left of the glyph in its page, pixels, y down
    int y = 0;
    int width = 0;
    int height = 0;
    int xoffset = 0;   // from the cursor to the glyph's left edge
    int yoffset = 0;   // from the line top down to the glyph's top edge
    int xadvance = 0;  // cursor step after the glyph
    int page = 0;
    int chnl = 15;  // 1 blue, 2 green, 4 red, 8 alpha, 15 all (0 from old tools is read as 15)
};

struct BMFontPage {
    int id = 0;
    std::string file;  // as written in the .fnt
    std::string path;  // file resolved next to the .fnt
};

struct BMFontData {
    // info: informational
    std::string face;
    int size = 0;  // negative: matched character height
    bool bold = false;
    bool italic = false;
    std::string charset;
    bool unicode = false;
    int stretchH = 100;  // percent
    bool smooth = false;
    bool aa = false;
    int padding[4] = {0, 0, 0, 0};  // up, right, down, left
    int spacing[2] = {0, 0};        // horizontal, vertical
    int outline = 0;

    // common
    int lineHeight = 0;  // pixels between line tops, > 0
    int base = 0;        // line top to baseline; out-of-range values are clamped to 0..lineHeight
    int scaleW = 0;      // page size, pixels
    int scaleH = 0;
    bool packed = false;
    int alphaChnl = 0;  // 0 glyph, 1 outline, 2 both, 3 zero, 4 one
    int redChnl = 0;
    int greenChnl = 0;
    int blueChnl = 0;

    std::vector<BMFontPage> pages;  // sorted by id
    std::unordered_map<uint32_t, BMFontChar> chars;
    std::unordered_map<uint64_t, int> kernings;  // (first << 32 | second) -> amount, pixels

    // Null when the font has no glyph for `codePoint`.
    const BMFontChar* findChar(uint32_t codePoint) const;
    // The kerning amount between two characters, 0 when none is given.
    int getKerning(uint32_t first, uint32_t second) const;
    const BMFontPage* findPage(int id) const;
};

class BMFontReader {
public:
    // Null and one logged "fnt: FILE: reason" line when the file is missing, not a text BMFont, has no
    // common line or no page, or a glyph uses a page that is not listed.
    static std::unique_ptr<BMFontData> read(const std::string& fntFile);
    // `fntPath` is where the text came from: page files resolve next to it.
    static std::unique_ptr<BMFontData> readFromMemory(const std::string& text, const std::string& fntPath);
};

}  // namespace engine
