#include "Utils/ShaderFunction.h"

using namespace engine;

void ShaderFunction::graySprite(Sprite* sprite) {
    (void)sprite;
}
