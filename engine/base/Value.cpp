/*
 * Stores a tagged union: numbers and booleans sit inline, while strings, vectors and maps are heap
 * objects owned by exactly one value. The type tag decides which union member may be read or
 * deleted, so both change together. Constructors fill the pair, copies duplicate the heap object
 * deeply, and moves hand over its pointer. The getters convert on reading and fall back to zero,
 * false or empty where no conversion exists.
 */
#include "engine/base/Value.h"

#include <climits>
#include <cstdlib>

#include "engine/base/NumberText.h"

namespace engine {

const Value Value::Null;

namespace {

const ValueVector kEmptyVector;
const ValueMap kEmptyMap;

}  // namespace

Value::Value(int v) : _type(Type::INTEGER) {
    _u.i = v;
}
Value::Value(float v) : _type(Type::FLOAT) {
    _u.f = v;
}
Value::Value(double v) : _type(Type::DOUBLE) {
    _u.d = v;
}
Value::Value(bool v) : _type(Type::BOOLEAN) {
    _u.b = v;
}
Value::Value(const char* v) : _type(Type::STRING) {
    // A null pointer becomes an empty string, so the type is still STRING and isNull() answers
    // false.
    _u.s = new std::string(v ? v : "");
}
Value::Value(const std::string& v) : _type(Type::STRING) {
    _u.s = new std::string(v);
}
Value::Value(std::string&& v) : _type(Type::STRING) {
    _u.s = new std::string(std::move(v));
}
Value::Value(const ValueVector& v) : _type(Type::VECTOR) {
    _u.vec = new ValueVector(v);
}
Value::Value(ValueVector&& v) : _type(Type::VECTOR) {
    _u.vec = new ValueVector(std::move(v));
}
Value::Value(const ValueMap& v) : _type(Type::MAP) {
    _u.map = new ValueMap(v);
}
Value::Value(ValueMap&& v) : _type(Type::MAP) {
    _u.map = new ValueMap(std::move(v));
}
Value::Value(const Value& other) {
    copyFrom(other);
}
Value::Value(Value&& other) noexcept {
    moveFrom(std::move(other));
}
Value::~Value() {
    reset();
}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // Copying before the reset keeps this value intact if an allocation throws, and lets other
        // be an element inside this value's own container, which the reset destroys.
        Value copy(other);
        reset();
        moveFrom(std::move(copy));
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        reset();
        moveFrom(std::move(other));
    }
    return *this;
}

// Deletes the owned heap object, if there is one. Going back to NONE keeps a later reset, such as
// the destructor's, from deleting the same pointer twice.
void Value::reset() {
    switch (_type) {
        case Type::STRING:
            delete _u.s;
            break;
        case Type::VECTOR:
            delete _u.vec;
            break;
        case Type::MAP:
            delete _u.map;
            break;
        default:
            break;
    }
    _type = Type::NONE;
    _u.d = 0;
}

// Overwrites the tag and union without freeing what they held, so it may run only on a value that
// owns nothing.
void Value::copyFrom(const Value& other) {
    _type = other._type;
    switch (_type) {
        case Type::STRING:
            _u.s = new std::string(*other._u.s);
            break;
        case Type::VECTOR:
            _u.vec = new ValueVector(*other._u.vec);
            break;
        case Type::MAP:
            _u.map = new ValueMap(*other._u.map);
            break;
        default:
            _u = other._u;
            break;
    }
}

// Takes over the pointer without allocating, as the noexcept callers need. The source becomes
// NONE, or both destructors would delete one object. Whatever this value owned must already be
// released.
void Value::moveFrom(Value&& other) {
    _type = other._type;
    _u = other._u;
    other._type = Type::NONE;
    other._u.d = 0;
}

namespace {

// Numbers from files can lie beyond int: they saturate, and NaN reads 0.
int saturatedInt(double number) {
    // Only NaN differs from itself. It must be caught first, because it would fail both range
    // tests and reach a cast that is undefined for it.
    if (!(number == number))
        return 0;
    if (number <= static_cast<double>(INT_MIN))
        return INT_MIN;
    if (number >= static_cast<double>(INT_MAX))
        return INT_MAX;
    // In range here, so the cast just drops the fraction: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int>(number);
}

}  // namespace

int Value::asInt() const {
    switch (_type) {
        case Type::INTEGER:
            return _u.i;
        case Type::FLOAT:
            return saturatedInt(_u.f);
        case Type::DOUBLE:
            return saturatedInt(_u.d);
        case Type::BOOLEAN:
            return _u.b ? 1 : 0;
        case Type::STRING:
            // Parses an integer, so "12.9" gives 12 and "1e3" gives 1, where asDouble() reads
            // 1000. strtoll clamps to its own range and saturatedInt then to int: "99999999999"
            // gives 2147483647.
            return saturatedInt(static_cast<double>(strtoll(_u.s->c_str(), nullptr, 10)));
        default:
            return 0;
    }
}

float Value::asFloat() const {
    switch (_type) {
        case Type::INTEGER:
            return static_cast<float>(_u.i);
        case Type::FLOAT:
            return _u.f;
        case Type::DOUBLE:
            return static_cast<float>(_u.d);
        case Type::BOOLEAN:
            return _u.b ? 1.0f : 0.0f;
        case Type::STRING:
            return strtof(_u.s->c_str(), nullptr);
        default:
            return 0;
    }
}

double Value::asDouble() const {
    switch (_type) {
        case Type::INTEGER:
            return _u.i;
        case Type::FLOAT:
            return static_cast<double>(_u.f);
        case Type::DOUBLE:
            return _u.d;
        case Type::BOOLEAN:
            return _u.b ? 1.0 : 0.0;
        case Type::STRING:
            return strtod(_u.s->c_str(), nullptr);
        default:
            return 0;
    }
}

bool Value::asBool() const {
    switch (_type) {
        case Type::INTEGER:
            return _u.i != 0;
        case Type::FLOAT:
            return _u.f != 0;
        case Type::DOUBLE:
            return _u.d != 0;
        case Type::BOOLEAN:
            return _u.b;
        // "false" and "0" are false, as stores and property lists write them.
        case Type::STRING:
            // The match is exact: "False", "0.0" and " 0" all read as true.
            return !(*_u.s == "false" || *_u.s == "0" || _u.s->empty());
        default:
            return false;
    }
}

std::string Value::asString() const {
    switch (_type) {
        case Type::INTEGER:
            return std::to_string(_u.i);
        case Type::FLOAT:
            // Uses the float overload, so 0.1f prints "0.1" and not the longer digits of its
            // double value.
            return shortestText(_u.f);
        case Type::DOUBLE:
            return shortestText(_u.d);
        case Type::BOOLEAN:
            return _u.b ? "true" : "false";
        case Type::STRING:
            return *_u.s;
        default:
            return "";
    }
}

const ValueVector& Value::asValueVector() const {
    return _type == Type::VECTOR ? *_u.vec : kEmptyVector;
}
const ValueMap& Value::asValueMap() const {
    return _type == Type::MAP ? *_u.map : kEmptyMap;
}

// Converts in place: a value of another type loses its content and becomes an empty vector.
// Overload resolution picks this version on any non-const value, even for a mere read.
ValueVector& Value::asValueVector() {
    if (_type != Type::VECTOR)
        *this = Value(ValueVector());
    return *_u.vec;
}

ValueMap& Value::asValueMap() {
    if (_type != Type::MAP)
        *this = Value(ValueMap());
    return *_u.map;
}

// Types must match before contents are compared, so integer 1 and double 1.0 are unequal.
// Containers compare their elements through this same operator, and a NaN makes its holder unequal
// even to itself.
bool Value::operator==(const Value& o) const {
    if (_type != o._type)
        return false;
    switch (_type) {
        case Type::NONE:
            return true;
        case Type::INTEGER:
            return _u.i == o._u.i;
        case Type::FLOAT:
            return _u.f == o._u.f;
        case Type::DOUBLE:
            return _u.d == o._u.d;
        case Type::BOOLEAN:
            return _u.b == o._u.b;
        case Type::STRING:
            return *_u.s == *o._u.s;
        case Type::VECTOR:
            return *_u.vec == *o._u.vec;
        case Type::MAP:
            return *_u.map == *o._u.map;
    }
    return false;
}

}  // namespace engine
