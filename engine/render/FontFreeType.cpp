/*
 * Opens a font file through FreeType and renders single glyphs as 8-bit coverage, filled or as a
 * widened outline shape, with metrics in pixels. create() runs load(), which reads the file into
 * memory, opens a face on it, sets the size and, if asked, makes a stroker. Every face shares one
 * counted FreeType library, so a face and its count are taken and given back together.
 * renderGlyph() and getKerning() work on that face at the size load() set.
 */
#include "engine/render/internal/FontFreeType.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"

namespace engine {

namespace {

// One library for every face, made with the first and done with the last.
FT_Library gLibrary = nullptr;
int gFaceCount = 0;

// Counts only on success, so each true result must be matched by one releaseLibrary() and a false
// one by none.
bool acquireLibrary() {
    if (!gLibrary && FT_Init_FreeType(&gLibrary) != 0) {
        gLibrary = nullptr;
        return false;
    }
    ++gFaceCount;
    return true;
}

void releaseLibrary() {
    if (--gFaceCount == 0) {
        FT_Done_FreeType(gLibrary);
        gLibrary = nullptr;
    }
}

FT_Face face(void* handle) {
    return static_cast<FT_Face>(handle);
}

float fromFixed(FT_Pos value) {
    // FreeType's 26.6 fixed point has 64 steps to the pixel: 96 becomes 1.5.
    return static_cast<float>(value) / 64.0f;
}

// Copies an 8-bit grey FreeType bitmap (any pitch) into rows top-down.
void copyBitmap(const FT_Bitmap& bitmap, FontFreeType::GlyphBitmap& out) {
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.coverage.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    for (int row = 0; row < out.height; ++row) {
        // A negative pitch means the rows are stored bottom-up. With 3 rows and a pitch of -8,
        // output row 0 reads source row 2, at byte 16. Rows may carry padding, so the source steps
        // by the pitch and the output by the width.
        const int sourceRow = bitmap.pitch >= 0 ? row : out.height - 1 - row;
        const unsigned char* source =
            bitmap.buffer + static_cast<ptrdiff_t>(sourceRow) * std::abs(bitmap.pitch);
        std::memcpy(&out.coverage[static_cast<size_t>(row) * static_cast<size_t>(out.width)], source,
                    static_cast<size_t>(out.width));
    }
}

}  // namespace

std::unique_ptr<FontFreeType> FontFreeType::create(const std::string& fontFile, float pixelSize,
                                                   float outlinePixels) {
    std::unique_ptr<FontFreeType> font(new FontFreeType());
    // On failure the half-loaded object is destroyed here, and its destructor frees whatever
    // load() had got hold of.
    if (!font->load(fontFile, pixelSize, outlinePixels))
        return nullptr;
    return font;
}

// The stroker and the face go before the library they were made from. A set _face stands for one
// held library count, so without a face there is nothing to release.
FontFreeType::~FontFreeType() {
    if (_stroker)
        FT_Stroker_Done(static_cast<FT_Stroker>(_stroker));
    if (_face) {
        FT_Done_Face(face(_face));
        releaseLibrary();
    }
}

bool FontFreeType::load(const std::string& fontFile, float pixelSize, float outlinePixels) {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(fontFile);
    if (fullPath.empty()) {
        ENGINE_LOG_ERROR("label: %s: font file not found", fontFile.c_str());
        return false;
    }
    if (!FileUtils::getInstance()->getContents(fullPath, _data) || _data.empty()) {
        ENGINE_LOG_ERROR("label: %s: cannot read the font file", fontFile.c_str());
        return false;
    }
    // Written as a negation so that NaN is refused too.
    if (!(pixelSize > 0)) {
        ENGINE_LOG_ERROR("label: %s: font size %g is not positive", fontFile.c_str(), pixelSize);
        return false;
    }
    if (!acquireLibrary()) {
        ENGINE_LOG_ERROR("label: %s: FreeType cannot start", fontFile.c_str());
        return false;
    }
    FT_Face loaded = nullptr;
    // FreeType reads from this memory without copying it, so _data must stay unchanged for as long
    // as the face is open.
    FT_Error error = FT_New_Memory_Face(gLibrary, reinterpret_cast<const FT_Byte*>(_data.data()),
                                        static_cast<FT_Long>(_data.size()), 0, &loaded);
    if (error != 0) {
        // _face is not set yet, so the destructor would not give this count back.
        releaseLibrary();
        ENGINE_LOG_ERROR("label: %s: not a font FreeType can read (error %d)", fontFile.c_str(), error);
        return false;
    }
    // Stored before the remaining checks, so that from here on a plain return false leaves the
    // clean-up to the destructor.
    _face = loaded;
    if (!FT_IS_SCALABLE(loaded)) {
        ENGINE_LOG_ERROR("label: %s: not a scalable font", fontFile.c_str());
        return false;
    }
    if (FT_Select_Charmap(loaded, FT_ENCODING_UNICODE) != 0) {
        ENGINE_LOG_ERROR("label: %s: the font has no Unicode character map", fontFile.c_str());
        return false;
    }
    // At 72 dpi a point is one pixel, so 24 px is passed as 1536. The width of 0 means the same as
    // the height.
    error = FT_Set_Char_Size(loaded, 0, static_cast<FT_F26Dot6>(std::lround(pixelSize * 64.0f)), 72, 72);
    if (error != 0) {
        ENGINE_LOG_ERROR("label: %s: cannot set size %g px (error %d)", fontFile.c_str(), pixelSize, error);
        return false;
    }
    if (outlinePixels > 0) {
        FT_Stroker stroker = nullptr;
        if (FT_Stroker_New(gLibrary, &stroker) != 0) {
            ENGINE_LOG_ERROR("label: %s: cannot make an outline stroker", fontFile.c_str());
            return false;
        }
        // The radius is how far the stroke reaches from the glyph's edge, in 1/64 pixel as well.
        FT_Stroker_Set(stroker, static_cast<FT_Fixed>(std::lround(outlinePixels * 64.0f)),
                       FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
        _stroker = stroker;
    }
    _fontFile = fullPath;
    _pixelSize = pixelSize;
    _outlinePixels = outlinePixels > 0 ? outlinePixels : 0;
    _hasKerning = FT_HAS_KERNING(loaded);
    const FT_Size_Metrics& metrics = loaded->size->metrics;
    _ascender = fromFixed(metrics.ascender);
    // FreeType gives the descender as negative below the baseline; it is kept here as a positive
    // depth.
    _descender = -fromFixed(metrics.descender);
    _lineHeight = fromFixed(metrics.height);
    // Keeps lines from overlapping when the font's own height is too small: ascender 20, descender
    // 6 and height 24 give 26.
    if (_lineHeight < _ascender + _descender)
        _lineHeight = _ascender + _descender;
    return true;
}

bool FontFreeType::renderGlyph(char32_t codePoint, bool stroke, GlyphBitmap& out) const {
    FT_Face f = face(_face);
    // A character the font lacks gives index 0, which draws the missing-glyph box instead of
    // failing.
    const FT_UInt index = FT_Get_Char_Index(f, codePoint);
    out = GlyphBitmap();
    // Without a stroker, a stroke request falls through to the plain filled glyph.
    if (stroke && _stroker) {
        // The stroker works on curves, so embedded bitmaps are refused and any other glyph format
        // counts as a failure.
        if (FT_Load_Glyph(f, index, FT_LOAD_NO_BITMAP) != 0 || f->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
            ENGINE_LOG_ERROR("label: %s: cannot load the outline of U+%04X", _fontFile.c_str(),
                             static_cast<unsigned>(codePoint));
            return false;
        }
        out.advance = fromFixed(f->glyph->advance.x);
        FT_Glyph glyph = nullptr;
        // Takes a copy out of the face's slot; it is owned here and must be freed on each path
        // below.
        if (FT_Get_Glyph(f->glyph, &glyph) != 0)
            return false;
        // The 0 picks the outer border, so the result is the whole glyph grown outwards rather
        // than a ring. The final 1 in both calls frees the glyph passed in and puts the new one in
        // its place.
        if (FT_Glyph_StrokeBorder(&glyph, static_cast<FT_Stroker>(_stroker), 0, 1) != 0 ||
            FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
            FT_Done_Glyph(glyph);
            ENGINE_LOG_ERROR("label: %s: cannot stroke U+%04X", _fontFile.c_str(),
                             static_cast<unsigned>(codePoint));
            return false;
        }
        auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
        copyBitmap(bitmapGlyph->bitmap, out);
        out.left = bitmapGlyph->left;
        out.top = bitmapGlyph->top;
        FT_Done_Glyph(glyph);
        return true;
    }
    if (FT_Load_Glyph(f, index, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP) != 0) {
        ENGINE_LOG_ERROR("label: %s: cannot render U+%04X", _fontFile.c_str(),
                         static_cast<unsigned>(codePoint));
        return false;
    }
    // The slot belongs to the face and the next load overwrites it, hence the copy.
    const FT_GlyphSlot slot = f->glyph;
    copyBitmap(slot->bitmap, out);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.advance = fromFixed(slot->advance.x);
    return true;
}

float FontFreeType::getKerning(char32_t left, char32_t right) const {
    // A left of 0 stands for no preceding character, as at the start of a line.
    if (!_hasKerning || left == 0)
        return 0;
    FT_Face f = face(_face);
    FT_Vector delta{0, 0};
    // Unfitted: fitted values shrink below 25 ppem; the layout rounds glyph positions itself.
    if (FT_Get_Kerning(f, FT_Get_Char_Index(f, left), FT_Get_Char_Index(f, right), FT_KERNING_UNFITTED,
                       &delta) != 0)
        return 0;
    return fromFixed(delta.x);
}

}  // namespace engine
