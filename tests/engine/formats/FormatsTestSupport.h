/*
 * Turns bytes into a zlib or gzip stream and into base64 text, the two layers an embedded particle
 * image is wrapped in, so a test can nest the calls. The PrintTo overloads sit in namespace engine
 * because gtest finds them through the namespace of the argument's type.
 */
#pragma once
// Shared by the format reader tests: the log capture, readable printing of geometry, and encoders
// that build test input.

#include <zlib.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "engine/base/Rect.h"
#include "support/LogCapture.h"

namespace engine {

inline void PrintTo(const Vec2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Size& s, std::ostream* os) {
    *os << s.width << " x " << s.height;
}
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.origin.x << ", " << r.origin.y << ") " << r.size.width << " x " << r.size.height;
}

}  // namespace engine

namespace formats_test {

// Standard padded base64.
inline std::string base64Encode(const std::string& bytes) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Three bytes form 24 bits, read as four 6-bit indexes. "Ma" lacks the third byte and gives
    // 19, 22, 4 and a pad: "TWE=".
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t group = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (i + 1 < bytes.size()) {
            // Without the unsigned char cast, a byte above 0x7F would sign-extend where char is
            // signed and overwrite the first byte's bits.
            group |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        }
        if (i + 2 < bytes.size()) {
            group |= static_cast<unsigned char>(bytes[i + 2]);
        }
        out += alphabet[(group >> 18) & 63];
        out += alphabet[(group >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(group >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[group & 63] : '=';
    }
    return out;
}

// A complete gzip (or, with gzip false, zlib) stream of `bytes`; empty if zlib fails.
inline std::string compressed(const std::string& bytes, bool gzip) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip wrapper.
    if (deflateInit2(&stream, 9, Z_DEFLATED, gzip ? 15 + 16 : 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return "";
    }
    // Room for the worst case, so a single deflate call can finish the stream.
    std::string out(deflateBound(&stream, bytes.size()) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    const bool finished = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return finished ? out : "";
}

}  // namespace formats_test
