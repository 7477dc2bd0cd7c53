#pragma once
// Shader helpers for sprites.

namespace engine {
class Sprite;
}

class ShaderFunction {
public:
    // Gives the sprite the grey-tone program built from "gray.vsh" and "gray.fsh"; nothing for a null
    // sprite or when the program does not build (logged by the engine, e.g. with no GL context).
    static void graySprite(engine::Sprite* sprite);
};
