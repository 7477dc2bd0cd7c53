/*
 * Decodes PNG data into RGBA8 pixels with premultiplied alpha, copies raw pixels as given, and
 * writes pixels out as PNG. The decoding entry points all end in decode(), which works on local
 * buffers and changes the members only after success, so a failed call keeps the earlier picture.
 * The file and named-data entry points log a failure, while decodeImageData and decodeImageSize
 * hand the text back. libpng errors pass through onPngError or onPngWriteError, which save the
 * message in the io struct and jump back to the setjmp in decodePng or encodePng.
 */
#include "engine/render/Image.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"

namespace engine {

namespace {

// libpng reports errors by longjmp: everything with a destructor lives outside the setjmp frame.
struct PngIo {
    // Borrowed from the caller and must outlive the decode.
    const uint8_t* data = nullptr;
    size_t size = 0;
    // Never exceeds size, so the subtraction in readFromMemory cannot wrap around.
    size_t offset = 0;
    char message[256] = {0};
};

// libpng requires an error handler not to return, hence the jump. The text is copied first, cut to
// 255 characters if longer, because the message may not outlast the jump.
void onPngError(png_structp png, png_const_charp message) {
    auto* io = static_cast<PngIo*>(png_get_error_ptr(png));
    snprintf(io->message, sizeof io->message, "%s", message);
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* io = static_cast<PngIo*>(png_get_io_ptr(png));
    // png_error does not return, so the copy below runs only when enough bytes remain.
    if (length > io->size - io->offset)
        png_error(png, "truncated data");
    memcpy(out, io->data + io->offset, length);
    io->offset += length;
}

// Decodes into `pixels` (RGBA8, rows top-down) and its size; on failure io.message says why.
// With `headerOnly` the pixels are left undecoded: only the size and layout are read and checked.
bool decodePng(PngIo& io, std::vector<uint8_t>& pixels, std::vector<png_bytep>& rows, int& width,
               int& height, bool headerOnly) {
    // The signature is checked without moving io.offset, so libpng reads these 8 bytes again
    // itself. Empty input ends here too.
    if (io.size < 8 || png_sig_cmp(io.data, 0, 8) != 0) {
        snprintf(io.message, sizeof io.message, "not a PNG file");
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &io, onPngError, onPngWarning);
    if (!png) {
        snprintf(io.message, sizeof io.message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // When info is null, setjmp is not reached and the block runs directly with an empty message,
    // hence the out of memory text. Otherwise setjmp returns 0 at first, and a later png_error
    // lands here with the message filled in.
    if (!info || setjmp(png_jmpbuf(png))) {
        if (!io.message[0])
            snprintf(io.message, sizeof io.message, "out of memory");
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    // Set before png_read_info so that a larger width or height is refused while the header is
    // read.
    png_set_user_limits(png, Image::kMaxDimension, Image::kMaxDimension);
    // Ancillary chunks a texture does not use are skipped unread: libpng only warns about a chunk
    // longer than its limit and would allocate what it claims (1.7 GB for one damaged sCAL) before
    // finding the file short.
    static const png_byte kSkippedChunks[] =
        "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0sBIT\0sCAL\0sPLT\0sRGB\0tEXt\0tIME\0zTXt";
    // Each entry takes 5 bytes, a four-letter name and a zero, and the literal's own terminator
    // ends the last one, so the size divided by 5 is the number of chunks: 85 / 5 = 17.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks, sizeof kSkippedChunks / 5);
    png_set_read_fn(png, &io, readFromMemory);
    png_read_info(png, info);

    png_uint_32 w = png_get_image_width(png, info);
    png_uint_32 h = png_get_image_height(png, info);
    int colorType = png_get_color_type(png, info);
    int bitDepth = png_get_bit_depth(png, info);
    bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;

    // The steps from here to the filler turn every colour type into 8-bit RGBA. A 2-bit grey
    // picture without tRNS is widened to 8 bits, spread to three channels and given an alpha of
    // 255. A palette picture with tRNS takes its alpha from there and needs no filler.
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (hasTrns)
        png_set_tRNS_to_alpha(png);
    if (bitDepth == 16)
        png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !hasTrns)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Applies the transformations above to the info struct, so the row size checked next is that
    // of the output: 400 bytes for a width of 100.
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4)
        png_error(png, "unsupported pixel layout");
    // Multiplied in 64 bits to avoid overflow, and checked before the early return, so reading
    // only the size refuses the same areas as a full decode and nothing is allocated for them.
    if (static_cast<int64_t>(w) * h > Image::kMaxPixels)
        png_error(png, "picture larger than the accepted area");
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    // The compressed pixels have not been read yet, so a file damaged or cut short there still
    // succeeds in this mode.
    if (headerOnly) {
        png_destroy_read_struct(&png, &info, nullptr);
        return true;
    }

    pixels.resize(static_cast<size_t>(w) * h * 4);
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y)
        rows[y] = pixels.data() + static_cast<size_t>(y) * w * 4;
    png_read_image(png, rows.data());
    // Reads on to the end of the file, so one missing its closing chunk fails even though its
    // pixels were decoded.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

void premultiply(std::vector<uint8_t>& pixels) {
    // Scales each colour by alpha / 255, rounded to nearest: 200 at alpha 128 gives (25600 + 127)
    // / 255 = 100. Alpha 0 turns the colour to black, and alpha 255 would change nothing, so it is
    // skipped. An empty buffer, as after a size-only decode, passes straight through.
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        unsigned a = pixels[i + 3];
        if (a == 255)
            continue;
        for (size_t c = 0; c < 3; ++c)
            pixels[i + c] = static_cast<uint8_t>((pixels[i + c] * a + 127) / 255);
    }
}

struct PngWriteIo {
    FILE* file = nullptr;
    char message[256] = {0};
};

void onPngWriteError(png_structp png, png_const_charp message) {
    auto* io = static_cast<PngWriteIo*>(png_get_error_ptr(png));
    snprintf(io->message, sizeof io->message, "%s", message);
    png_longjmp(png, 1);
}

// Writes to io.file, which the caller opens and closes. `rows` must already hold h entries; it
// belongs to the caller so that a jump out of libpng skips no destructor.
bool encodePng(PngWriteIo& io, const uint8_t* rgba, int w, int h, bool withAlpha,
               std::vector<png_bytep>& rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &io, onPngWriteError, onPngWarning);
    if (!png) {
        snprintf(io.message, sizeof io.message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        if (!io.message[0])
            snprintf(io.message, sizeof io.message, "out of memory");
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, io.file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
                 withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The input always has 4 bytes a pixel; for RGB output libpng drops the fourth.
    if (!withAlpha)
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < h; ++y)
        rows[static_cast<size_t>(y)] = const_cast<png_bytep>(rgba + static_cast<size_t>(y) * w * 4);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool Image::initWithImageFile(const std::string& filename) {
    return initFromFile(filename, false);
}

bool Image::initWithImageFileSize(const std::string& filename) {
    return initFromFile(filename, true);
}

bool Image::initFromFile(const std::string& filename, bool sizeOnly) {
    std::string data;
    if (!FileUtils::getInstance()->getContents(filename, data)) {
        ENGINE_LOG_ERROR("image: %s: cannot read the file", filename.c_str());
        return false;
    }
    return initFromData(reinterpret_cast<const uint8_t*>(data.data()), data.size(), filename, sizeOnly);
}

bool Image::initWithImageData(const uint8_t* data, size_t size, const std::string& name) {
    return initFromData(data, size, name, false);
}

bool Image::decodeImageData(const uint8_t* data, size_t size, std::string& error) {
    return decode(data, size, false, error);
}

bool Image::decodeImageSize(const uint8_t* data, size_t size, std::string& error) {
    return decode(data, size, true, error);
}

bool Image::initFromData(const uint8_t* data, size_t size, const std::string& name, bool sizeOnly) {
    std::string error;
    if (!decode(data, size, sizeOnly, error)) {
        ENGINE_LOG_ERROR("image: %s: %s", name.c_str(), error.c_str());
        return false;
    }
    return true;
}

bool Image::decode(const uint8_t* data, size_t size, bool sizeOnly, std::string& error) {
    PngIo io;
    io.data = data;
    // Null data becomes size 0, which decodePng reports as not being a PNG file.
    io.size = data ? size : 0;
    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
    int w = 0;
    int h = 0;
    if (!decodePng(io, pixels, rows, w, h, sizeOnly)) {
        error = io.message;
        return false;
    }
    premultiply(pixels);
    // For a size-only decode this is an empty buffer, so pixels from an earlier load are dropped
    // while the new size is set.
    _pixels = std::move(pixels);
    _width = w;
    _height = h;
    _premultiplied = true;
    return true;
}

bool Image::initWithRawData(const uint8_t* rgba, int w, int h, bool premultiplied) {
    ENGINE_ASSERT(rgba && w > 0 && h > 0, "raw image data needs pixels and a positive size");
    if (!rgba || w <= 0 || h <= 0)
        return false;
    // Copies w * h * 4 bytes, so the caller keeps its buffer; alpha is not multiplied in, only
    // recorded as the caller states it.
    _pixels.assign(rgba, rgba + static_cast<size_t>(w) * h * 4);
    _width = w;
    _height = h;
    _premultiplied = premultiplied;
    return true;
}

bool Image::savePng(const std::string& path, const uint8_t* rgba, int w, int h, bool withAlpha) {
    ENGINE_ASSERT(rgba && w > 0 && h > 0, "savePng needs pixels and a positive size");
    if (!rgba || w <= 0 || h <= 0)
        return false;
    PngWriteIo io;
    io.file = fopen(path.c_str(), "wb");
    if (!io.file) {
        ENGINE_LOG_ERROR("image: %s: cannot write: %s", path.c_str(), strerror(errno));
        return false;
    }
    std::vector<png_bytep> rows(static_cast<size_t>(h));
    bool encoded = encodePng(io, rgba, w, h, withAlpha, rows);
    // Closed whether or not encoding worked. Buffered bytes may be written only now, so a full
    // disk can first show up here, and a failed close counts as a failed save.
    bool closed = fclose(io.file) == 0;
    if (!encoded || !closed) {
        ENGINE_LOG_ERROR("image: %s: cannot write: %s", path.c_str(), encoded ? strerror(errno) : io.message);
        // Leaves no partial picture behind. Opening with "wb" already emptied any earlier file at
        // this path, so that one is gone as well.
        remove(path.c_str());
        return false;
    }
    return true;
}

bool Image::saveToFile(const std::string& path, bool withAlpha) const {
    return savePng(path, _pixels.data(), _width, _height, withAlpha);
}

}  // namespace engine
