#pragma once
// Standard output for the traces alone. Libraries print to standard output as they please (a banner, a
// debug line); once claimed, the process's standard output is standard error, and the traces go to
// the stream that standard output was, so that a program reading them meets nothing else.

#include <string>

namespace wexolo {

// Moves standard output aside and points it at standard error; safe to call once per process.
// False (and nothing changed) when the descriptors cannot be duplicated.
bool claimStandardOutputForTraces();
// One trace line, written and flushed whole; the real standard output when claimed.
void writeTraceLine(const std::string& line);

}  // namespace wexolo
