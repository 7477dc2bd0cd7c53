/*
 * Draws part of a sprite's picture as a small triangle mesh. The setters only store values; draw()
 * calls updateGeometry() each time, so changes to the percentage, the midpoint or the sprite show
 * without any notification. updateGeometry() picks the rectangle or the sweep, and both work in
 * unit-square coordinates that vertexAt() maps onto the sprite's quad. The result lands in fixed
 * member arrays, which the triangle command then points to.
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

constexpr float kTwoPi = 6.283185307f;

// Clockwise from straight up, in [0, 2π).
float sweepAngle(const Vec2& d) {
    // Swapping the usual atan2 arguments measures from +y towards +x: (1, 0) gives π/2, while (-1,
    // 0) gives -π/2 and is lifted to 3π/2. A zero vector gives 0.
    float angle = std::atan2(d.x, d.y);
    return angle < 0 ? angle + kTwoPi : angle;
}

// Where the ray from `origin` (inside the unit square) along `direction` leaves the square.
Vec2 exitPoint(const Vec2& origin, const Vec2& direction) {
    // Each side the ray heads for gives a distance, and the nearest one wins. From (0.5, 0.5)
    // along (0, 1) only the top side counts: t = 0.5, so the point is (0.5, 1).
    float t = INFINITY;
    if (direction.x > 0)
        t = std::min(t, (1 - origin.x) / direction.x);
    if (direction.x < 0)
        t = std::min(t, -origin.x / direction.x);
    if (direction.y > 0)
        t = std::min(t, (1 - origin.y) / direction.y);
    if (direction.y < 0)
        t = std::min(t, -origin.y / direction.y);
    // No side was hit because the direction is zero; the origin itself is returned instead of an
    // infinite point.
    if (!std::isfinite(t))
        t = 0;
    return origin + direction * t;
}

Tex2F lerpTex(const Tex2F& a, const Tex2F& b, float t) {
    return {a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t};
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* timer = new ProgressTimer();
    return autoreleaseOrDestroy(timer, timer->initWithSprite(sprite));
}

ProgressTimer::~ProgressTimer() {
    safeRelease(_sprite);
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!ENGINE_VERIFY(sprite, "a progress timer needs a sprite") || !Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    // Setting the same sprite again does nothing, so a size the sprite has changed since is not
    // picked up here.
    if (!sprite || sprite == _sprite)
        return;
    safeAssign(_sprite, sprite);
    setContentSize(sprite->getContentSize());
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    // exitPoint() needs its origin inside the unit square; outside it, distances could turn
    // negative.
    _midpoint = Vec2(std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f));
}

void ProgressTimer::setPercentage(float percentage) {
    _percentage = std::clamp(percentage, 0.0f, 100.0f);
}

Color4B ProgressTimer::vertexColor() const {
    const Color3B& own = _sprite->getDisplayedColor();
    // Integer arithmetic that rounds down: two opacities of 128 give 128 * 128 / 255 = 64.
    const int opacity = _sprite->getDisplayedOpacity() * _displayedOpacity / 255;
    Color4B color(static_cast<uint8_t>(own.r * _displayedColor.r / 255),
                  static_cast<uint8_t>(own.g * _displayedColor.g / 255),
                  static_cast<uint8_t>(own.b * _displayedColor.b / 255), static_cast<uint8_t>(opacity));
    Texture2D* texture = _sprite->getTexture();
    // Premultiplied textures need the colour scaled by the final opacity too: red 200 at opacity
    // 128 becomes 100.
    if (!texture || texture->hasPremultipliedAlpha()) {
        color.r = static_cast<uint8_t>(color.r * opacity / 255);
        color.g = static_cast<uint8_t>(color.g * opacity / 255);
        color.b = static_cast<uint8_t>(color.b * opacity / 255);
    }
    return color;
}

V3F_C4B_T2F ProgressTimer::vertexAt(float s, float t, const Color4B& color) const {
    const V3F_C4B_T2F_Quad& quad = _sprite->getQuad();
    V3F_C4B_T2F vertex;
    // Positions use only three corners, which is enough while the quad is an upright rectangle.
    vertex.vertices.x = quad.bl.vertices.x + (quad.br.vertices.x - quad.bl.vertices.x) * s;
    vertex.vertices.y = quad.bl.vertices.y + (quad.tl.vertices.y - quad.bl.vertices.y) * t;
    vertex.colors = color;
    // Bilinear, so that rotated and flipped frames map as the sprite maps them.
    vertex.texCoords = lerpTex(lerpTex(quad.bl.texCoords, quad.br.texCoords, s),
                               lerpTex(quad.tl.texCoords, quad.tr.texCoords, s), t);
    return vertex;
}

bool ProgressTimer::updateGeometry() {
    // Cleared first because updateBar() can return without writing anything, and a zero index
    // count is how that reaches draw().
    _vertexCount = 0;
    _indexCount = 0;
    if (!_sprite || !_sprite->getTexture() || _percentage <= 0)
        return false;
    // A finished sweep is the whole rectangle, so updateBar() builds it for both types with two
    // triangles.
    if (_type == Type::BAR || _percentage >= 100) {
        updateBar();
    } else {
        updateRadial();
    }
    return _indexCount > 0;
}

void ProgressTimer::updateBar() {
    const float alpha = _type == Type::BAR ? _percentage / 100.0f : 1.0f;
    const Vec2 rate = _type == Type::BAR ? _barChangeRate : Vec2(1, 1);
    // Each axis blends between full extent and the percentage. At 25% with rate (1, 0) and
    // midpoint (0, 0.5), extent is (0.25, 1), giving x from 0 to 0.25 and y from 0 to 1; with
    // midpoint x 0.5, x would run from 0.375 to 0.625.
    const Vec2 extent(1 - rate.x + alpha * rate.x, 1 - rate.y + alpha * rate.y);
    const float minX = std::clamp(_midpoint.x - extent.x * _midpoint.x, 0.0f, 1.0f);
    const float maxX = std::clamp(_midpoint.x + extent.x * (1 - _midpoint.x), 0.0f, 1.0f);
    const float minY = std::clamp(_midpoint.y - extent.y * _midpoint.y, 0.0f, 1.0f);
    const float maxY = std::clamp(_midpoint.y + extent.y * (1 - _midpoint.y), 0.0f, 1.0f);
    // Also catches change rates above 1, which can make the extent negative and swap the two ends.
    if (maxX <= minX || maxY <= minY)
        return;
    const Color4B color = vertexColor();
    _vertices[0] = vertexAt(minX, minY, color);
    _vertices[1] = vertexAt(maxX, minY, color);
    _vertices[2] = vertexAt(minX, maxY, color);
    _vertices[3] = vertexAt(maxX, maxY, color);
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    std::copy(indices, indices + 6, _indices);
    _vertexCount = 4;
    _indexCount = 6;
}

void ProgressTimer::updateRadial() {
    const float sweep = _percentage / 100.0f * kTwoPi;
    const Vec2 corners[4] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
    float cornerAngles[4];
    int order[4] = {0, 1, 2, 3};
    for (int i = 0; i < 4; ++i)
        cornerAngles[i] = sweepAngle(corners[i] - _midpoint);
    // The outline must run clockwise for the fan to be valid, so corners are taken by their angle
    // as seen from the midpoint.
    std::sort(order, order + 4, [&](int a, int b) { return cornerAngles[a] < cornerAngles[b]; });

    const Color4B color = vertexColor();
    Vec2 outline[6];
    int count = 0;
    outline[count++] = exitPoint(_midpoint, Vec2(0, 1));
    for (int i : order) {
        // A corner at angle 0 is either the start point or the midpoint itself, and would only add
        // an empty triangle.
        if (cornerAngles[i] > 0 && cornerAngles[i] < sweep)
            outline[count++] = corners[i];
    }
    // At 25% from the centre the outline is (0.5, 1), (1, 1), (1, 0.5): four vertices with the
    // midpoint and two triangles. The most possible is six outline points, so seven vertices and
    // 15 indices, within the arrays.
    outline[count++] = exitPoint(_midpoint, Vec2(std::sin(sweep), std::cos(sweep)));

    _vertices[0] = vertexAt(_midpoint.x, _midpoint.y, color);
    for (int i = 0; i < count; ++i)
        _vertices[i + 1] = vertexAt(outline[i].x, outline[i].y, color);
    _vertexCount = static_cast<uint32_t>(count + 1);
    for (int i = 0; i + 1 < count; ++i) {
        _indices[_indexCount++] = 0;
        _indices[_indexCount++] = static_cast<uint16_t>(i + 1);
        _indices[_indexCount++] = static_cast<uint16_t>(i + 2);
    }
}

void ProgressTimer::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) {
    (void)flags;
    // updateGeometry() must be tested before the program is read, since it returns false for a
    // null sprite.
    if (!renderer || !updateGeometry() || !_sprite->getGLProgram())
        return;
    Triangles triangles;
    triangles.verts = _vertices;
    triangles.indices = _indices;
    triangles.vertCount = _vertexCount;
    triangles.indexCount = _indexCount;
    _command.init(_globalZOrder, _sprite->getTexture(), _sprite->getGLProgram(), _sprite->getBlendFunc(),
                  triangles, transform);
    renderer->addCommand(&_command);
}

}  // namespace engine
