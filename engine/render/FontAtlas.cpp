#include "engine/render/FontAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/render/FontAtlasCache.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

int nextPowerOfTwo(int n) {
    int p = 1;
    while (p < n)
        p <<= 1;
    return p;
}

}  // namespace

FontAtlas* FontAtlas::create(std::unique_ptr<FontFreeType> font) {
    auto* atlas = new FontAtlas();
    atlas->_font = std::move(font);
    return autoreleaseOrDestroy(atlas);
}

FontAtlas::~FontAtlas() {
    FontAtlasCache::forget(this);
    for (Page& page : _pages)
        safeRelease(page.texture);
}

const FontAtlas::Letter* FontAtlas::getLetter(char32_t codePoint) const {
    auto found = _letters.find(codePoint);
    return found == _letters.end() ? nullptr : &found->second;
}

void FontAtlas::prepareLetters(const char32_t* codePoints, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const char32_t codePoint = codePoints[i];
        if (_letters.count(codePoint))
            continue;
        Letter letter;
        // Control characters take no room, rather than showing the font's missing-glyph box.
        if (codePoint < 0x20 || codePoint == 0x7F) {
            _letters.emplace(codePoint, letter);
            continue;
        }
        if (_font->renderGlyph(codePoint, false, _scratch)) {
            letter.advance = _scratch.advance;
            placeGlyph(_scratch, letter.fill);
        }
        if (hasOutline() && _font->renderGlyph(codePoint, true, _scratch))
            placeGlyph(_scratch, letter.stroke);
        _letters.emplace(codePoint, letter);
    }
    for (Page& page : _pages) {
        if (page.dirty)
            upload(page);
    }
}

void FontAtlas::placeGlyph(const FontFreeType::GlyphBitmap& bitmap, Glyph& glyph) {
    glyph.left = static_cast<float>(bitmap.left);
    glyph.top = static_cast<float>(bitmap.top);
    if (bitmap.width <= 0 || bitmap.height <= 0)
        return;
    int x = 0;
    int y = 0;
    Page& page = pageWithRoom(bitmap.width, bitmap.height, x, y);
    for (int row = 0; row < bitmap.height; ++row) {
        std::memcpy(&page.coverage[static_cast<size_t>(y + row) * static_cast<size_t>(page.width) +
                                   static_cast<size_t>(x)],
                    &bitmap.coverage[static_cast<size_t>(row) * static_cast<size_t>(bitmap.width)],
                    static_cast<size_t>(bitmap.width));
    }
    page.dirty = true;
    glyph.page = static_cast<int>(&page - _pages.data());
    glyph.source = Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(bitmap.width),
                        static_cast<float>(bitmap.height));
}

FontAtlas::Page& FontAtlas::pageWithRoom(int width, int height, int& x, int& y) {
    if (!_pages.empty()) {
        Page& page = _pages.back();
        if (page.cursorX + width + kPadding > page.width) {
            page.shelfY += page.shelfHeight + kPadding;
            page.cursorX = kPadding;
            page.shelfHeight = 0;
        }
        if (page.cursorX + width + kPadding <= page.width && page.shelfY + height + kPadding <= page.height) {
            x = page.cursorX;
            y = page.shelfY;
            page.cursorX += width + kPadding;
            page.shelfHeight = std::max(page.shelfHeight, height);
            return page;
        }
    }
    Page page;
    page.width = std::max(kPageSize, nextPowerOfTwo(width + 2 * kPadding));
    page.height = std::max(kPageSize, nextPowerOfTwo(height + 2 * kPadding));
    page.coverage.assign(static_cast<size_t>(page.width) * static_cast<size_t>(page.height), 0);
    page.texture = new Texture2D();
    x = page.cursorX;
    y = page.shelfY;
    page.cursorX += width + kPadding;
    page.shelfHeight = height;
    _pages.push_back(std::move(page));
    return _pages.back();
}

void FontAtlas::upload(Page& page) {
    _uploadBuffer.resize(page.coverage.size() * 4);
    for (size_t i = 0; i < page.coverage.size(); ++i) {
        const uint8_t c = page.coverage[i];
        std::memset(&_uploadBuffer[i * 4], c, 4);
    }
    page.texture->initWithData(_uploadBuffer.data(), page.width, page.height, true);
    page.dirty = false;
}

}  // namespace engine
