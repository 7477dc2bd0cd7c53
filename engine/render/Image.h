#pragma once
// An RGBA8 picture in memory: PNG decoding (every colour type and depth, expanded to RGBA8 with alpha
// premultiplied) and PNG encoding.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Image {
public:
    // Reads a PNG file found through FileUtils; false and one "image: NAME: reason" error line otherwise.
    bool initWithImageFile(const std::string& filename);
    // Decodes like initWithImageData but hands the reason for a failure back instead of logging it,
    // so that it can run on any thread.
    bool decodeImageData(const uint8_t* data, size_t size, std::string& error);
    // Reads only the size of a PNG file (no pixels: getData() stays empty) from its header: for drawing-free
    // runs, and for textures that decode their pixels when first drawn.
    bool initWithImageFileSize(const std::string& filename);
    // Reads only the size, like initWithImageFileSize, handing the reason for a failure back.
    bool decodeImageSize(const uint8_t* data, size_t size, std::string& error);
    // Decodes a PNG held in memory; `name` only labels the error line.
    bool initWithImageData(const uint8_t* data, size_t size, const std::string& name = "<memory>");
    // Copies w×h RGBA8 pixels, rows top-down; `premultiplied` says what the colours already are.
    bool initWithRawData(const uint8_t* rgba, int w, int h, bool premultiplied);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    // Rows top-down, 4 bytes a pixel; empty before a successful init.
    const uint8_t* getData() const { return _pixels.data(); }
    size_t getDataLen() const { return _pixels.size(); }
    // Decoded PNGs are always premultiplied.
    bool hasPremultipliedAlpha() const { return _premultiplied; }
    // Moves the pixels out; the image keeps its size and flag but no data.
    std::vector<uint8_t> takeData() { return std::move(_pixels); }

    // Writes w×h RGBA8 pixels (rows top-down) as a PNG; without alpha the alpha bytes are dropped.
    // False and one error line when the file cannot be written.
    static bool savePng(const std::string& path, const uint8_t* rgba, int w, int h, bool withAlpha);
    bool saveToFile(const std::string& path, bool withAlpha = true) const;

    // Largest width or height accepted when decoding, in pixels.
    static constexpr int kMaxDimension = 16384;
    // Largest width x height accepted when decoding (64 MiB of RGBA8); refused before any pixel is stored.
    static constexpr int64_t kMaxPixels = int64_t{1} << 24;

private:
    bool initFromFile(const std::string& filename, bool sizeOnly);
    bool initFromData(const uint8_t* data, size_t size, const std::string& name, bool sizeOnly);
    bool decode(const uint8_t* data, size_t size, bool sizeOnly, std::string& error);

    std::vector<uint8_t> _pixels;
    int _width = 0;
    int _height = 0;
    bool _premultiplied = false;
};

}  // namespace engine
