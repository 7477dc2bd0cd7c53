#pragma once
// Base64 decoding (RFC 4648 alphabet) that skips whitespace, because TMX and property-list writers
// wrap and indent their encoded text.

#include <cstddef>
#include <string>

namespace engine {

class Base64 {
public:
    // Decodes `size` characters into bytes. Padding may be omitted. False (and `out` empty) on a
    // character outside the alphabet, padding before the end or a lone trailing character.
    static bool decode(const char* text, size_t size, std::string& out);
    static bool decode(const std::string& text, std::string& out) {
        return decode(text.data(), text.size(), out);
    }
};

}  // namespace engine
