#pragma once
// Where written log lines go, chosen when the engine is built: standard error on the desktop, liblog
// (WEXOLO_LOG_TO_LIBLOG) on a phone, whose logcat shows what a process writes to standard error nowhere.

#include <string>

#include "engine/base/Log.h"

namespace engine {

// One line of the engine's log, without its newline; under the tag "wexolo" on liblog.
void writeLogLine(LogLevel level, const char* line);
// A message of the Android-style log (AndroidLog.h): `priority` as liblog numbers them (3 debug to 7
// fatal), under `tag`. The number of bytes written, or negative on a write error.
int writeTaggedLog(int priority, const char* tag, const std::string& message);

}  // namespace engine
