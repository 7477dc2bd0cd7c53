/*
 * Owns a cairo surface and the context that draws on it, gives direct access to single pixels, and
 * blurs the picture in memory. Constructor, move operations and destructor keep one owner per
 * surface, with release() as the single place that frees it. blur() splits the pixels into four
 * channel planes, runs boxLine() over rows and columns, and writes the planes back through
 * setPixel(). Since it bypasses cairo's drawing calls, it flushes before the first read and marks
 * the surface dirty after the last write.
 */
#include "Canvas.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace assetgen {

Canvas::Canvas(int width, int height) : _width(width), _height(height) {
    _surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // cairo reports failure through a surface in an error state, not a null pointer, so the status
    // has to be asked for.
    if (cairo_surface_status(_surface) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
                                 " surface");
    }
    _cr = cairo_create(_surface);
}

Canvas::~Canvas() {
    release();
}

Canvas::Canvas(Canvas&& other) noexcept
    : _width(other._width), _height(other._height), _surface(other._surface), _cr(other._cr) {
    // Without these nulls both destructors would free the same surface. The moved-from object
    // keeps its size but can no longer be drawn on or read.
    other._surface = nullptr;
    other._cr = nullptr;
}

Canvas& Canvas::operator=(Canvas&& other) noexcept {
    // On self-assignment release() would destroy the very surface that is about to be taken over.
    if (this != &other) {
        release();
        _width = other._width;
        _height = other._height;
        _surface = std::exchange(other._surface, nullptr);
        _cr = std::exchange(other._cr, nullptr);
    }
    return *this;
}

void Canvas::release() {
    if (_cr) {
        cairo_destroy(_cr);
    }
    if (_surface) {
        cairo_surface_destroy(_surface);
    }
    _cr = nullptr;
    _surface = nullptr;
}

uint32_t Canvas::pixel(int x, int y) const {
    const unsigned char* data = cairo_image_surface_get_data(_surface);
    const int stride = cairo_image_surface_get_stride(_surface);
    // The stride counts bytes and may exceed 4 * width, so the row offset is added before the
    // cast; x then steps in whole pixels. Nothing checks the range: x and y must lie inside the
    // picture.
    return reinterpret_cast<const uint32_t*>(data + y * stride)[x];
}

void Canvas::setPixel(int x, int y, uint32_t argb) {
    unsigned char* data = cairo_image_surface_get_data(_surface);
    const int stride = cairo_image_surface_get_stride(_surface);
    reinterpret_cast<uint32_t*>(data + y * stride)[x] = argb;
}

namespace {

// One box pass of half-width r along a line of n samples; samples beyond the ends count as transparent.
void boxLine(const std::vector<double>& in, std::vector<double>& out, int n, int r) {
    // The sum starts as the window around sample 0, then slides: each step adds the sample
    // entering on the right and drops the one leaving on the left, so the cost doesn't grow with
    // r.
    double sum = 0;
    for (int i = -r; i <= r; ++i) {
        if (i >= 0 && i < n) {
            sum += in[i];
        }
    }
    // The divisor stays the full window even at the ends, which makes edges fade. With r = 1, {3,
    // 0, 0} becomes {1, 1, 0}.
    const double scale = 1.0 / (2 * r + 1);
    for (int i = 0; i < n; ++i) {
        out[i] = sum * scale;
        const int add = i + r + 1;
        const int drop = i - r;
        if (add < n) {
            sum += in[add];
        }
        if (drop >= 0) {
            sum -= in[drop];
        }
    }
}

}  // namespace

void Canvas::blur(int radius) {
    if (radius <= 0) {
        return;
    }
    flush();
    // Box passes of half-width r; three passes of r give a spread close to a gaussian of `radius`.
    const int r = std::max(1, radius / 2);
    // Planes hold doubles so that rounding happens once, after all passes. Plane c is the byte at
    // bit 8 * c, which puts alpha in plane 3.
    std::vector<std::vector<double>> channels(4, std::vector<double>(size_t(_width) * _height));
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            const uint32_t p = pixel(x, y);
            for (int c = 0; c < 4; ++c) {
                channels[c][size_t(y) * _width + x] = (p >> (8 * c)) & 0xFF;
            }
        }
    }
    const int longest = std::max(_width, _height);
    // Both buffers fit the longer side and serve rows and columns alike; boxLine() gets the real
    // length as n.
    std::vector<double> line(longest), result(longest);
    for (auto& ch : channels) {
        for (int pass = 0; pass < 3; ++pass) {
            for (int y = 0; y < _height; ++y) {
                std::copy_n(ch.begin() + size_t(y) * _width, _width, line.begin());
                boxLine(line, result, _width, r);
                std::copy_n(result.begin(), _width, ch.begin() + size_t(y) * _width);
            }
            for (int x = 0; x < _width; ++x) {
                for (int y = 0; y < _height; ++y) {
                    line[y] = ch[size_t(y) * _width + x];
                }
                boxLine(line, result, _height, r);
                for (int y = 0; y < _height; ++y) {
                    ch[size_t(y) * _width + x] = result[y];
                }
            }
        }
    }
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            uint32_t p = 0;
            const size_t i = size_t(y) * _width + x;
            // Alpha is rounded first because it caps the other channels below; adding 0.5 before
            // truncation rounds 99.6 to 100.
            const uint32_t alpha = uint32_t(std::clamp(channels[3][i] + 0.5, 0.0, 255.0));
            for (int c = 0; c < 4; ++c) {
                // Premultiplied colour may never exceed alpha.
                uint32_t v = uint32_t(std::clamp(channels[c][i] + 0.5, 0.0, 255.0));
                p |= std::min(v, alpha) << (8 * c);
            }
            setPixel(x, y, p);
        }
    }
    markDirty();
}

}  // namespace assetgen
