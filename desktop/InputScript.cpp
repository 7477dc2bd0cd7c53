/*
 * Converts between script text and input events. The parser takes one line at a time, splits it
 * into words, looks the second word up in the verb table and checks the operands against that
 * entry. The first error discards all events gathered so far and returns a message with the
 * script's name and line number. The formatter goes the other way, one event to one line, using
 * the same words.
 */
#include "InputScript.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/base/NumberText.h"

namespace wexolo {

// Binary mode keeps the bytes as they are, carriage returns included; the tokenizer skips those as
// blanks. An empty file is no failure: it gives empty text and true. When the file cannot be
// opened, `text` is left untouched.
bool readScriptText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream contents;
    contents << in.rdbuf();
    text = contents.str();
    return !in.bad();
}

namespace {

// The longest valid line has five words, such as "12 down 160 284.5 mouse". A sixth makes the
// operand count 4, which no verb accepts.
constexpr size_t kMaxTokens = 6;  // one more than the longest line, to see extra words
constexpr std::string_view kMouseWord = "mouse";

struct Verb {
    const char* name;
    ScriptEvent::Kind kind;
    int operands;  // 2 coordinates, 1 file, or none
};

constexpr Verb kVerbs[] = {
    {"down", ScriptEvent::Kind::Down, 2},
    {"move", ScriptEvent::Kind::Move, 2},
    {"up", ScriptEvent::Kind::Up, 2},
    {"background", ScriptEvent::Kind::Background, 0},
    {"foreground", ScriptEvent::Kind::Foreground, 0},
    {"back", ScriptEvent::Kind::Back, 0},
    {"screenshot", ScriptEvent::Kind::Screenshot, 1},
};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Splits at blanks, up to kMaxTokens words; a word starting with '#' ends the line.
size_t tokenize(std::string_view line, std::string_view (&tokens)[kMaxTokens]) {
    size_t count = 0;
    size_t i = 0;
    while (i < line.size() && count < kMaxTokens) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        // Only a '#' at the start of a word begins a comment, so "shot#1.png" stays one word.
        if (i == line.size() || line[i] == '#')
            break;
        const size_t start = i;
        while (i < line.size() && !isBlank(line[i]))
            ++i;
        tokens[count++] = line.substr(start, i - start);
    }
    return count;
}

// The whole word must be digits that fit 32 bits: "12a" stops early and "4294967296" is out of
// range, so both are refused. The empty check must come first, before front() is read.
bool parseFrame(std::string_view text, uint32_t& frame) {
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return false;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, frame);
    return error == std::errc() && stop == end;
}

bool parseCoordinate(std::string_view text, float& value) {
    return engine::parseNumber(text, value);
}

// The cast matters where char is signed: bytes of 0x80 and above, as in UTF-8 file names, would
// otherwise be negative and count as control characters.
bool hasControlCharacter(std::string_view text) {
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && c != '\t' && c != '\r')
            return true;
    }
    return false;
}

std::string formatFloat(float value) {
    return engine::shortestText(value);
}

}  // namespace

ScriptParseResult parseInputScript(std::string_view text, std::string_view name) {
    ScriptParseResult result;
    size_t lineNumber = 0;
    uint32_t lastFrame = 0;
    // Captures by reference, so the message carries the line number current when it is called.
    auto fail = [&](const std::string& message) {
        result.events.clear();
        result.error = std::string(name) + ":" + std::to_string(lineNumber) + ": " + message;
        return result;
    };
    size_t start = 0;
    while (start < text.size()) {
        size_t stop = text.find('\n', start);
        // A last line without a newline runs to the end of the text; start then passes the end and
        // the loop stops.
        if (stop == std::string_view::npos)
            stop = text.size();
        const std::string_view line = text.substr(start, stop - start);
        start = stop + 1;
        ++lineNumber;
        if (hasControlCharacter(line))
            return fail("unexpected control character");
        std::string_view tokens[kMaxTokens];
        const size_t count = tokenize(line, tokens);
        // Blank and comment-only lines give no event but have already been counted, so error
        // messages match the file's own numbering.
        if (count == 0)
            continue;
        ScriptEvent event;
        if (!parseFrame(tokens[0], event.frame))
            return fail("'" + std::string(tokens[0]) + "' is not a frame number (0 to 4294967295)");
        if (count < 2)
            return fail("an event is missing after the frame number");
        const Verb* verb = nullptr;
        for (const Verb& candidate : kVerbs) {
            if (tokens[1] == candidate.name)
                verb = &candidate;
        }
        if (!verb)
            return fail("unknown event '" + std::string(tokens[1]) +
                        "' (down, move, up, background, foreground, back or screenshot)");
        event.kind = verb->kind;
        // The frame and verb are not operands. "12 down 160 284.5 mouse" has five words, so three
        // operands; once "mouse" is accepted the count drops to 2 and passes the check against the
        // table.
        size_t operands = count - 2;
        if (verb->operands == 2 && operands == 3) {
            if (tokens[4] != kMouseWord)
                return fail(std::string(verb->name) +
                            " takes two coordinates, X Y, and only 'mouse' after them, not '" +
                            std::string(tokens[4]) + "'");
            event.mouse = true;
            operands = 2;
        }
        // Past this check, the words read below by index are known to be present.
        if (operands != static_cast<size_t>(verb->operands)) {
            if (verb->operands == 2)
                return fail(std::string(verb->name) +
                            " needs two coordinates, X Y (and 'mouse' for a mouse)");
            if (verb->operands == 1)
                return fail("screenshot needs one file name");
            return fail(std::string(verb->name) + " takes nothing after it");
        }
        if (verb->operands == 2) {
            if (!parseCoordinate(tokens[2], event.x) || !parseCoordinate(tokens[3], event.y))
                return fail("coordinates must be finite numbers, e.g. 160 284.5");
        } else if (verb->operands == 1) {
            event.file = std::string(tokens[2]);
        }
        // Equal frames are allowed, so several events can share one: 5, 5, 9 passes, while 9, 5 is
        // refused. InputDriver depends on this order when it feeds the script.
        if (!result.events.empty() && event.frame < lastFrame)
            return fail("frame " + std::to_string(event.frame) + " comes after frame " +
                        std::to_string(lastFrame) + "; frames must not go back");
        lastFrame = event.frame;
        result.events.push_back(std::move(event));
    }
    return result;
}

// The line has no newline at its end. Kinds without coordinates return from the switch, so frame
// 12 with Back gives "12 back"; Down, Move and Up go on to the coordinates.
std::string formatScriptEvent(const ScriptEvent& event) {
    std::string line = std::to_string(event.frame) + " ";
    switch (event.kind) {
        case ScriptEvent::Kind::Down:
            line += "down";
            break;
        case ScriptEvent::Kind::Move:
            line += "move";
            break;
        case ScriptEvent::Kind::Up:
            line += "up";
            break;
        case ScriptEvent::Kind::Background:
            return line + "background";
        case ScriptEvent::Kind::Foreground:
            return line + "foreground";
        case ScriptEvent::Kind::Back:
            return line + "back";
        case ScriptEvent::Kind::Screenshot:
            return line + "screenshot " + event.file;
    }
    line += " " + formatFloat(event.x) + " " + formatFloat(event.y);
    // A finger touch gets no extra word, as the parser sets `mouse` only when it finds that word.
    if (event.mouse)
        line.append(" ").append(kMouseWord);
    return line;
}

}  // namespace wexolo
