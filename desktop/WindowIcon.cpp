/*
 * Decodes the embedded PNG, undoes its premultiplied alpha and hands the result to SDL as the
 * window's icon.
 */
#include "WindowIcon.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/render/Image.h"

namespace wexolo {

// Generated from wexolo.png at configure time.
extern const unsigned char kWindowIconPng[];
extern const size_t kWindowIconPngSize;

bool setWindowIcon(SDL_Window* window) {
    engine::Image image;
    if (!window || !image.initWithImageData(kWindowIconPng, kWindowIconPngSize, "window icon")) {
        std::fprintf(stderr, "wexolo: the window icon cannot be decoded\n");
        return false;
    }
    // The decoder premultiplies; SDL wants plain colours, or the icon's soft edges would darken.
    std::vector<uint8_t> pixels(image.getData(), image.getData() + image.getDataLen());
    // Divides each colour by alpha, rounding to nearest: 64 at alpha 128 gives (64 * 255 + 64) /
    // 128 = 128. Alpha 0 is left out because it would divide by zero, 255 because nothing changes;
    // the cap keeps the result within a byte.
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const unsigned alpha = pixels[i + 3];
        for (size_t c = 0; c < 3 && alpha > 0 && alpha < 255; ++c)
            pixels[i + c] = static_cast<uint8_t>(std::min(255u, (pixels[i + c] * 255u + alpha / 2) / alpha));
    }
    // The surface borrows the pixels without copying them, so the vector must outlive it. A row is
    // width * 4 bytes, with no padding.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.data(), image.getWidth(), image.getHeight(), 32, image.getWidth() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        std::fprintf(stderr, "wexolo: the window icon cannot be set: %s\n", SDL_GetError());
        return false;
    }
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
    return true;
}

}  // namespace wexolo
