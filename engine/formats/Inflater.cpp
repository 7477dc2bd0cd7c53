/*
 * Inflates a zlib or gzip stream held in memory into a string, up to a byte limit set by the
 * caller. The output buffer grows by doubling while zlib fills it, and the loop's last result code
 * decides between success and an error text. On failure the output is left empty.
 */
#include "engine/formats/internal/Inflater.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace engine {

namespace {

// 15-bit window plus 32: zlib detects a zlib or a gzip header by itself.
constexpr int kAutoDetectWindowBits = 15 + 32;
constexpr size_t kFirstChunk = 16 * 1024;

}  // namespace

bool Inflater::inflate(const std::string& compressed, size_t maxBytes, std::string& out, std::string& error) {
    out.clear();
    if (compressed.size() > UINT_MAX) {
        error = "compressed data too large";
        return false;
    }
    z_stream stream{};
    if (inflateInit2(&stream, kAutoDetectWindowBits) != Z_OK) {
        error = "cannot start inflating";
        return false;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());

    // One byte beyond the limit shows an oversized stream without inflating all of it.
    const size_t capacityLimit = maxBytes < SIZE_MAX ? maxBytes + 1 : maxBytes;
    // The first guess is four times the input, at least 16 KiB and within the limit: 10,000 bytes
    // in start with 40,000 out.
    out.resize(std::min(capacityLimit, std::max(kFirstChunk, compressed.size() * 4)));
    size_t produced = 0;
    int result = Z_OK;
    while (true) {
        if (produced == out.size()) {
            if (out.size() >= capacityLimit)
                break;
            out.resize(std::min(capacityLimit, out.size() * 2));
        }
        // avail_out is a uInt, so a larger room is offered to zlib in pieces.
        size_t room = std::min<size_t>(out.size() - produced, UINT_MAX);
        stream.next_out = reinterpret_cast<Bytef*>(&out[produced]);
        stream.avail_out = static_cast<uInt>(room);
        result = ::inflate(&stream, Z_NO_FLUSH);
        produced += room - stream.avail_out;
        if (result == Z_STREAM_END)
            break;
        // Z_BUF_ERROR with no output space left just asks for a bigger buffer; with space left it
        // means that the input ran out.
        if (result == Z_OK || (result == Z_BUF_ERROR && stream.avail_out == 0))
            continue;
        break;
    }
    inflateEnd(&stream);

    // Tested before the result code, because a stream exactly one byte over the limit can still
    // reach Z_STREAM_END.
    if (produced > maxBytes) {
        error = "inflates to more than " + std::to_string(maxBytes) + " bytes";
    } else if (result == Z_STREAM_END) {
        out.resize(produced);
        return true;
    } else if (result == Z_BUF_ERROR) {
        error = "compressed data ends early";
    } else if (result == Z_MEM_ERROR) {
        error = "out of memory while inflating";
    } else {
        error = "damaged compressed data";
    }
    out.clear();
    return false;
}

}  // namespace engine
