#pragma once
// The glyphs of one font at one pixel size (and outline width), rasterised on first use and packed into
// page textures: premultiplied white with the coverage as alpha, so that vertex colours tint them.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/render/internal/FontFreeType.h"

namespace engine {

class Texture2D;

class FontAtlas : public Ref {
public:
    // Where one glyph image lies in the atlas and how it sits on the pen.
    struct Glyph {
        int page = -1;   // -1: no ink (nothing to draw)
        Rect source;     // page pixels: origin = the image's top-left, y down
        float left = 0;  // pen x to the image's left edge, pixels
        float top = 0;   // baseline up to the image's top edge, pixels
    };
    struct Letter {
        float advance = 0;  // pen step, pixels
        Glyph fill;
        Glyph stroke;  // only with an outline
    };

    // Side of a page in pixels; a glyph larger than a page gets a page of its own.
    static constexpr int kPageSize = 512;
    // Empty pixels kept around every glyph image, so that filtering never bleeds between glyphs.
    static constexpr int kPadding = 2;

    // Autoreleased; takes the font.
    static FontAtlas* create(std::unique_ptr<FontFreeType> font);
    ~FontAtlas() override;

    const FontFreeType& getFont() const { return *_font; }
    bool hasOutline() const { return _font->getOutlineSize() > 0; }

    // Rasterises the code points not yet in the atlas and uploads the pages that changed. Control
    // characters and characters FreeType cannot render get an empty letter.
    void prepareLetters(const char32_t* codePoints, size_t count);
    // Null until prepareLetters has seen the code point.
    const Letter* getLetter(char32_t codePoint) const;

    size_t getPageCount() const { return _pages.size(); }
    Texture2D* getPageTexture(size_t page) const { return _pages[page].texture; }

private:
    struct Page {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> coverage;  // width x height, rows top-down
        Texture2D* texture = nullptr;   // retained
        int cursorX = kPadding;         // shelf packing: the current shelf's free x, its top, its height
        int shelfY = kPadding;
        int shelfHeight = 0;
        // What the glyphs placed since the last upload cover, in page pixels; empty when right <= left.
        int dirtyLeft = 0;
        int dirtyTop = 0;
        int dirtyRight = 0;
        int dirtyBottom = 0;

        bool isDirty() const { return dirtyRight > dirtyLeft; }
        void markDirty(int x, int y, int w, int h);
    };

    FontAtlas() = default;
    // Copies the bitmap into a page with room and says where it went.
    void placeGlyph(const FontFreeType::GlyphBitmap& bitmap, Glyph& glyph);
    Page& pageWithRoom(int width, int height, int& x, int& y);
    void upload(Page& page);
    // The w×h pixels at (x, y) of the page as premultiplied white over their coverage, in _uploadBuffer.
    const uint8_t* whitePixels(const Page& page, int x, int y, int w, int h);

    std::unique_ptr<FontFreeType> _font;
    std::unordered_map<char32_t, Letter> _letters;
    std::vector<Page> _pages;
    FontFreeType::GlyphBitmap _scratch;  // reused between glyphs
    std::vector<uint8_t> _uploadBuffer;  // RGBA of the part being uploaded
};

}  // namespace engine
