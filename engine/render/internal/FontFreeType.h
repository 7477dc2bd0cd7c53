#pragma once
// One TrueType/OpenType face at one pixel size, through FreeType: line metrics, kerning, and glyph
// coverage bitmaps, optionally of a stroke around the glyph's outline.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class FontFreeType {
public:
    // A glyph's pixels and where they sit relative to the pen on the baseline.
    struct GlyphBitmap {
        int width = 0;  // pixels; 0 for glyphs without ink (space)
        int height = 0;
        int left = 0;                   // pen x to the bitmap's left edge
        int top = 0;                    // baseline up to the bitmap's top edge
        float advance = 0;              // pen step, pixels (the filled glyph's, also for its stroke)
        std::vector<uint8_t> coverage;  // width x height bytes, rows top-down, 0 = no ink, 255 = full
    };

    // `fontFile` through FileUtils. `pixelSize` is the em size in device pixels (> 0); `outlinePixels`
    // the stroke width of outline glyphs (0 = none). Null and one "label: FILE: reason" error line
    // when the file is missing or is not a scalable font FreeType can open.
    static std::unique_ptr<FontFreeType> create(const std::string& fontFile, float pixelSize,
                                                float outlinePixels);
    ~FontFreeType();
    FontFreeType(const FontFreeType&) = delete;
    FontFreeType& operator=(const FontFreeType&) = delete;

    const std::string& getFontFile() const { return _fontFile; }  // resolved full path
    float getPixelSize() const { return _pixelSize; }
    float getOutlineSize() const { return _outlinePixels; }

    // Pixels: baseline to the top of the line, baseline to its bottom (positive), line to line.
    float getAscender() const { return _ascender; }
    float getDescender() const { return _descender; }
    float getLineHeight() const { return _lineHeight; }

    // Fills `out` with the glyph of `codePoint` (the font's missing-glyph box when it has none), or with
    // its outline stroke when `stroke` is set and the font was made with an outline. False when
    // FreeType cannot render it (logged).
    bool renderGlyph(char32_t codePoint, bool stroke, GlyphBitmap& out) const;
    // Horizontal adjustment between two neighbours, pixels; 0 when the font has no kerning.
    float getKerning(char32_t left, char32_t right) const;

private:
    FontFreeType() = default;
    bool load(const std::string& fontFile, float pixelSize, float outlinePixels);

    std::string _fontFile;
    std::string _data;         // the file; FreeType reads the face from this memory
    void* _face = nullptr;     // FT_Face
    void* _stroker = nullptr;  // FT_Stroker, with an outline only
    bool _hasKerning = false;
    float _pixelSize = 0;
    float _outlinePixels = 0;
    float _ascender = 0;
    float _descender = 0;
    float _lineHeight = 0;
};

}  // namespace engine
