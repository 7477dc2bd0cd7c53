// The desktop game's --script parser on any text; what it accepts, written back line by line, reads
// again as the same events.

#include "FuzzSupport.h"
#include "InputScript.h"

WEXOLO_FUZZ_ENTRY {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const wexolo::ScriptParseResult parsed = wexolo::parseInputScript(text, "fuzz.txt");
    if (!parsed.ok()) {
        // Refusal is all or nothing: events read before the bad line must not reach the caller,
        // who could otherwise play half a script.
        if (!parsed.events.empty())
            wexolo_fuzz::fail("a refused script still gives events");
        return 0;
    }
    std::string written;
    for (const wexolo::ScriptEvent& event : parsed.events)
        written += wexolo::formatScriptEvent(event) + "\n";
    const wexolo::ScriptParseResult again = wexolo::parseInputScript(written, "written.txt");
    if (!again.ok() || again.events.size() != parsed.events.size())
        wexolo_fuzz::fail("a written script does not read back");
    for (size_t i = 0; i < parsed.events.size(); ++i) {
        // The sizes were compared above, so index i is valid in both lists. Coordinates are
        // compared exactly, with no tolerance, so formatScriptEvent must write them without losing
        // precision.
        const wexolo::ScriptEvent& a = parsed.events[i];
        const wexolo::ScriptEvent& b = again.events[i];
        if (a.frame != b.frame || a.kind != b.kind || a.x != b.x || a.y != b.y || a.file != b.file)
            wexolo_fuzz::fail("a written script reads back as other events");
    }
    return 0;
}
