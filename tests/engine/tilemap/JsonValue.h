#pragma once
// A small JSON reader for what Tiled's JSON export holds: objects, arrays, strings, numbers, booleans
// and null.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tilemap_test {

class JsonValue {
public:
    enum class Kind { Null, Boolean, Number, String, Array, Object };

    // Null, with the reason in `error`, when `text` is not one JSON value.
    static JsonValue parse(const std::string& text, std::string& error);

    Kind kind() const { return _kind; }
    bool isNull() const { return _kind == Kind::Null; }
    bool boolean() const { return _boolean; }
    double number() const { return _number; }
    const std::string& string() const { return _string; }
    const std::vector<JsonValue>& array() const { return _array; }

    bool has(const std::string& key) const { return _object.count(key) != 0; }
    // The member, or a null value when there is none.
    const JsonValue& operator[](const std::string& key) const;
    // The member as a number, text or boolean, or `fallback` when it is missing.
    double number(const std::string& key, double fallback) const;
    std::string string(const std::string& key, const std::string& fallback) const;
    bool boolean(const std::string& key, bool fallback) const;

private:
    friend class JsonParser;

    Kind _kind = Kind::Null;
    bool _boolean = false;
    double _number = 0;
    std::string _string;
    std::vector<JsonValue> _array;
    std::map<std::string, JsonValue> _object;
};

}  // namespace tilemap_test
