/*
 * Finds a PNG's pixel size from its first 24 bytes without decoding the picture, and returns false
 * for anything that is not a PNG of acceptable size.
 */
#include "engine/formats/internal/TMXImageSize.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/core/FileUtils.h"
#include "engine/formats/internal/TMXLimits.h"

namespace engine {

namespace {

// Signature, then the IHDR chunk's length and type, then its big-endian width and height.
constexpr size_t kHeaderBytes = 24;
constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Widened before the shift, since a byte promotes to int and a top byte of 0x80 or more would
// overflow it. Bytes 0, 0, 1, 0 give 256.
uint32_t bigEndian32(const unsigned char* bytes) {
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | static_cast<uint32_t>(bytes[3]);
}

}  // namespace

// `size` is written only on success.
bool readTMXImageSize(const std::string& path, Size& size) {
    const std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty())
        return false;
    // Through the file layer, which also reads from a resource archive.
    std::string data;
    if (!FileUtils::getInstance()->getContents(full, data) || data.size() < kHeaderBytes)
        return false;
    const auto* header = reinterpret_cast<const unsigned char*>(data.data());
    // The chunk type sits at byte 12, after the 8-byte signature and the 4-byte length.
    if (std::memcmp(header, kSignature, sizeof kSignature) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0) {
        return false;
    }
    const uint32_t width = bigEndian32(header + 16);
    const uint32_t height = bigEndian32(header + 20);
    const auto limit = static_cast<uint32_t>(kTMXMaxImageSide);
    if (width == 0 || height == 0 || width > limit || height > limit)
        return false;
    size = Size(static_cast<float>(width), static_cast<float>(height));
    return true;
}

}  // namespace engine
