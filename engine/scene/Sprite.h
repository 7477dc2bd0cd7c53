#pragma once
// A textured quad: a sprite frame (or a texture rectangle) drawn over the node's content size, tinted by
// the node's colour and opacity. Consecutive sprites sharing texture, program and blend function are
// drawn in one batch by the renderer.

#include <memory>
#include <string>

#include "engine/render/BlendFunc.h"
#include "engine/render/CustomCommand.h"
#include "engine/render/QuadCommand.h"
#include "engine/render/VertexTypes.h"
#include "engine/scene/Node.h"

namespace engine {

class GLProgram;
class GLProgramState;
class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    // --- creation (null and one logged error when the frame, file or texture is missing) ---
    // No texture: draws nothing until given a frame or texture.
    static Sprite* create();
    // An image through the texture cache.
    static Sprite* create(const std::string& file);
    // A frame from the sprite-frame cache.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // The whole texture.
    static Sprite* createWithTexture(Texture2D* texture);
    // A rectangle of the texture in points, origin top-left (y down).
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rectInPoints);
    ~Sprite() override;

    // A subclass may override init() to pick its picture through one of these initialisers: they
    // never call init() themselves.
    bool init() override;
    virtual bool initWithSpriteFrameName(const std::string& name);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rectInPoints);

    // --- what it shows ---
    // The frame's texture and geometry; the content size becomes the frame's original size. Null is ignored.
    void setSpriteFrame(SpriteFrame* frame);
    // From the sprite-frame cache; a missing name leaves the sprite as it is (the cache logs it).
    void setSpriteFrame(const std::string& name);
    // The frame last set, or null when the sprite shows a texture rectangle.
    SpriteFrame* getSpriteFrame() const { return _spriteFrame; }
    Texture2D* getTexture() const { return _texture; }
    // Keeps the rectangle (points, origin top-left); the default blend function follows the texture.
    // The sprite no longer shows a frame.
    void setTexture(Texture2D* texture);
    // Shows `rectInPoints` of the texture unrotated and untrimmed; the content size becomes its size.
    // A rectangle beyond the texture repeats it when the texture wraps with GL_REPEAT.
    void setTextureRect(const Rect& rectInPoints);
    // The same for a rectangle stored turned clockwise (`rotated`), centred in `untrimmedSize` (the
    // content size).
    void setTextureRect(const Rect& rectInPoints, bool rotated, const Size& untrimmedSize);
    // Points, in the texture (origin top-left).
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }
    // Where the trimmed quad's lower-left corner sits in the content area, points.
    const Vec2& getOffsetPosition() const { return _offsetPosition; }

    // --- appearance ---
    // Mirrors the picture (and the frame's trim offset) about the content's centre.
    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }
    // Default: premultiplied (ONE, ONE_MINUS_SRC_ALPHA) for premultiplied textures, straight alpha
    // otherwise; once set, a texture change keeps it.
    void setBlendFunc(const BlendFunc& blend);
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    // The program the quad is batched with (default: texture × vertex colour). Null restores the default.
    void setGLProgram(GLProgram* program);
    // A program with its own uniform values: the sprite then draws alone, applying the state.
    // Null returns to the batched default program.
    void setGLProgramState(GLProgramState* state);
    // Null in no-render mode until a program is set.
    GLProgram* getGLProgram() const { return _program; }
    GLProgramState* getGLProgramState() const { return _programState; }

    // Keeps the picture at its size, centred in the new area (with its trim offset).
    void setContentSize(const Size& size) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;

    // The quad as drawn: corners in node space, colours with opacity applied (premultiplied when the
    // texture is), texture coordinates after rotation and flips.
    const V3F_C4B_T2F_Quad& getQuad() const { return _quad; }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    Sprite() = default;

private:
    // The sprite's own set-up without a picture, shared by every initialiser; not virtual, so that a
    // subclass's init() may call any of them.
    bool initEmpty();
    void applyTexture(Texture2D* texture);
    void applyRect(const Rect& rectInPoints, bool rotated, const Size& untrimmedSize);
    void updateVertices();
    void updateTexCoords();
    void updateColor();
    void updateDefaultBlendFunc();
    void drawWithProgramState(const Mat4& projection);

    // The flags first: they fit in the room the node leaves at its end.
    bool _rectRotated = false;
    bool _flippedX = false;
    bool _flippedY = false;
    bool _blendFuncSet = false;
    Texture2D* _texture = nullptr;            // retained
    SpriteFrame* _spriteFrame = nullptr;      // retained
    GLProgram* _program = nullptr;            // retained; the default one once a context exists
    GLProgramState* _programState = nullptr;  // retained
    Rect _rect;                               // points, in the texture, origin top-left
    Vec2 _unflippedOffset;                    // the frame's trim offset, points
    Vec2 _offsetPosition;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    V3F_C4B_T2F_Quad _quad;
    QuadCommand _quadCommand;
    // Made with the first program state: most sprites never have one.
    std::unique_ptr<CustomCommand> _stateCommand;
};

}  // namespace engine
