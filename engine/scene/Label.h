#pragma once
// A text node: TrueType fonts through FreeType (glyphs rasterised at size x content scale factor
// pixels into shared atlases) or AngelCode bitmap fonts (.fnt text format). UTF-8 text, newlines,
// wrapping at a width, horizontal and vertical alignment in an optional box, a text colour and, for
// TrueType, an outline. All glyphs of one atlas page are drawn by one quad command.
//
// Geometry: the content size is the laid-out text box (every line's advance box, widened to hold all
// ink), or the dimensions when they are set (a zero dimension height takes the text's height); ink
// outside the dimensions is clipped. Anchor (0.5, 0.5).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/formats/BMFontLayout.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/BlendProtocol.h"
#include "engine/render/QuadCommand.h"
#include "engine/render/VertexTypes.h"
#include "engine/scene/Node.h"

namespace engine {

class FontAtlas;
class Texture2D;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// Which characters a TrueType atlas rasterises up front; any other character is still added when a
// text first uses it.
enum class GlyphCollection { DYNAMIC, NEHE, ASCII, CUSTOM };

struct TTFConfig {
    std::string fontFilePath;  // through FileUtils
    float fontSize = 12;       // points
    GlyphCollection glyphs = GlyphCollection::DYNAMIC;
    std::string customGlyphs;  // UTF-8, with GlyphCollection::CUSTOM
    // Carried for configurations that set it; glyphs are always drawn as coverage bitmaps at device
    // resolution, which is already sharp at the size they are made for.
    bool distanceFieldEnabled = false;
    int outlineSize = 0;  // points; 0 = none

    TTFConfig() = default;
    TTFConfig(const std::string& file, float size, GlyphCollection collection = GlyphCollection::DYNAMIC,
              const std::string& custom = std::string(), bool distanceField = false, int outline = 0)
        : fontFilePath(file),
          fontSize(size),
          glyphs(collection),
          customGlyphs(custom),
          distanceFieldEnabled(distanceField),
          outlineSize(outline) {}
};

class Label : public Node, public BlendProtocol {
public:
    enum class LabelType { TTF, BMFONT };

    // --- creation: null when the font cannot be used (one error line from the font reader) ---
    // `fontSize` in points; `dimensions` in points (zero = fit the text).
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    // `maxLineWidth` in points: lines wrap at it (0 = no wrapping).
    static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                                TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0);
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0);
    ~Label() override;

    LabelType getLabelType() const { return _type; }

    // --- text ---
    void setString(const std::string& utf8);
    const std::string& getString() const { return _text; }
    // Lines of the current layout (0 for empty text).
    int getStringNumLines() const { return _lineCount; }

    // --- font ---
    // Switches to (or re-sizes) a TrueType font; false and the label unchanged when it cannot be used.
    bool setTTFConfig(const TTFConfig& config);
    const TTFConfig& getTTFConfig() const { return _ttfConfig; }
    // The TrueType font size in points (ignored by bitmap-font labels).
    void setSystemFontSize(float fontSize);
    float getSystemFontSize() const { return _ttfConfig.fontSize; }
    // Switches to a bitmap font; false and the label unchanged when it cannot be used.
    bool setBMFontFilePath(const std::string& fntFile);
    const std::string& getBMFontFilePath() const { return _bmFontFile; }
    // Distance between line tops in points.
    float getLineHeight() const;

    // --- box and alignment (points) ---
    // Zero width: no wrapping, the box fits the text; zero height: the box is as high as the text.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _dimensions; }
    // The dimensions' width, keeping their height.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return _dimensions.width; }
    void setAlignment(TextHAlignment hAlignment);
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, _vAlignment); }
    void setVerticalAlignment(TextVAlignment vAlignment) { setAlignment(_hAlignment, vAlignment); }
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }

    // --- colour ---
    // Multiplied with the node's displayed colour and opacity; default opaque white.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }
    // TrueType only: a stroke of `outlineSize` points (> 0) around every glyph, drawn under it in
    // `color` (times the node's displayed opacity); -1 keeps the current size, 0 removes the outline.
    void enableOutline(const Color4B& color, int outlineSize = -1);
    const Color4B& getOutlineColor() const { return _outlineColor; }
    // Glyph colours are premultiplied: the default suits every atlas and page texture.
    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }

    // --- drawing ---
    // Atlas or font pages the current text uses (one quad command each).
    size_t getBatchCount() const { return _batches.size(); }
    // Glyph quads of the current text, outlines included.
    size_t getQuadCount() const { return _quads.size(); }
    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;

protected:
    Label() = default;
    bool initWithTTF(const TTFConfig& config, const std::string& text, const Size& dimensions,
                     TextHAlignment hAlignment, TextVAlignment vAlignment);
    bool initWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlignment,
                        float maxLineWidth);

private:
    // A glyph image placed in the layout box: device pixels, y up.
    struct PlacedGlyph {
        int page = 0;
        bool stroke = false;
        Rect destination;  // lower-left origin
        Rect source;       // page pixels, top-left origin, y down
    };
    struct Line {
        size_t begin = 0;  // code point indices [begin, end)
        size_t end = 0;
        float width = 0;  // pen advance without trailing spaces, pixels
    };
    struct Batch {
        Texture2D* texture = nullptr;  // held by the atlas or _pageTextures
        size_t first = 0;
        size_t strokeCount = 0;  // the batch's first quads are outline strokes
        size_t count = 0;
    };

    FontAtlas* atlasFor(const TTFConfig& config) const;
    void updateContent();
    // Places the TrueType glyphs; returns the text's size in pixels.
    Size layoutTTF();
    Size layoutBMFont();
    void breakLines(float maxWidth);
    float measure(size_t begin, size_t end) const;
    // Aligns, clips or widens the box, converts to points and builds the quads.
    void buildQuads(const Size& textSize);
    void updateColors();

    LabelType _type = LabelType::TTF;
    std::string _text;
    TTFConfig _ttfConfig;
    FontAtlas* _atlas = nullptr;  // retained; TrueType labels
    std::string _bmFontFile;
    std::shared_ptr<const BMFontData> _bmFont;
    std::vector<Texture2D*> _pageTextures;  // retained; bitmap-font pages by page index

    Size _dimensions;
    TextHAlignment _hAlignment = TextHAlignment::LEFT;
    TextVAlignment _vAlignment = TextVAlignment::TOP;
    Color4B _textColor = Color4B::WHITE;
    Color4B _outlineColor = Color4B::BLACK;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    int _lineCount = 0;

    // Layout scratch and results, reused from one layout to the next.
    std::vector<char32_t> _codePoints;
    std::vector<Line> _lines;
    BMFontTextLayout _bmLayout;
    std::vector<PlacedGlyph> _placed;
    std::vector<V3F_C4B_T2F_Quad> _quads;
    std::vector<Batch> _batches;
    std::vector<QuadCommand> _commands;  // one per batch
};

}  // namespace engine
