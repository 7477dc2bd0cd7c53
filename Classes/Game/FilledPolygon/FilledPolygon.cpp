/*
 * Turns an outline into a triangle list with matching texture coordinates and queues it for
 * drawing. The coordinates depend on both the texture and the vertices, so either setter
 * recomputes them when it changes its half. draw only notes the renderer and queues the command;
 * onDraw runs through the command's callback and reads the arrays, texture, blend function and
 * program state as they are then. Colour and opacity travel separately, as one uniform on the
 * program state that is refreshed when the displayed values are updated.
 */
#include "Game/FilledPolygon/FilledPolygon.h"

#include <algorithm>
#include <cfloat>

#include "Game/FilledPolygon/Triangulate.h"
#include "engine/base/Log.h"
#include "engine/app/Director.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

using namespace engine;

FilledPolygon* FilledPolygon::create(Texture2D* texture, const std::vector<Vec2>& points,
                                     bool determineBounds) {
    auto* polygon = new FilledPolygon();
    if (polygon->initWithTexture(texture, points, determineBounds)) {
        polygon->autorelease();
        return polygon;
    }
    delete polygon;
    return nullptr;
}

FilledPolygon::~FilledPolygon() {
    safeRelease(_texture);
    safeRelease(_programState);
}

bool FilledPolygon::initWithTexture(Texture2D* texture, const std::vector<Vec2>& points,
                                    bool determineBounds) {
    Node::init();
    // No program without rendering; the geometry is kept all the same.
    if (GLProgram* program = GLProgramCache::getInstance()->getGLProgram(
            GLProgramCache::SHADER_NAME_POSITION_TEXTURE_U_COLOR)) {
        safeAssign(_programState, GLProgramState::create(program));
    }
    // The matrix argument is ignored because onDraw takes the model view from the command itself.
    // Capturing this is sound while the command is a member and goes away with the node.
    _customCommand.func = [this](const Mat4&) { onDraw(); };
    // Neighbouring polygons with the same texture and colour are drawn in one call.
    _customCommand.drawsThroughRenderer = true;
    // The texture comes first: with no coordinates yet, setTexture skips the calculation, and
    // setTexturePolygon then does it once with both inputs present.
    setTexture(texture);
    setTexturePolygon(points, determineBounds);
    updateColor();
    return true;
}

void FilledPolygon::setTexture(Texture2D* texture) {
    ENGINE_ASSERT(texture, "a filled polygon needs a texture");
    // Setting the same texture again leaves a blend function chosen through setBlendFunc in place,
    // whereas a different texture replaces it below.
    if (texture == _texture)
        return;
    safeAssign(_texture, texture);
    if (!_texture)
        return;

    // OpenGL ES 2 allows repeat wrapping only when both sides are powers of two. A 256 × 128
    // texture gets it; a 100 × 64 one keeps the parameters it already has.
    if (Texture2D::isPowerOfTwo(_texture->getPixelsWide()) &&
        Texture2D::isPowerOfTwo(_texture->getPixelsHigh())) {
        Texture2D::TexParams params;
        params.minFilter = GL_LINEAR;
        params.magFilter = GL_LINEAR;
        params.wrapS = GL_REPEAT;
        params.wrapT = GL_REPEAT;
        _texture->setTexParameters(params);
    }
    _blendFunc = _texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED
                                                   : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    if (!_texCoords.empty())
        calculateTextureCoordinates();
}

void FilledPolygon::setTexturePolygon(const std::vector<Vec2>& points, bool determineBounds) {
    _determineBounds = determineBounds;
    _boundsOrigin = Vec2::ZERO;

    std::vector<Vec2> triangles;
    // Process appends to its result, so it gets a fresh list; passing the old vertices would draw
    // the previous polygon as well.
    Triangulate::Process(points, triangles);
    _vertices = std::move(triangles);
    // Both arrays must have the same length, since they are indexed together here and handed to
    // the renderer with a single count. The entries keep their defaults if there is no usable
    // texture.
    _texCoords.assign(_vertices.size(), Tex2F{});

    // The bounds come from the triangulated vertices, not the input points. Corners from (10, 20)
    // to (50, 80) give origin (10, 20) and content size 40 × 60, and the vertex at (10, 20) moves
    // to (0, 0).
    if (_determineBounds && !_vertices.empty()) {
        // The upper corner starts at the origin, so an outline wholly below-left of it still spans to it.
        Vec2 lower(FLT_MAX, FLT_MAX);
        Vec2 upper(0, 0);
        for (const Vec2& p : _vertices) {
            lower.x = std::min(lower.x, p.x);
            lower.y = std::min(lower.y, p.y);
            upper.x = std::max(upper.x, p.x);
            upper.y = std::max(upper.y, p.y);
        }
        _boundsOrigin = lower;
        setContentSize(Size(upper.x - lower.x, upper.y - lower.y));
        for (Vec2& p : _vertices)
            p -= lower;
    }

    calculateTextureCoordinates();
}

void FilledPolygon::calculateTextureCoordinates() {
    if (!_texture || _texture->getPixelsWide() <= 0 || _texture->getPixelsHigh() <= 0)
        return;
    const float f = Director::getInstance()->getContentScaleFactor();
    const float width = static_cast<float>(_texture->getPixelsWide());
    const float height = static_cast<float>(_texture->getPixelsHigh());
    // Adding the origin back undoes the shift made for the bounds, so the pattern stays where it
    // was before the move. With a 64 × 64 texture and factor 2, the unshifted point (32, 16) gets
    // u = 32 / 64 × 2 = 1 and v = 1 − 16 / 64 × 2 = 0.5.
    const Vec2 origin = _determineBounds ? _boundsOrigin : Vec2::ZERO;
    for (size_t i = 0; i < _vertices.size(); ++i) {
        _texCoords[i].u = (_vertices[i].x + origin.x) / width * f;
        _texCoords[i].v = 1.0f - (_vertices[i].y + origin.y) / height * f;
    }
}

void FilledPolygon::updateDisplayedColor(const Color3B& parentColor) {
    // The base call goes first because updateColor reads the displayed colour that it brings up to
    // date; the opacity override follows the same order.
    Node::updateDisplayedColor(parentColor);
    updateColor();
}

void FilledPolygon::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void FilledPolygon::updateColor() {
    if (!_programState)
        return;
    const Color3B& color = getDisplayedColor();
    // Channels go from bytes to the range 0 to 1, so 255 becomes 1 and 51 becomes 0.2.
    _programState->setUniformVec4(
        GLProgram::UNIFORM_NAME_COLOR,
        Color4F(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, getDisplayedOpacity() / 255.0f));
}

void FilledPolygon::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) {
    if (!renderer || !_programState || _vertices.size() <= 1)
        return;
    // Kept because the command's callback receives only a matrix, and onDraw needs the renderer to
    // submit the triangles.
    _renderer = renderer;
    _customCommand.init(getGlobalZOrder(), transform, flags);
    renderer->addCommand(&_customCommand);
}

void FilledPolygon::onDraw() {
    if (_renderer)
        _renderer->drawTriangles(_programState, _texture, _blendFunc, _customCommand.getModelView(),
                                 _vertices.data(), _texCoords.data(), _vertices.size());
}
