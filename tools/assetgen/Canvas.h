// Canvas: one premultiplied ARGB32 cairo image surface with its drawing context.
#pragma once

#include <cairo.h>

#include <cstdint>

namespace assetgen {

class Canvas {
public:
    // A transparent width x height picture, in pixels.
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;

    int width() const { return _width; }
    int height() const { return _height; }
    cairo_t* cr() const { return _cr; }
    cairo_surface_t* surface() const { return _surface; }

    // Raw premultiplied pixels (0xAARRGGBB); call flush() before reading, markDirty() after writing.
    uint32_t pixel(int x, int y) const;
    void setPixel(int x, int y, uint32_t argb);
    void flush() const { cairo_surface_flush(_surface); }
    void markDirty() const { cairo_surface_mark_dirty(_surface); }

    // Approximates a gaussian of the given radius (pixels) with three box passes over every channel.
    void blur(int radius);

private:
    void release();

    int _width = 0;
    int _height = 0;
    cairo_surface_t* _surface = nullptr;
    cairo_t* _cr = nullptr;
};

}  // namespace assetgen
