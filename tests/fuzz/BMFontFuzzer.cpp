// The BMFont reader on any bytes, then its layout of every glyph the font has and of plain text, with and
// without wrapping, in each alignment.

#include <algorithm>

#include "FuzzSupport.h"
#include "engine/formats/BMFontLayout.h"

namespace {

// Appends `cp` to `out` as UTF-8, turning a font's numeric glyph ids into text the layout can
// read. The size of the value picks one to four bytes: 0xE9 is below 0x800 and becomes 0xC3 0xA9.
void appendUtf8(uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

// The ids are sorted so that the text, and which 512 glyphs it holds at most, does not depend on
// the order `chars` iterates in.
WEXOLO_FUZZ_ENTRY {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto font = engine::BMFontReader::readFromMemory(text, "fonts/fuzz.fnt");
    if (!font)
        return 0;
    std::vector<uint32_t> ids;
    for (const auto& entry : font->chars)
        ids.push_back(entry.first);
    std::sort(ids.begin(), ids.end());
    std::string every;
    for (size_t i = 0; i < ids.size() && i < 512; ++i) {
        appendUtf8(ids[i], every);
        // Separators give wrapping somewhere to break: after i = 6 and 13 comes a space, after i =
        // 20 a newline, and the pattern repeats each 21 glyphs.
        if (i % 7 == 6)
            every += i % 21 == 20 ? '\n' : ' ';
    }
    const std::string samples[] = {every, "Stage 12  Best 1,234\nTap to start\n", "\xF0\x9F\x92\xA3 \xC3\xA9\xFF"};
    const float widths[] = {0, static_cast<float>(font->lineHeight) * 4, 1};
    engine::BMFontTextLayout reused;
    for (const std::string& sample : samples) {
        for (float width : widths) {
            for (auto alignment : {engine::BMFontLayout::Alignment::Left, engine::BMFontLayout::Alignment::Center,
                                   engine::BMFontLayout::Alignment::Right}) {
                // One layout object serves all 27 calls (three samples, three widths, three
                // alignments), so quads left over from an earlier text would show up in the page
                // check below.
                engine::BMFontLayout::layout(*font, sample, alignment, width, reused);
                for (const engine::BMFontGlyphQuad& quad : reused.glyphs) {
                    if (!font->findPage(quad.page))
                        wexolo_fuzz::fail("a glyph quad names a page the font lacks");
                }
            }
        }
    }
    return 0;
}
