#include "Utils/ShaderFunction.h"

#include "engine/base/Log.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLProgram.h"
#include "engine/scene/Sprite.h"

using namespace engine;

void ShaderFunction::graySprite(Sprite* sprite) {
    if (!sprite)
        return;
    if (!GLContext::isAnyContextCurrent()) {
        ENGINE_LOG_ERROR("shader: gray.vsh + gray.fsh: no GL context to build the program in");
        return;
    }
    // The engine binds position, colour and texture coordinate to 0, 1, 2 before it links.
    GLProgram* program = GLProgram::createWithFilenames("gray.vsh", "gray.fsh");
    if (program)
        sprite->setGLProgram(program);
}
