/*
 * Converts a canvas of premultiplied 32-bit pixels to straight-alpha bytes and writes them through
 * libpng. The whole image is converted before the file is opened, and errors from opening or from
 * libpng leave as exceptions.
 */
#include "PngFile.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

namespace assetgen {

namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace

void writePng(const Canvas& canvas, const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const int w = canvas.width();
    const int h = canvas.height();
    // Must come before the first pixel() call, since cairo may hold drawing back until a surface
    // is flushed.
    canvas.flush();
    // The engine premultiplies on load, so the file carries straight alpha as PNG requires.
    std::vector<png_byte> rgba(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t p = canvas.pixel(x, y);
            const uint32_t a = p >> 24;
            png_byte* out = &rgba[(size_t(y) * w + x) * 4];
            for (int c = 0; c < 3; ++c) {
                const uint32_t v = (p >> (16 - 8 * c)) & 0xFF;
                // Undoes the premultiplication with rounding: v = 64 at a = 128 gives (16320 + 64)
                // / 128 = 128. Zero alpha would divide by zero, so its colour becomes 0.
                out[c] = a == 0 ? 0 : png_byte((v * 255 + a / 2) / a);
            }
            out[3] = png_byte(a);
        }
    }

    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        throw std::runtime_error("png: cannot open " + path + " for writing");
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    // Stays null if either allocation failed, so one check covers both.
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("png: out of memory writing " + path);
    }
    // libpng reports errors by jumping back here. The objects with destructors, rgba and file, are
    // created earlier, so the throw releases them.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("png: write error in " + path);
    }
    png_init_io(png, file.get());
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
        png_write_row(png, &rgba[size_t(y) * w * 4]);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
}

}  // namespace assetgen
