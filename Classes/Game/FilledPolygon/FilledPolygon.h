#pragma once
// A node that draws a simple polygon filled with a repeating texture: triangulated once, drawn as one
// triangle list through a custom render command. The texture's lower-left corner sits at the node
// origin and one texture pixel covers 1 ÷ (content scale factor) points, so neighbouring polygons'
// patterns line up. Without rendering the geometry is still computed; only drawing is skipped.

#include <cstdint>
#include <vector>

#include "engine/render/BlendFunc.h"
#include "engine/render/CustomCommand.h"
#include "engine/render/VertexTypes.h"
#include "engine/scene/Node.h"

namespace engine {
class GLProgramState;
class Renderer;
class Texture2D;
}  // namespace engine

class FilledPolygon : public engine::Node {
public:
    // `texture` is retained; power-of-two textures are set to repeat. With `determineBounds` the outline
    // is moved so that its bounding box starts at the node origin (and sets the content size).
    static FilledPolygon* create(engine::Texture2D* texture, const std::vector<engine::Vec2>& points,
                                 bool determineBounds);
    ~FilledPolygon() override;

    // Lower-left corner of the outline's bounding box with determine bounds; (0, 0) otherwise.
    virtual const engine::Vec2& getBoundsOrigin() const { return _boundsOrigin; }
    virtual bool isDetermineBounds() const { return _determineBounds; }
    // Re-triangulates; a failed triangulation keeps (and draws) the triangles found.
    virtual void setTexturePolygon(const std::vector<engine::Vec2>& points, bool determineBounds);
    // No effect when `texture` is already set. Sets repeat wrap on power-of-two sizes, the blend
    // function for the texture's alpha kind, and recomputes the texture coordinates.
    virtual void setTexture(engine::Texture2D* texture);
    virtual engine::Texture2D* getTexture() const { return _texture; }
    virtual void setBlendFunc(const engine::BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    virtual const engine::BlendFunc& getBlendFunc() const { return _blendFunc; }
    // Always true.
    virtual bool initWithTexture(engine::Texture2D* texture, const std::vector<engine::Vec2>& points,
                                 bool determineBounds);
    // u = (x + origin.x) ÷ W × f, v = 1 − (y + origin.y) ÷ H × f for texture size W × H pixels.
    virtual void calculateTextureCoordinates();

    // --- geometry: the triangle list (3 entries per triangle) in node coordinates ---
    int getVertexCount() const { return static_cast<int>(_vertices.size()); }
    const std::vector<engine::Vec2>& getVertices() const { return _vertices; }
    const std::vector<engine::Tex2F>& getTextureCoordinates() const { return _texCoords; }
    // Null without rendering.
    engine::GLProgramState* getGLProgramState() const { return _programState; }

    void draw(engine::Renderer* renderer, const engine::AffineTransform& transform, uint32_t flags) override;
    void updateDisplayedColor(const engine::Color3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;

protected:
    FilledPolygon() = default;

private:
    void onDraw();
    // Uploads the displayed colour and opacity as "u_color".
    void updateColor();

    engine::Texture2D* _texture = nullptr;  // retained
    engine::BlendFunc _blendFunc = engine::BlendFunc::ALPHA_PREMULTIPLIED;
    engine::GLProgramState* _programState = nullptr;  // retained
    engine::CustomCommand _customCommand;
    engine::Renderer* _renderer = nullptr;  // the one drawing this frame
    std::vector<engine::Vec2> _vertices;
    std::vector<engine::Tex2F> _texCoords;
    bool _determineBounds = false;
    engine::Vec2 _boundsOrigin;
};
