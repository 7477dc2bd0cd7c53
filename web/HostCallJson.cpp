/*
 * Builds one JSON array from a host call's arguments, which the call hook in main.cpp hands on to
 * the page. The loop picks the value field by the argument's type letter and appends its text in
 * order. Floating-point values and texts go through two helpers, which handle what JSON cannot
 * hold as it stands.
 */
#include "HostCallJson.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/base/NumberText.h"

namespace wexolo {
namespace {

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // Unsigned, because where char is signed a UTF-8 byte above 0x7F would be negative and
        // fall into the control-character branch.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", u);
            out += escape;
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

template <typename Number>
std::string jsonNumber(Number value) {
    return std::isfinite(value) ? engine::shortestText(value) : std::string("null");
}

}  // namespace

std::string hostArgumentsJson(const engine::JniHelper::Argument* arguments, size_t count) {
    std::string json = "[";
    for (size_t i = 0; i < count; ++i) {
        const engine::JniHelper::Argument& argument = arguments[i];
        if (i > 0)
            json += ',';
        switch (argument.type) {
            case 'Z':
                json += argument.value.z ? "true" : "false";
                break;
            case 'B':
                json += std::to_string(argument.value.b);
                break;
            case 'S':
                json += std::to_string(argument.value.s);
                break;
            case 'I':
                json += std::to_string(argument.value.i);
                break;
            case 'J':
                json += std::to_string(argument.value.j);
                break;
            case 'F':
                json += jsonNumber(argument.value.f);
                break;
            case 'D':
                json += jsonNumber(argument.value.d);
                break;
            default:
                // isNull decides before the text is read, so a null text and an empty one stay
                // distinct.
                json += argument.isNull ? "null" : jsonString(argument.text);
                break;
        }
    }
    json += ']';
    return json;
}

}  // namespace wexolo
