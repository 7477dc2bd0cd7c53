#pragma once
// A variant of none, int, float, double, bool, string, vector and map, converting as a variant does:
// text reads as its leading number (0 when it has none), a boolean as 1 or 0, numbers print as text.

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;

class Value {
public:
    enum class Type { NONE, INTEGER, FLOAT, DOUBLE, BOOLEAN, STRING, VECTOR, MAP };

    Value() = default;
    explicit Value(int v);
    explicit Value(float v);
    explicit Value(double v);
    explicit Value(bool v);
    explicit Value(const char* v);
    explicit Value(const std::string& v);
    explicit Value(std::string&& v);
    explicit Value(const ValueVector& v);
    explicit Value(ValueVector&& v);
    explicit Value(const ValueMap& v);
    explicit Value(ValueMap&& v);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    ~Value();
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;

    Type getType() const { return _type; }
    bool isNull() const { return _type == Type::NONE; }

    int asInt() const;  // numbers beyond int saturate; NaN reads 0
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    std::string asString() const;
    // The held container, or an empty one for any other type.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    ValueVector& asValueVector();
    ValueMap& asValueMap();

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    static const Value Null;

private:
    void reset();
    void copyFrom(const Value& other);
    void moveFrom(Value&& other);

    Type _type = Type::NONE;
    union {
        int i;
        float f;
        double d;
        bool b;
        std::string* s;
        ValueVector* vec;
        ValueMap* map;
    } _u{};
};

}  // namespace engine
