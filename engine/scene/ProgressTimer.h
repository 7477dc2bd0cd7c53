#pragma once
// Shows part of a sprite by a percentage: BAR grows a rectangle from the midpoint along the change
// rate's axes; RADIAL sweeps clockwise from 12 o'clock around the midpoint. The sprite is not a child:
// its picture is drawn in this node's space (its own position and transform are ignored).

#include <cstdint>

#include "engine/render/TrianglesCommand.h"
#include "engine/render/VertexTypes.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;

class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    // Null for a null sprite.
    static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;
    bool initWithSprite(Sprite* sprite);

    // Retained; the content size becomes the sprite's.
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return _sprite; }
    // Default RADIAL.
    void setType(Type type) { _type = type; }
    Type getType() const { return _type; }
    // Fractions of the picture (0..1, y up), default (0.5, 0.5): where the bar grows from, or the centre
    // of the sweep.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return _midpoint; }
    // BAR only, default (1, 1): per axis, 0 keeps the whole extent, 1 lets it follow the percentage.
    void setBarChangeRate(const Vec2& rate) { _barChangeRate = rate; }
    const Vec2& getBarChangeRate() const { return _barChangeRate; }
    // 0..100 (clamped), default 0.
    void setPercentage(float percentage);
    float getPercentage() const { return _percentage; }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    ProgressTimer() = default;

private:
    // Builds the visible part of the sprite's quad into _vertices / _indices; false when nothing shows.
    bool updateGeometry();
    void updateBar();
    void updateRadial();
    // The vertex at (s, t) of the sprite's quad (0..1 each, y up), with this node's colour.
    V3F_C4B_T2F vertexAt(float s, float t, const Color4B& color) const;
    Color4B vertexColor() const;

    static constexpr int kMaxVertices = 8;  // radial: centre, start, 4 corners, end
    static constexpr int kMaxIndices = 18;

    Sprite* _sprite = nullptr;  // retained
    Type _type = Type::RADIAL;
    Vec2 _midpoint{0.5f, 0.5f};
    Vec2 _barChangeRate{1.0f, 1.0f};
    float _percentage = 0;
    V3F_C4B_T2F _vertices[kMaxVertices];
    uint16_t _indices[kMaxIndices] = {};
    uint32_t _vertexCount = 0;
    uint32_t _indexCount = 0;
    TrianglesCommand _command;
};

}  // namespace engine
