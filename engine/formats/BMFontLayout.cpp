/*
 * Turns a UTF-8 string into positioned glyph rectangles in two passes. The text is decoded to code
 * points and cut into paragraphs at newlines; Wrapper picks the line ranges of each paragraph and
 * hands them to placeLine. That first pass records quads relative to their own line, along with
 * each line's width. Only when the widths and the line count are known can the second pass align
 * the lines and flip y upwards. Wrapper and placeLine must measure advance and kerning alike, or
 * lines would not fit where they were broken.
 */
#include "engine/formats/BMFontLayout.h"

#include <algorithm>

namespace engine {

namespace {

constexpr uint32_t kReplacementCharacter = 0xFFFD;

// Code points of the text; malformed sequences become U+FFFD and carriage returns are dropped.
void decodeUtf8(const std::string& text, std::vector<uint32_t>& codePoints) {
    // Smallest value that needs 0, 1, 2 or 3 continuation bytes; C0 80 decodes to 0, below 0x80,
    // and is rejected as overlong.
    static const uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    codePoints.clear();
    codePoints.reserve(text.size());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        auto lead = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        uint32_t cp = lead;
        // The lead byte gives the sequence length and the top bits: for C3 A9, 3 is kept, then (3
        // << 6) | 0x29 makes 0xE9.
        if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
        } else if (lead >= 0x80) {
            codePoints.push_back(kReplacementCharacter);
            ++i;
            continue;
        }
        size_t k = 1;
        for (; k <= extra && i + k < n; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                break;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Stops at the byte that broke the sequence, which is then read as a new lead: E2 41
        // yields U+FFFD and then 'A'.
        i += k;
        // A cut sequence, an overlong form, a surrogate or a value beyond Unicode.
        if (k <= extra || cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            codePoints.push_back(kReplacementCharacter);
        } else if (cp != '\r') {
            codePoints.push_back(cp);
        }
    }
}

// Splits paragraphs into lines by advance width. It holds references, so the font and text must
// outlive it.
class Wrapper {
public:
    Wrapper(const BMFontData& font, const std::vector<uint32_t>& text, float maxWidth)
        : _font(font), _text(text), _maxWidth(maxWidth) {}

    // Calls emitLine(begin, end) for each line of the paragraph [begin, end), in order.
    template <typename EmitLine>
    void addParagraph(size_t begin, size_t end, EmitLine&& emitLine) const {
        // An empty paragraph still emits a line, so blank lines take up height.
        if (_maxWidth <= 0 || begin == end) {
            emitLine(begin, end);
            return;
        }
        size_t start = begin;
        while (start < end) {
            size_t lastSpace = end;
            size_t i = start;
            float x = 0;
            const BMFontChar* previous = nullptr;
            // The first character of a line is accepted at any width, or a glyph wider than the
            // limit would stall the outer loop.
            for (; i < end; ++i) {
                const BMFontChar* glyph = _font.findChar(_text[i]);
                if (!glyph)
                    continue;
                float step = static_cast<float>(glyph->xadvance +
                                                (previous ? _font.getKerning(previous->id, glyph->id) : 0));
                // Spaces never push a line over: they hang at its end and are trimmed.
                if (_text[i] != ' ' && i > start && x + step > _maxWidth)
                    break;
                if (_text[i] == ' ')
                    lastSpace = i;
                x += step;
                previous = glyph;
            }
            if (i == end) {
                emitLine(start, end);
                return;
            }
            size_t lineEnd = i;
            size_t next = i;
            // With advances of 10 and a limit of 50, "aa bbb c" overflows at the third b: the line
            // ends at the space and "bbb c" is measured afresh. A space at the very start is not
            // used as a break, since it would leave an empty line; the word is cut at i instead.
            if (lastSpace != end && lastSpace > start) {
                lineEnd = lastSpace;
                next = lastSpace + 1;
            }
            while (lineEnd > start && _text[lineEnd - 1] == ' ')
                --lineEnd;
            while (next < end && _text[next] == ' ')
                ++next;
            emitLine(start, lineEnd);
            start = next;
        }
    }

private:
    const BMFontData& _font;
    const std::vector<uint32_t>& _text;
    float _maxWidth;
};

}  // namespace

BMFontTextLayout BMFontLayout::layout(const BMFontData& font, const std::string& utf8, Alignment alignment,
                                      float maxLineWidth) {
    BMFontTextLayout result;
    layout(font, utf8, alignment, maxLineWidth, result);
    return result;
}

void BMFontLayout::layout(const BMFontData& font, const std::string& utf8, Alignment alignment,
                          float maxLineWidth, BMFontTextLayout& result) {
    result.glyphs.clear();
    result._lineWidths.clear();
    std::vector<uint32_t>& text = result._codePoints;
    decodeUtf8(utf8, text);
    if (text.empty()) {
        result.size = Size(std::max(maxLineWidth, 0.0f), 0);
        result.lineCount = 0;
        return;
    }

    // Glyphs first placed with x from the line start and y as the distance from the line top down to
    // the glyph top; the box size then fixes alignment and the y-up position.
    std::vector<float>& lineWidths = result._lineWidths;
    auto placeLine = [&](size_t begin, size_t end) {
        const int lineIndex = static_cast<int>(lineWidths.size());
        float cursor = 0;
        float width = 0;
        const BMFontChar* previous = nullptr;
        for (size_t i = begin; i < end; ++i) {
            const BMFontChar* glyph = font.findChar(text[i]);
            if (!glyph)
                continue;
            if (previous)
                cursor += static_cast<float>(font.getKerning(previous->id, glyph->id));
            if (glyph->width > 0 && glyph->height > 0) {
                BMFontGlyphQuad quad;
                quad.codePoint = glyph->id;
                quad.page = glyph->page;
                quad.line = lineIndex;
                quad.source = Rect(static_cast<float>(glyph->x), static_cast<float>(glyph->y),
                                   static_cast<float>(glyph->width), static_cast<float>(glyph->height));
                quad.destination =
                    Rect(cursor + static_cast<float>(glyph->xoffset), static_cast<float>(glyph->yoffset),
                         static_cast<float>(glyph->width), static_cast<float>(glyph->height));
                // Measured to the glyph's right edge as well as the cursor, as a glyph can reach
                // past its advance.
                width = std::max(width, quad.destination.getMaxX());
                result.glyphs.push_back(quad);
            }
            cursor += static_cast<float>(glyph->xadvance);
            width = std::max(width, cursor);
            previous = glyph;
        }
        lineWidths.push_back(width);
    };
    Wrapper wrapper(font, text, maxLineWidth);
    size_t paragraphStart = 0;
    // The extra pass at text.size() closes the last paragraph, and testing for it first avoids
    // reading past the end.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            wrapper.addParagraph(paragraphStart, i, placeLine);
            paragraphStart = i + 1;
        }
    }

    const float lineHeight = static_cast<float>(font.lineHeight);
    // Non-empty text emits at least one line, so there is an element to dereference.
    const float widest = *std::max_element(lineWidths.begin(), lineWidths.end());
    result.lineCount = static_cast<int>(lineWidths.size());
    result.size =
        Size(maxLineWidth > 0 ? maxLineWidth : widest, lineHeight * static_cast<float>(lineWidths.size()));
    const float alignFactor = alignment == Alignment::Center  ? 0.5f
                              : alignment == Alignment::Right ? 1.0f
                                                              : 0.0f;
    for (BMFontGlyphQuad& quad : result.glyphs) {
        const float lineTop = result.size.height - lineHeight * static_cast<float>(quad.line);
        // A 60-wide line in a 100-wide box moves by 20 when centred and by 40 when right-aligned.
        quad.destination.origin.x +=
            (result.size.width - lineWidths[static_cast<size_t>(quad.line)]) * alignFactor;
        // With line height 20 and two lines, a glyph on the second with yoffset 3 and height 10
        // goes to 20 - 3 - 10 = 7.
        quad.destination.origin.y = lineTop - quad.destination.origin.y - quad.destination.size.height;
    }
}

}  // namespace engine
