/*
 * Turns the query into a PageOptions in one pass, or into an error text with default options. Each
 * pair is cut at '&' and the first '=', then percent-decoded, then matched by name and checked.
 * The first bad pair ends the parse, so main either gets a complete set of switches or stops
 * before the game starts.
 */
#include "PageOptions.h"

#include <charconv>

namespace wexolo {
namespace {

// The error text for stage spells out 50 itself, so change both together.
constexpr int kStageCount = 50;
constexpr size_t kMaxFileName = 128;

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// False for a '%' not followed by two hexadecimal digits.
bool percentDecode(std::string_view text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%') {
            // Both digits must lie inside the text: "%41" passes with i + 2 = 2 < 3 and gives 4 *
            // 16 + 1 = 65, 'A', while "%4" fails.
            const int high = i + 2 < text.size() ? hexValue(text[i + 1]) : -1;
            const int low = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
            if (high < 0 || low < 0)
                return false;
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return true;
}

template <typename Integer>
bool parseCount(const std::string& text, Integer& value) {
    // from_chars would take a leading '-' for a signed type, so the first character must be a
    // digit.
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return false;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be used, which refuses "12x"; a number too large for Integer comes back
    // as an error.
    return error == std::errc() && stop == end;
}

}  // namespace

bool isPlainFileName(std::string_view name) {
    // Callers pass the decoded name, so a '/' written as %2F is refused below like a plain one.
    if (name.empty() || name.size() > kMaxFileName || name.front() == '.')
        return false;
    for (char c : name) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             c == '.' || c == '_' || c == '-';
        if (!allowed)
            return false;
    }
    return true;
}

PageOptionsResult parsePageOptions(std::string_view query) {
    PageOptionsResult result;
    if (!query.empty() && query.front() == '?')
        query.remove_prefix(1);
    auto fail = [&](const std::string& message) {
        // Drops switches already set by earlier pairs, so a failed result never carries half a
        // query.
        result.options = PageOptions();
        result.error = message;
        return result;
    };
    while (!query.empty()) {
        const size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        // Lets "a&&b" and a trailing '&' through without an error.
        if (pair.empty())
            continue;
        const size_t eq = pair.find('=');
        std::string name, value;
        // Decoding comes after the cuts, so %26 or %3D inside a value stays part of it. Without
        // '=', the value remains empty.
        if (!percentDecode(pair.substr(0, eq), name) ||
            (eq != std::string_view::npos && !percentDecode(pair.substr(eq + 1), value)))
            return fail("bad percent escape in '" + std::string(pair) + "'");
        const bool hasValue = eq != std::string_view::npos;
        if (name == "stage") {
            int stage = 0;
            if (!parseCount(value, stage) || stage < 1 || stage > kStageCount)
                return fail("stage=" + value + ": not a stage from 1 to 50");
            // A repeated switch overwrites the earlier value, so the last one counts.
            result.options.stage = stage;
        } else if (name == "script") {
            if (!isPlainFileName(value))
                return fail("script=" + value + ": not a plain file name beside the page");
            result.options.scriptFile = value;
        } else if (name == "fast") {
            // Both "fast" and "fast=" are accepted.
            if (hasValue && !value.empty())
                return fail("fast takes no value");
            result.options.fast = true;
        } else if (name == "trace") {
            if (value != "host")
                return fail("trace=" + value + ": only trace=host is known");
            result.options.traceHost = true;
        } else if (name == "frames") {
            uint32_t frames = 0;
            // Zero is refused because runFrame compares only after a frame has run, so it could
            // not mean no frames.
            if (!parseCount(value, frames) || frames == 0)
                return fail("frames=" + value + ": not a positive number of frames");
            result.options.frames = frames;
        } else {
            return fail("unknown switch '" + name + "' (known: stage, script, fast, trace, frames)");
        }
    }
    return result;
}

}  // namespace wexolo
