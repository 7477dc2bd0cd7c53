#pragma once
// Timed input as text, one event a line: "FRAME down X Y", "FRAME move X Y", "FRAME up X Y",
// "FRAME background", "FRAME foreground", "FRAME back", "FRAME screenshot FILE". FRAME counts from 0 and
// never goes back; X Y are window (design) units, origin lower-left; '#' starts a comment. A touch is a
// finger's; "mouse" after its coordinates makes it a mouse pointer's, as a recording of mouse clicks has it.
// "back" is the phone's back key (Escape). The parser is a pure function over the text, so a script is
// checked whole before anything runs.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wexolo {

// The whole of the script file at `path`; false when it cannot be read.
bool readScriptText(const std::string& path, std::string& text);

struct ScriptEvent {
    enum class Kind { Down, Move, Up, Background, Foreground, Back, Screenshot };
    uint32_t frame = 0;
    Kind kind = Kind::Down;
    float x = 0;  // touches only
    float y = 0;
    bool mouse = false;  // touches only: a mouse pointer, not a finger
    std::string file;    // screenshots only
};

struct ScriptParseResult {
    std::vector<ScriptEvent> events;  // in frame order
    std::string error;                // "NAME:LINE: what is wrong"; empty when the text is good
    bool ok() const { return error.empty(); }
};

// `name` only labels error messages (the file name).
ScriptParseResult parseInputScript(std::string_view text, std::string_view name);

// One script line for `event`, without the newline. Coordinates are written as the shortest text that
// reads back as the same float, so a written script replays exactly.
std::string formatScriptEvent(const ScriptEvent& event);

}  // namespace wexolo
