/*
 * Decodes base64 text into bytes, gathering six bits per character until four characters yield
 * three bytes. Whitespace is skipped wherever it stands, padding may be left out, and a failure
 * leaves the output empty rather than partly filled.
 */
#include "engine/formats/internal/Base64.h"

#include <cstdint>

namespace engine {

namespace {

// 0-63 for the alphabet, -1 for anything else.
int sextet(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

bool isSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

bool Base64::decode(const char* text, size_t size, std::string& out) {
    out.clear();
    // Upper bound on the result: 10 characters reserve 10 / 4 * 3 + 3 = 9 bytes and decode to at
    // most 7.
    out.reserve(size / 4 * 3 + 3);
    uint32_t group = 0;
    int filled = 0;
    int padding = 0;
    for (size_t i = 0; i < size; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (isSpace(c))
            continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        int value = sextet(c);
        // After the first '=' just whitespace and further '=' may follow, so two padded texts
        // joined together are refused.
        if (value < 0 || padding > 0) {
            out.clear();
            return false;
        }
        group = (group << 6) | static_cast<uint32_t>(value);
        if (++filled == 4) {
            out.push_back(static_cast<char>((group >> 16) & 0xFF));
            out.push_back(static_cast<char>((group >> 8) & 0xFF));
            out.push_back(static_cast<char>(group & 0xFF));
            group = 0;
            filled = 0;
        }
    }
    // A final group of 2 or 3 characters carries 1 or 2 bytes; padding, when written, completes it.
    bool paddingFits = padding == 0 || (filled > 1 && filled + padding == 4);
    // A lone last character carries 6 bits, too few for a byte.
    if (filled == 1 || !paddingFits) {
        out.clear();
        return false;
    }
    // Two characters hold 12 bits, the low 4 being filler: "QQ" gives 16 * 64 + 16 = 1040, and
    // 1040 >> 4 is 65, 'A'.
    if (filled == 2) {
        out.push_back(static_cast<char>((group >> 4) & 0xFF));
    } else if (filled == 3) {
        out.push_back(static_cast<char>((group >> 10) & 0xFF));
        out.push_back(static_cast<char>((group >> 2) & 0xFF));
    }
    return true;
}

}  // namespace engine
