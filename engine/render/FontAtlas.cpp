/*
 * Turns characters into glyph pictures packed on texture pages. prepareLetters() asks the font for
 * each new character's bitmap, copies its coverage into a page's memory and marks the touched
 * rectangle dirty; only after the whole batch are the dirty pages sent to their textures.
 * getLetter() just looks up what was prepared, so preparation has to come first. The coverage
 * stays in memory beside the texture, which lets a page be filled again after its texture is lost.
 */
#include "engine/render/internal/FontAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/render/internal/FontAtlasCache.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// Doubles from 1 until n is reached: 600 gives 1024, 512 stays 512, and zero or less gives 1.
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
    // The cache keeps a bare pointer to this atlas, so its entry has to go before the object does,
    // or a later lookup would return a dead atlas.
    FontAtlasCache::forget(this);
    for (Page& page : _pages) {
        // A label may hold the page a while longer; the page's pixels go with the atlas.
        page.texture->setRestorer(nullptr);
        safeRelease(page.texture);
    }
}

const FontAtlas::Letter* FontAtlas::getLetter(char32_t codePoint) const {
    auto found = _letters.find(codePoint);
    return found == _letters.end() ? nullptr : &found->second;
}

void FontAtlas::prepareLetters(const char32_t* codePoints, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const char32_t codePoint = codePoints[i];
        // Also skips a character repeated within the same batch, since each one is stored before
        // the next is looked at.
        if (_letters.count(codePoint))
            continue;
        Letter letter;
        // Control characters take no room, rather than showing the font's missing-glyph box.
        if (codePoint < 0x20 || codePoint == 0x7F) {
            _letters.emplace(codePoint, letter);
            continue;
        }
        // A glyph that fails to render is still stored below, blank, so the failure is neither
        // retried nor logged again on later calls.
        if (_font->renderGlyph(codePoint, false, _scratch)) {
            letter.advance = _scratch.advance;
            placeGlyph(_scratch, letter.fill);
        }
        // _scratch is reused for the stroke; that works because placeGlyph() has already copied
        // the fill out of it. The advance comes from the fill alone.
        if (hasOutline() && _font->renderGlyph(codePoint, true, _scratch))
            placeGlyph(_scratch, letter.stroke);
        _letters.emplace(codePoint, letter);
    }
    for (Page& page : _pages) {
        if (page.isDirty())
            upload(page);
    }
}

void FontAtlas::placeGlyph(const FontFreeType::GlyphBitmap& bitmap, Glyph& glyph) {
    glyph.left = static_cast<float>(bitmap.left);
    glyph.top = static_cast<float>(bitmap.top);
    // A space has an advance but no pixels: it takes no room on a page, and glyph.page and
    // glyph.source keep their defaults.
    if (bitmap.width <= 0 || bitmap.height <= 0)
        return;
    int x = 0;
    int y = 0;
    // The reference points into _pages and holds only until the next page is added, so it is used
    // up within this call.
    Page& page = pageWithRoom(bitmap.width, bitmap.height, x, y);
    for (int row = 0; row < bitmap.height; ++row) {
        std::memcpy(&page.coverage[static_cast<size_t>(y + row) * static_cast<size_t>(page.width) +
                                   static_cast<size_t>(x)],
                    &bitmap.coverage[static_cast<size_t>(row) * static_cast<size_t>(bitmap.width)],
                    static_cast<size_t>(bitmap.width));
    }
    page.markDirty(x, y, bitmap.width, bitmap.height);
    glyph.page = static_cast<int>(&page - _pages.data());
    glyph.source = Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(bitmap.width),
                        static_cast<float>(bitmap.height));
}

// Fills the last page in shelves, left to right and then down, and returns the page with the
// reserved corner in x and y. Earlier pages are not tried again once a new one is started.
FontAtlas::Page& FontAtlas::pageWithRoom(int width, int height, int& x, int& y) {
    if (!_pages.empty()) {
        Page& page = _pages.back();
        // The row is full: the next shelf starts below the tallest glyph of this one. With a shelf
        // at 2, a tallest glyph of 30 and a padding of 1, it starts at 33.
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
    // A glyph larger than the usual page gets a page grown to fit it with padding on both sides.
    page.width = std::max(kPageSize, nextPowerOfTwo(width + 2 * kPadding));
    page.height = std::max(kPageSize, nextPowerOfTwo(height + 2 * kPadding));
    page.coverage.assign(static_cast<size_t>(page.width) * static_cast<size_t>(page.height), 0);
    page.texture = new Texture2D();
    // After a lost context the page goes up whole again from the coverage the atlas keeps.
    const size_t index = _pages.size();
    // Captures the index, not a reference, because _pages moves its elements when it grows.
    page.texture->setRestorer([this, index](Texture2D& lost) {
        Page& lostPage = _pages[index];
        const bool filled = lost.initWithData(whitePixels(lostPage, 0, 0, lostPage.width, lostPage.height),
                                              lostPage.width, lostPage.height, true);
        std::vector<uint8_t>().swap(_uploadBuffer);
        return filled;
    });
    x = page.cursorX;
    y = page.shelfY;
    page.cursorX += width + kPadding;
    page.shelfHeight = height;
    _pages.push_back(std::move(page));
    return _pages.back();
}

// Grows the dirty rectangle to enclose the new one; right and bottom are exclusive. 5x5 at (10,10)
// followed by 4x8 at (20,12) gives left 10, top 10, right 24, bottom 20.
void FontAtlas::Page::markDirty(int x, int y, int w, int h) {
    if (!isDirty()) {
        dirtyLeft = x;
        dirtyTop = y;
        dirtyRight = x + w;
        dirtyBottom = y + h;
        return;
    }
    dirtyLeft = std::min(dirtyLeft, x);
    dirtyTop = std::min(dirtyTop, y);
    dirtyRight = std::max(dirtyRight, x + w);
    dirtyBottom = std::max(dirtyBottom, y + h);
}

void FontAtlas::upload(Page& page) {
    const int x = page.dirtyLeft;
    const int y = page.dirtyTop;
    const int w = page.dirtyRight - page.dirtyLeft;
    const int h = page.dirtyBottom - page.dirtyTop;
    page.dirtyLeft = page.dirtyTop = page.dirtyRight = page.dirtyBottom = 0;
    // Once the texture holds the whole page (it has a size then), a new glyph sends only the pixels it
    // changed, not the whole page again.
    if (page.texture->getPixelsWide() > 0 &&
        page.texture->updateWithData(whitePixels(page, x, y, w, h), x, y, w, h))
        return;
    page.texture->initWithData(whitePixels(page, 0, 0, page.width, page.height), page.width, page.height,
                               true);
    // A whole page's pixels are needed once per page; give them back rather than keep them for the
    // small rectangles that follow.
    std::vector<uint8_t>().swap(_uploadBuffer);
}

// Expands coverage to RGBA with four equal bytes, which is white multiplied by its alpha: coverage
// 128 becomes 128,128,128,128. The result lies in _uploadBuffer and is overwritten by the next
// call.
const uint8_t* FontAtlas::whitePixels(const Page& page, int x, int y, int w, int h) {
    _uploadBuffer.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    uint8_t* out = _uploadBuffer.data();
    for (int row = 0; row < h; ++row) {
        const uint8_t* in = &page.coverage[static_cast<size_t>(y + row) * static_cast<size_t>(page.width) +
                                           static_cast<size_t>(x)];
        for (int column = 0; column < w; ++column, out += 4)
            std::memset(out, in[column], 4);
    }
    return _uploadBuffer.data();
}

}  // namespace engine
