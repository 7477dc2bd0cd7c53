/*
 * Turns the text of a tile layer into one 32-bit gid per cell, from either comma-separated
 * decimals or base64 with optional inflation. The two decoders are independent and keep no state
 * between calls. Each empties `gids` first and succeeds only when exactly `cells` values result.
 * After a failure the csv path may leave the gids read so far in the vector, while the base64 path
 * leaves it empty.
 */
#include "engine/formats/internal/TMXTileDataDecoder.h"

#include <cerrno>
#include <cstdlib>

#include "engine/formats/internal/Base64.h"
#include "engine/formats/internal/Inflater.h"

namespace engine {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

bool TMXTileDataDecoder::decodeCsv(const std::string& text, size_t cells, std::vector<uint32_t>& gids,
                                   std::string& error) {
    gids.clear();
    gids.reserve(cells);
    const char* p = text.c_str();
    const char* end = p + text.size();
    while (p < end) {
        while (p < end && isSpace(*p))
            ++p;
        if (p == end)
            break;
        // Checked before strtoull, which would itself accept a sign and turn "-1" into a huge
        // unsigned value.
        if (*p < '0' || *p > '9') {
            error = "csv data holds '" + std::string(1, *p) + "' where a gid belongs";
            return false;
        }
        char* numberEnd = nullptr;
        // strtoull sets errno on overflow but never clears it, so an old ERANGE would reject a
        // good number.
        errno = 0;
        unsigned long long gid = strtoull(p, &numberEnd, 10);
        if (errno == ERANGE || gid > UINT32_MAX) {
            error = "csv gid beyond 32 bits";
            return false;
        }
        // Tested before the push, so overlong text stops here and the vector never grows past
        // `cells`.
        if (gids.size() == cells) {
            error = "csv data has more than " + std::to_string(cells) + " gids";
            return false;
        }
        gids.push_back(static_cast<uint32_t>(gid));
        p = numberEnd;
        while (p < end && isSpace(*p))
            ++p;
        if (p < end) {
            if (*p != ',') {
                error = "csv data holds '" + std::string(1, *p) + "' where a comma belongs";
                return false;
            }
            ++p;
        }
    }
    if (gids.size() != cells) {
        error = "csv data has " + std::to_string(gids.size()) + " gids, expected " + std::to_string(cells);
        return false;
    }
    return true;
}

bool TMXTileDataDecoder::decodeBase64(const std::string& text, const std::string& compression, size_t cells,
                                      std::vector<uint32_t>& gids, std::string& error) {
    gids.clear();
    if (!compression.empty() && compression != "zlib" && compression != "gzip") {
        error = compression == "zstd" ? "unsupported compression zstd (save with zlib, gzip or csv)"
                                      : "unknown compression '" + compression + "'";
        return false;
    }
    std::string bytes;
    if (!Base64::decode(text, bytes)) {
        error = "tile data is not valid base64";
        return false;
    }
    const size_t expected = cells * 4;
    if (!compression.empty()) {
        std::string inflated;
        std::string inflateError;
        // Passing the expected size as the limit makes an oversized stream fail here; a short one
        // is caught by the length check below.
        if (!Inflater::inflate(bytes, expected, inflated, inflateError)) {
            error = compression + " tile data: " + inflateError;
            return false;
        }
        bytes.swap(inflated);
    }
    if (bytes.size() != expected) {
        error =
            "tile data has " + std::to_string(bytes.size()) + " bytes, expected " + std::to_string(expected);
        return false;
    }
    gids.resize(cells);
    for (size_t i = 0; i < cells; ++i) {
        // Read as unsigned char because a signed char of 0x80 or more would sign-extend and
        // overwrite the higher bytes. Bytes 01 00 00 80 give 0x80000001 on any host byte order.
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + i * 4);
        gids[i] = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                  (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
    }
    return true;
}

}  // namespace engine
