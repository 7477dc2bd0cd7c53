/*
 * Turns UTF-8 text and a TrueType atlas or bitmap font into textured quads, grouped into one batch
 * per glyph page. A change of text, font, box or alignment is stored first and then runs
 * updateContent: a layout method places glyph images in device pixels with y up, and buildQuads
 * shifts, clips and scales them to points. Colour and opacity changes skip that work, because
 * updateColors just rewrites the vertex colours of the existing quads. Drawing does no layout; it
 * submits one command for each batch left by the last buildQuads.
 */
#include "engine/scene/Label.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/FileUtils.h"
#include "engine/formats/BMFontLayout.h"
#include "engine/formats/BMFontReader.h"
#include "engine/render/internal/FontAtlas.h"
#include "engine/render/internal/FontAtlasCache.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// Parsed bitmap fonts by resolved path; they hold no GL objects, so they may live as long as the process.
std::unordered_map<std::string, std::shared_ptr<const BMFontData>>& bmFontCache() {
    // Built on the first call, so it does not depend on the order in which static objects are
    // initialised.
    static std::unordered_map<std::string, std::shared_ptr<const BMFontData>> cache;
    return cache;
}

// The key is the resolved path, so two names that lead to the same file share one parsed font.
std::shared_ptr<const BMFontData> loadBMFont(const std::string& fntFile) {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(fntFile);
    if (!fullPath.empty()) {
        auto found = bmFontCache().find(fullPath);
        if (found != bmFontCache().end())
            return found->second;
    }
    // A failed read is not cached, so a later call tries the file again.
    std::shared_ptr<const BMFontData> font = BMFontReader::read(fntFile);
    if (font)
        bmFontCache().emplace(fullPath, font);
    return font;
}

// Malformed sequences become U+FFFD, one per bad byte.
void decodeUtf8(const std::string& text, std::vector<char32_t>& out) {
    // Clears the caller's buffer but lets it be reused from one call to the next.
    out.clear();
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        size_t length = 0;
        char32_t codePoint = 0;
        // The high bits of the lead byte give the sequence length and leave the payload bits. A
        // stray continuation byte or a lead of 0xF8 and above matches no case, keeps length 0 and
        // is rejected below.
        if (lead < 0x80) {
            length = 1;
            codePoint = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            codePoint = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            codePoint = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            codePoint = lead & 0x07;
        }
        // The length is checked against the end of the text before any continuation byte is read,
        // so a sequence cut off at the end is malformed rather than read past the buffer.
        bool valid = length > 0 && i + length <= size;
        for (size_t k = 1; valid && k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) {
                valid = false;
            } else {
                // Each continuation byte adds six bits: E2 82 AC starts as 0x02, becomes 0x82 and
                // ends as 0x20AC.
                codePoint = (codePoint << 6) | (bytes[i + k] & 0x3F);
            }
        }
        // Smallest code point that needs each length, indexed by length. It rejects overlong
        // forms: C0 80 decodes to 0, which is below 0x80 for two bytes. Surrogates and values
        // above 0x10FFFF are refused as well.
        static constexpr char32_t kShortest[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (valid && (codePoint < kShortest[length] || codePoint > 0x10FFFF ||
                      (codePoint >= 0xD800 && codePoint <= 0xDFFF))) {
            valid = false;
        }
        if (!valid) {
            out.push_back(0xFFFD);
            // Stepping a single byte lets decoding pick up again at the next good character: E2 82
            // 41 gives U+FFFD twice and then 'A'.
            ++i;
            continue;
        }
        out.push_back(codePoint);
        i += length;
    }
}

// Both ends are included, and `out` is not cleared, so several ranges can be chained.
void appendRange(std::vector<char32_t>& out, char32_t first, char32_t last) {
    for (char32_t c = first; c <= last; ++c)
        out.push_back(c);
}

// These are the characters a line may break at and whose trailing width is ignored. Newline is
// absent because breakLines handles it first; the no-break space U+00A0 is absent too, so it holds
// its neighbours together.
bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// Cuts `destination` (y up) to `box` and `source` (y down) in proportion; false when nothing is left.
bool clipGlyph(Rect& destination, Rect& source, const Rect& box) {
    const float x0 = std::max(destination.getMinX(), box.getMinX());
    const float x1 = std::min(destination.getMaxX(), box.getMaxX());
    const float y0 = std::max(destination.getMinY(), box.getMinY());
    const float y1 = std::min(destination.getMaxY(), box.getMaxY());
    // Rectangles that merely touch count as empty. This also catches a destination of zero width
    // or height before the divisions below.
    if (x1 <= x0 || y1 <= y0)
        return false;
    const float sx = source.size.width / destination.size.width;
    const float sy = source.size.height / destination.size.height;
    // The source has to be computed before the destination is overwritten. As the y axes are
    // opposed, what is cut off the destination's top moves the source origin down: with
    // destination y 10 to 30, box top 25 and a source at y 5, height 20, the source becomes y 10,
    // height 15.
    source = Rect(source.origin.x + (x0 - destination.getMinX()) * sx,
                  source.origin.y + (destination.getMaxY() - y1) * sy, (x1 - x0) * sx, (y1 - y0) * sy);
    destination = Rect(x0, y0, x1 - x0, y1 - y0);
    return true;
}

// The products are computed as int and the division truncates: 200 at alpha 128 gives 25600 / 255
// = 100.
Color4B premultiplied(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return Color4B(static_cast<uint8_t>(r * a / 255), static_cast<uint8_t>(g * a / 255),
                   static_cast<uint8_t>(b * a / 255), a);
}

// Device pixels per point. Layout runs in pixels, while the label's public sizes are in points.
float contentScale() {
    return Texture2D::getContentScaleFactor();
}

}  // namespace

// --- creation ---

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new Label();
    return autoreleaseOrDestroy(
        label, label->initWithTTF(TTFConfig(fontFile, fontSize), text, dimensions, hAlignment, vAlignment));
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlignment,
                            int maxLineWidth) {
    auto* label = new Label();
    // A negative width becomes 0, which means no wrapping; the zero height lets the box follow the
    // text.
    const Size dimensions(static_cast<float>(std::max(0, maxLineWidth)), 0);
    return autoreleaseOrDestroy(
        label, label->initWithTTF(config, text, dimensions, hAlignment, TextVAlignment::TOP));
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlignment,
                               int maxLineWidth) {
    auto* label = new Label();
    return autoreleaseOrDestroy(label, label->initWithBMFont(fntFile, text, hAlignment,
                                                             static_cast<float>(std::max(0, maxLineWidth))));
}

// Gives back the references taken when a font was set: the atlas for TrueType, the page textures
// for a bitmap font.
Label::~Label() {
    safeRelease(_atlas);
    for (Texture2D* texture : _pageTextures)
        texture->release();
}

bool Label::initWithTTF(const TTFConfig& config, const std::string& text, const Size& dimensions,
                        TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // Text, box and alignment are stored directly instead of through their setters, so the one
    // layout run by setTTFConfig already sees them all.
    _text = text;
    _dimensions = Size(std::max(0.0f, dimensions.width), std::max(0.0f, dimensions.height));
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    return setTTFConfig(config);
}

bool Label::initWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlignment,
                           float maxLineWidth) {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _text = text;
    // The width is taken as it comes; createWithBMFont has already raised negative values to 0.
    // With zero height the vertical alignment has no effect.
    _dimensions = Size(maxLineWidth, 0);
    _hAlignment = hAlignment;
    return setBMFontFilePath(fntFile);
}

// --- font ---

FontAtlas* Label::atlasFor(const TTFConfig& config) const {
    // The atlas is requested in device pixels: 12 points at a scale of 2 asks for 24 pixels. A
    // negative outline size counts as none.
    const float scale = contentScale();
    FontAtlas* atlas =
        FontAtlasCache::getFontAtlasTTF(config.fontFilePath, config.fontSize * scale,
                                        static_cast<float>(std::max(0, config.outlineSize)) * scale);
    // A dynamic collection needs no glyphs up front, since layoutTTF prepares the letters of each
    // text itself.
    if (!atlas || config.glyphs == GlyphCollection::DYNAMIC)
        return atlas;
    std::vector<char32_t> glyphs;
    switch (config.glyphs) {
        case GlyphCollection::NEHE:
            appendRange(glyphs, 0x20, 0x7E);
            break;
        case GlyphCollection::ASCII:
            appendRange(glyphs, 0x20, 0x7E);
            // Skips 0x7F to 0x9F, which are control codes without a glyph.
            appendRange(glyphs, 0xA0, 0xFF);
            break;
        case GlyphCollection::CUSTOM:
            decodeUtf8(config.customGlyphs, glyphs);
            break;
        case GlyphCollection::DYNAMIC:
            break;
    }
    atlas->prepareLetters(glyphs.data(), glyphs.size());
    return atlas;
}

bool Label::setTTFConfig(const TTFConfig& config) {
    // The atlas is fetched before any member changes, so a failure leaves the label as it was.
    FontAtlas* atlas = atlasFor(config);
    if (!atlas)
        return false;
    safeAssign(_atlas, atlas);
    for (Texture2D* texture : _pageTextures)
        texture->release();
    _pageTextures.clear();
    _bmFont.reset();
    _bmFontFile.clear();
    _type = LabelType::TTF;
    _ttfConfig = config;
    // The batches still refer to textures of the previous font, so they must be rebuilt before the
    // next draw.
    updateContent();
    return true;
}

void Label::setSystemFontSize(float fontSize) {
    if (_type != LabelType::TTF || fontSize == _ttfConfig.fontSize)
        return;
    // Works on a copy, so the stored configuration changes only if setTTFConfig succeeds.
    TTFConfig config = _ttfConfig;
    config.fontSize = fontSize;
    setTTFConfig(config);
}

bool Label::setBMFontFilePath(const std::string& fntFile) {
    std::shared_ptr<const BMFontData> font = loadBMFont(fntFile);
    if (!font)
        return false;
    // The new pages are collected and retained in a local list first. If one page fails to load,
    // those already held are released and the current font stays in use.
    std::vector<Texture2D*> pages;
    for (const BMFontPage& page : font->pages) {
        Texture2D* texture = TextureCache::getInstance()->addImage(page.path);
        if (!texture) {
            for (Texture2D* held : pages)
                held->release();
            return false;
        }
        texture->retain();
        pages.push_back(texture);
    }
    // The old pages go after the new ones are retained, so a texture used by both fonts keeps a
    // reference throughout.
    for (Texture2D* texture : _pageTextures)
        texture->release();
    _pageTextures = std::move(pages);
    safeRelease(_atlas);
    _bmFont = std::move(font);
    _bmFontFile = fntFile;
    _type = LabelType::BMFONT;
    updateContent();
    return true;
}

// Font metrics are in pixels and are converted to points here; without a font the result is 0.
float Label::getLineHeight() const {
    if (_type == LabelType::BMFONT)
        return _bmFont ? static_cast<float>(_bmFont->lineHeight) / contentScale() : 0;
    return _atlas ? _atlas->getFont().getLineHeight() / contentScale() : 0;
}

// --- text, box, colour ---

void Label::setString(const std::string& utf8) {
    if (utf8 == _text)
        return;
    _text = utf8;
    updateContent();
}

void Label::setDimensions(float width, float height) {
    // Clamped before the comparison, so a negative size on a label that already has zero
    // dimensions causes no new layout.
    const Size dimensions(std::max(0.0f, width), std::max(0.0f, height));
    if (dimensions == _dimensions)
        return;
    _dimensions = dimensions;
    updateContent();
}

void Label::setMaxLineWidth(float width) {
    setDimensions(width, _dimensions.height);
}

void Label::setAlignment(TextHAlignment hAlignment) {
    setAlignment(hAlignment, _vAlignment);
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (hAlignment == _hAlignment && vAlignment == _vAlignment)
        return;
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    updateContent();
}

void Label::setTextColor(const Color4B& color) {
    _textColor = color;
    updateColors();
}

void Label::enableOutline(const Color4B& color, int outlineSize) {
    _outlineColor = color;
    // The stroke is part of the atlas images, so a new size needs another atlas and a full layout,
    // which ends in updateColors and so applies the new colour too. With an unchanged or negative
    // size, or a bitmap font, recolouring is enough.
    if (_type == LabelType::TTF && outlineSize >= 0 && outlineSize != _ttfConfig.outlineSize) {
        TTFConfig config = _ttfConfig;
        config.outlineSize = outlineSize;
        setTTFConfig(config);
        return;
    }
    updateColors();
}

void Label::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The base class goes first, because updateColors reads the displayed opacity and writes it
    // into the vertices.
    Node::updateDisplayedOpacity(parentOpacity);
    updateColors();
}

void Label::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    updateColors();
}

// --- layout ---

void Label::updateContent() {
    // Cleared even when there is no usable font, so that buildQuads then drops the old quads too.
    _placed.clear();
    Size textSize;
    if (_type == LabelType::TTF && _atlas) {
        textSize = layoutTTF();
    } else if (_type == LabelType::BMFONT && _bmFont) {
        textSize = layoutBMFont();
    }
    buildQuads(textSize);
}

// Adds up kerning and advances just as layoutTTF moves its pen, so alignment matches what is
// placed. Trailing spaces are cut first, otherwise a centred or right-aligned line would sit too
// far left. The letters must already be in the atlas; one that is missing adds no advance.
float Label::measure(size_t begin, size_t end) const {
    while (end > begin && isSpace(_codePoints[end - 1]))
        --end;
    const FontFreeType& font = _atlas->getFont();
    float width = 0;
    char32_t previous = 0;
    for (size_t i = begin; i < end; ++i) {
        const FontAtlas::Letter* letter = _atlas->getLetter(_codePoints[i]);
        width += font.getKerning(previous, _codePoints[i]) + (letter ? letter->advance : 0);
        previous = _codePoints[i];
    }
    return width;
}

void Label::breakLines(float maxWidth) {
    // Empty text leaves no lines at all, whereas a trailing newline yields an extra empty line:
    // "a\n" gives the ranges [0, 1) and [2, 2).
    _lines.clear();
    if (_codePoints.empty())
        return;
    const FontFreeType& font = _atlas->getFont();
    size_t lineStart = 0;
    size_t lastSpace = SIZE_MAX;  // break opportunity on the current line
    float pen = 0;
    char32_t previous = 0;
    for (size_t i = 0; i < _codePoints.size(); ++i) {
        const char32_t c = _codePoints[i];
        if (c == U'\n') {
            _lines.push_back({lineStart, i, measure(lineStart, i)});
            lineStart = i + 1;
            lastSpace = SIZE_MAX;
            pen = 0;
            previous = 0;
            continue;
        }
        const FontAtlas::Letter* letter = _atlas->getLetter(c);
        float step = font.getKerning(previous, c) + (letter ? letter->advance : 0);
        // Spaces may hang past the width; anything else starts a new line at the last space, or
        // here when the line has none.
        if (maxWidth > 0 && pen + step > maxWidth && i > lineStart && !isSpace(c)) {
            const size_t end = lastSpace != SIZE_MAX ? lastSpace : i;
            _lines.push_back({lineStart, end, measure(lineStart, end)});
            lineStart = lastSpace != SIZE_MAX ? lastSpace + 1 : i;
            lastSpace = SIZE_MAX;
            // The characters already passed since the break move to the new line, so the pen
            // restarts after them. They contain no space, as the break was at the latest one, and
            // so measure trims nothing here.
            pen = measure(lineStart, i);
            previous = i > lineStart ? _codePoints[i - 1] : 0;
            // The kerning is looked up again because `c` may now be first on its line and have no
            // left neighbour.
            step = font.getKerning(previous, c) + (letter ? letter->advance : 0);
        }
        if (isSpace(c))
            lastSpace = i;
        pen += step;
        previous = c;
    }
    _lines.push_back({lineStart, _codePoints.size(), measure(lineStart, _codePoints.size())});
}

Size Label::layoutTTF() {
    decodeUtf8(_text, _codePoints);
    // Must come before breakLines, which reads advances from the atlas. New letters can also add
    // pages, which is why buildQuads asks for the page count afterwards.
    _atlas->prepareLetters(_codePoints.data(), _codePoints.size());
    const FontFreeType& font = _atlas->getFont();
    const float maxWidth = _dimensions.width * contentScale();
    breakLines(maxWidth);
    _lineCount = static_cast<int>(_lines.size());

    float textWidth = 0;
    for (const Line& line : _lines)
        textWidth = std::max(textWidth, line.width);
    const float lineHeight = font.getLineHeight();
    const float textHeight = lineHeight * static_cast<float>(_lines.size());
    // When wrapping, lines align within the full width; otherwise they align against the longest
    // line.
    const float boxWidth = maxWidth > 0 ? maxWidth : textWidth;

    for (size_t l = 0; l < _lines.size(); ++l) {
        const Line& line = _lines[l];
        float x = 0;
        if (_hAlignment == TextHAlignment::CENTER) {
            // Rounding keeps glyph images on whole pixels: a line of 61 in a box of 100 starts at
            // 20, not 19.5.
            x = std::round((boxWidth - line.width) * 0.5f);
        } else if (_hAlignment == TextHAlignment::RIGHT) {
            x = std::round(boxWidth - line.width);
        }
        // With y up, the first line has the highest baseline. Two lines of height 20 with an
        // ascender of 15 get baselines 25 and 5.
        const float baseline =
            std::round(textHeight - font.getAscender() - lineHeight * static_cast<float>(l));
        char32_t previous = 0;
        for (size_t i = line.begin; i < line.end; ++i) {
            const char32_t c = _codePoints[i];
            const FontAtlas::Letter* letter = _atlas->getLetter(c);
            // Kerning and `previous` are updated even for a missing letter, in step with measure.
            x += font.getKerning(previous, c);
            previous = c;
            if (!letter)
                continue;
            for (const FontAtlas::Glyph* glyph : {&letter->stroke, &letter->fill}) {
                // A negative page means there is no image to place; the pen still advances below.
                if (glyph->page < 0)
                    continue;
                PlacedGlyph placed;
                placed.page = glyph->page;
                placed.stroke = glyph == &letter->stroke;
                placed.source = glyph->source;
                // `top` is measured up from the baseline to the image's upper edge, so the height
                // is subtracted to get the lower one: baseline 25, top 12 and height 16 put it at
                // 21, leaving 4 pixels below the baseline.
                placed.destination =
                    Rect(std::round(x + glyph->left), baseline + glyph->top - glyph->source.size.height,
                         glyph->source.size.width, glyph->source.size.height);
                _placed.push_back(placed);
            }
            x += letter->advance;
        }
    }
    return Size(textWidth, textHeight);
}

Size Label::layoutBMFont() {
    BMFontLayout::Alignment alignment = BMFontLayout::Alignment::Left;
    if (_hAlignment == TextHAlignment::CENTER) {
        alignment = BMFontLayout::Alignment::Center;
    } else if (_hAlignment == TextHAlignment::RIGHT) {
        alignment = BMFontLayout::Alignment::Right;
    }
    BMFontLayout::layout(*_bmFont, _text, alignment, _dimensions.width * contentScale(), _bmLayout);
    _lineCount = _bmLayout.lineCount;
    for (const BMFontGlyphQuad& glyph : _bmLayout.glyphs) {
        PlacedGlyph placed;
        // Glyphs name their page by id, while _pageTextures is indexed by position in the font's
        // page list, so the id is translated. An id that matches no page leaves index 0.
        for (size_t p = 0; p < _bmFont->pages.size(); ++p) {
            if (_bmFont->pages[p].id == glyph.page)
                placed.page = static_cast<int>(p);
        }
        placed.source = glyph.source;
        placed.destination = glyph.destination;
        _placed.push_back(placed);
    }
    return _bmLayout.size;
}

void Label::buildQuads(const Size& textSize) {
    const float scale = contentScale();
    const bool fixedWidth = _dimensions.width > 0;
    const bool fixedHeight = _dimensions.height > 0;
    Rect box(0, 0, fixedWidth ? _dimensions.width * scale : textSize.width,
             fixedHeight ? _dimensions.height * scale : textSize.height);

    Vec2 shift;
    // Placed text has its bottom at y 0, so BOTTOM needs no shift. For a box of 100 and text of
    // 40, TOP moves it up by 60 and CENTER by 30. If the text is taller than the box the spare is
    // negative, so TOP keeps the first lines and the clipping removes the last.
    if (fixedHeight) {
        const float spare = box.size.height - textSize.height;
        if (_vAlignment == TextVAlignment::TOP) {
            shift.y = spare;
        } else if (_vAlignment == TextVAlignment::CENTER) {
            shift.y = std::round(spare * 0.5f);
        }
    }
    // Fixing one dimension clips on both axes: with just a width set, ink above or below the
    // text's own height is cut as well.
    const bool clip = fixedWidth || fixedHeight;
    if (!clip) {
        // Widen the box to every glyph's ink, then move its lower-left corner to the origin.
        Rect ink = box;
        for (const PlacedGlyph& placed : _placed)
            ink = ink.unionWithRect(placed.destination);
        // If a glyph's ink starts at x -2 in a box 60 wide, everything moves right by 2 and the
        // box becomes 62 wide.
        shift = Vec2(-ink.getMinX(), -ink.getMinY());
        box = Rect(Vec2::ZERO, ink.size);
    }

    _quads.clear();
    _batches.clear();
    // A shared atlas may have pages this text does not use; those end with a count of 0 and get no
    // batch.
    const size_t pageCount =
        _type == LabelType::TTF ? (_atlas ? _atlas->getPageCount() : 0) : _pageTextures.size();
    for (size_t page = 0; page < pageCount; ++page) {
        Texture2D* texture = _type == LabelType::TTF ? _atlas->getPageTexture(page) : _pageTextures[page];
        const float pageWidth = static_cast<float>(std::max(1, texture->getPixelsWide()));
        const float pageHeight = static_cast<float>(std::max(1, texture->getPixelsHigh()));
        Batch batch;
        batch.texture = texture;
        batch.first = _quads.size();
        // Strokes come before fills within a page, so an outline does not cover a neighbouring
        // letter's fill on that page. updateColors depends on this order to tell the two apart.
        for (const bool stroke : {true, false}) {
            for (const PlacedGlyph& placed : _placed) {
                if (placed.page != static_cast<int>(page) || placed.stroke != stroke)
                    continue;
                Rect destination(placed.destination.origin + shift, placed.destination.size);
                Rect source = placed.source;
                if (clip && !clipGlyph(destination, source, box))
                    continue;
                const float x0 = destination.getMinX() / scale;
                const float x1 = destination.getMaxX() / scale;
                const float y0 = destination.getMinY() / scale;
                const float y1 = destination.getMaxY() / scale;
                const float u0 = source.getMinX() / pageWidth;
                const float u1 = source.getMaxX() / pageWidth;
                // The source has y down, so v0 is the image's upper edge and belongs to the top
                // vertices. White is a placeholder that updateColors replaces at the end of this
                // method.
                const float v0 = source.origin.y / pageHeight;
                const float v1 = (source.origin.y + source.size.height) / pageHeight;
                V3F_C4B_T2F_Quad quad;
                quad.bl = {{x0, y0, 0}, Color4B::WHITE, {u0, v1}};
                quad.br = {{x1, y0, 0}, Color4B::WHITE, {u1, v1}};
                quad.tl = {{x0, y1, 0}, Color4B::WHITE, {u0, v0}};
                quad.tr = {{x1, y1, 0}, Color4B::WHITE, {u1, v0}};
                _quads.push_back(quad);
                if (stroke)
                    ++batch.strokeCount;
            }
        }
        batch.count = _quads.size() - batch.first;
        if (batch.count > 0)
            _batches.push_back(batch);
    }
    // Keeps _commands parallel to _batches, as draw uses the same index for both.
    _commands.resize(_batches.size());
    setContentSize(Size(box.size.width / scale, box.size.height / scale));
    updateColors();
}

void Label::updateColors() {
    // Opacity scales alpha before premultiplying. Red 255 with displayed red 128 gives 128; alpha
    // 255 at opacity 128 gives 128; the stored red is then 128 * 128 / 255 = 64.
    const uint8_t fillAlpha = static_cast<uint8_t>(_textColor.a * _displayedOpacity / 255);
    const Color4B fill =
        premultiplied(static_cast<uint8_t>(_textColor.r * _displayedColor.r / 255),
                      static_cast<uint8_t>(_textColor.g * _displayedColor.g / 255),
                      static_cast<uint8_t>(_textColor.b * _displayedColor.b / 255), fillAlpha);
    // The outline follows the node's opacity but not its displayed colour, so tinting the node
    // leaves the outline's hue alone.
    const Color4B stroke = premultiplied(_outlineColor.r, _outlineColor.g, _outlineColor.b,
                                         static_cast<uint8_t>(_outlineColor.a * _displayedOpacity / 255));
    for (const Batch& batch : _batches) {
        for (size_t i = 0; i < batch.count; ++i) {
            // The first strokeCount quads of a batch are outlines, in the order buildQuads wrote
            // them.
            const Color4B& color = i < batch.strokeCount ? stroke : fill;
            V3F_C4B_T2F_Quad& quad = _quads[batch.first + i];
            quad.bl.colors = quad.br.colors = quad.tl.colors = quad.tr.colors = color;
        }
    }
}

// --- drawing ---

void Label::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) {
    (void)flags;
    if (_batches.empty())
        return;
    // Static, so the name string is not built again on every draw.
    static const std::string kProgramName = GLProgramCache::SHADER_NAME_POSITION_TEXTURE_COLOR;
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(kProgramName);
    if (!program)
        return;
    for (size_t i = 0; i < _batches.size(); ++i) {
        const Batch& batch = _batches[i];
        // The commands are members rather than locals because addCommand receives their address.
        // Each one covers its batch's run of consecutive quads, starting at batch.first.
        _commands[i].init(_globalZOrder, batch.texture, program, _blendFunc, &_quads[batch.first],
                          batch.count, transform);
        renderer->addCommand(&_commands[i]);
    }
}

}  // namespace engine
