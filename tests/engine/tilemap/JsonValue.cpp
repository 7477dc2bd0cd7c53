/*
 * Turns JSON text into a tree of JsonValue nodes and looks members up in it. JsonValue::parse runs
 * one JsonParser over the text; its value method chooses the kind from the first character,
 * recurses for members and elements, and writes straight into the node it was given. The reading
 * methods share one cursor, _at, which moves forward only. They return false on failure and
 * reading stops there, so the first reason and the place reach parse. The lookups give a null
 * value or a fallback for a missing member.
 */
#include "JsonValue.h"

#include <cstdlib>

namespace tilemap_test {

namespace {

// Shared result for missing members. operator[] can return a reference to it because it outlives
// the call, and it has no members itself, so a chain of lookups on a missing name ends here too.
const JsonValue kNull;

// The lead byte marks the length and each later byte carries six bits. For U+00E9, 0xE9 >> 6 is 3,
// giving 0xC3, and 0xE9 & 0x3F is 0x29, giving 0xA9.
void appendUtf8(uint32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

// Kept outside the unnamed namespace because JsonValue's friend declaration names
// tilemap_test::JsonParser; a class inside it would be a different one, without access to the
// private fields.
class JsonParser {
public:
    explicit JsonParser(const std::string& text) : _text(text) {}

    bool document(JsonValue& out) {
        if (!value(out, 0))
            return false;
        skipSpace();
        return _at == _text.size() || fail("text after the value");
    }
    // The byte is where reading stopped, which can be just past the character at fault: {"a" 1}
    // gives "missing ':' at byte 6", though the 1 is at 5.
    std::string error() const { return _error + " at byte " + std::to_string(_at); }

private:
    // Bounds the recursion in value, which a long run of [ could otherwise drive until the call
    // stack is used up. The outermost value has depth 0, so 257 levels are read and the next
    // fails.
    static constexpr int kMaxDepth = 256;

    // Keeps the first reason, the most exact one: a bad escape inside a member name is not
    // replaced by the "bad member name" that value reports after it.
    bool fail(const std::string& reason) {
        if (_error.empty())
            _error = reason;
        return false;
    }
    void skipSpace() {
        while (_at < _text.size() &&
               (_text[_at] == ' ' || _text[_at] == '\n' || _text[_at] == '\r' || _text[_at] == '\t'))
            ++_at;
    }
    bool literal(const char* word) {
        const std::string w(word);
        // compare stops at the end of the text, so a cut-off word such as "tru" simply differs.
        if (_text.compare(_at, w.size(), w) != 0)
            return fail("unknown word");
        _at += w.size();
        return true;
    }
    bool hex4(uint32_t& code) {
        // Tested once for all four digits, so the loop can read without checking the end again.
        if (_at + 4 > _text.size())
            return fail("short \\u escape");
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = _text[_at++];
            code <<= 4;
            if (c >= '0' && c <= '9')
                code |= static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                code |= static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                code |= static_cast<uint32_t>(c - 'A' + 10);
            else
                return fail("bad \\u escape");
        }
        return true;
    }
    // Needs the cursor on the opening quote and leaves it after the closing one. Bytes outside
    // escapes are copied unchanged, so UTF-8 passes through.
    bool string(std::string& out) {
        ++_at;  // the opening quote
        while (_at < _text.size() && _text[_at] != '"') {
            char c = _text[_at++];
            if (c != '\\') {
                out += c;
                continue;
            }
            if (_at == _text.size())
                return fail("unfinished escape");
            c = _text[_at++];
            switch (c) {
                case '"': case '\\': case '/': out += c; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    uint32_t code = 0;
                    if (!hex4(code))
                        return false;
                    if (code >= 0xD800 && code < 0xDC00 && _text.compare(_at, 2, "\\u") == 0) {
                        _at += 2;
                        uint32_t low = 0;
                        if (!hex4(low))
                            return false;
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    }
                    appendUtf8(code, out);
                    break;
                }
                default: return fail("bad escape");
            }
        }
        if (_at == _text.size())
            return fail("unfinished string");
        ++_at;
        return true;
    }
    bool value(JsonValue& out, int depth) {
        if (depth > kMaxDepth)
            return fail("nested too deeply");
        skipSpace();
        if (_at == _text.size())
            return fail("missing value");
        const char c = _text[_at];
        if (c == '{') {
            out._kind = JsonValue::Kind::Object;
            ++_at;
            skipSpace();
            // The empty object is handled before the loop, which insists on a member name. For the
            // same reason {"a":1,} fails after its comma.
            if (_at < _text.size() && _text[_at] == '}') {
                ++_at;
                return true;
            }
            while (true) {
                skipSpace();
                std::string key;
                if (_at == _text.size() || _text[_at] != '"' || !string(key))
                    return fail("bad member name");
                skipSpace();
                if (_at == _text.size() || _text[_at++] != ':')
                    return fail("missing ':'");
                if (!value(out._object[key], depth + 1))
                    return false;
                skipSpace();
                if (_at < _text.size() && _text[_at] == ',') {
                    ++_at;
                    continue;
                }
                if (_at < _text.size() && _text[_at] == '}') {
                    ++_at;
                    return true;
                }
                return fail("missing ',' or '}'");
            }
        }
        if (c == '[') {
            out._kind = JsonValue::Kind::Array;
            ++_at;
            skipSpace();
            if (_at < _text.size() && _text[_at] == ']') {
                ++_at;
                return true;
            }
            while (true) {
                // The element is added first and filled in place. The reference stays valid during
                // the call, because nested elements go into its own _array and not into this one.
                out._array.emplace_back();
                if (!value(out._array.back(), depth + 1))
                    return false;
                skipSpace();
                if (_at < _text.size() && _text[_at] == ',') {
                    ++_at;
                    continue;
                }
                if (_at < _text.size() && _text[_at] == ']') {
                    ++_at;
                    return true;
                }
                return fail("missing ',' or ']'");
            }
        }
        if (c == '"') {
            out._kind = JsonValue::Kind::String;
            return string(out._string);
        }
        if (c == 't' || c == 'f') {
            out._kind = JsonValue::Kind::Boolean;
            out._boolean = c == 't';
            return literal(c == 't' ? "true" : "false");
        }
        // The kind is not set here, since a new node already starts as Null.
        if (c == 'n')
            return literal("null");
        // strtod needs text that ends in a null character, which c_str provides, and reports
        // through end how far it read. Whatever no branch above took lands here, so the ] in [1,]
        // converts nothing and becomes "bad value".
        const char* begin = _text.c_str() + _at;
        char* end = nullptr;
        out._number = std::strtod(begin, &end);
        if (end == begin)
            return fail("bad value");
        out._kind = JsonValue::Kind::Number;
        _at += static_cast<size_t>(end - begin);
        return true;
    }

    const std::string& _text;
    size_t _at = 0;
    std::string _error;
};

JsonValue JsonValue::parse(const std::string& text, std::string& error) {
    JsonValue value;
    JsonParser parser(text);
    if (!parser.document(value)) {
        error = parser.error();
        // A new value, so that a half-filled tree does not get out. The text "null" gives a Null
        // as well; error, written on failure only, tells the two apart if it was empty before the
        // call.
        return JsonValue();
    }
    return value;
}

const JsonValue& JsonValue::operator[](const std::string& key) const {
    // find does not add a missing key, as the map's own operator[] would, and it works on a const
    // object.
    auto it = _object.find(key);
    return it == _object.end() ? kNull : it->second;
}

double JsonValue::number(const std::string& key, double fallback) const {
    // The fallback covers a missing member, not one of another kind: for {"w":"3"}, number("w", 5)
    // gives 0, the unset _number. The two lookups below follow the same rule.
    return has(key) ? (*this)[key].number() : fallback;
}

std::string JsonValue::string(const std::string& key, const std::string& fallback) const {
    return has(key) ? (*this)[key].string() : fallback;
}

bool JsonValue::boolean(const std::string& key, bool fallback) const {
    return has(key) ? (*this)[key].boolean() : fallback;
}

}  // namespace tilemap_test
