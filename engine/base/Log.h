#pragma once
// Engine log: printf-style, one line per call, to standard error when the line's level reaches the
// threshold. The threshold comes from WEXOLO_LOG (debug, info, warning or error) the first time it is
// needed; without it, warnings and errors are written.

#include <atomic>

#include "engine/base/Assertion.h"

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// The level WEXOLO_LOG names now; warning when it is unset, and also, with a warning line, when it
// names none. The threshold in force is this, read at first use, until set.
LogLevel logThresholdFromEnvironment();
LogLevel logThreshold();
void setLogThreshold(LogLevel level);

// A hook that receives every line of at least `minimum`, written or not; tests use it to see what was
// logged. Null restores standard error only.
using LogSink = void (*)(LogLevel level, const char* line);
void setLogSink(LogSink sink, LogLevel minimum = LogLevel::Debug);

namespace detail {
// The lowest level anyone takes (standard error or the sink); negative until the threshold is read.
extern std::atomic<int> gLogGate;
int readLogGate();
}  // namespace detail

// Cheap enough to stand before the formatting of every line.
inline bool logEnabled(LogLevel level) {
    int gate = detail::gLogGate.load(std::memory_order_relaxed);
    if (gate < 0)
        gate = detail::readLogGate();
    return static_cast<int>(level) >= gate;
}

// These format only lines that someone takes; the macros do not even evaluate the arguments of others.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logAt(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace engine

#define ENGINE_LOG_AT(level, ...)                \
    do {                                         \
        if (::engine::logEnabled(level))         \
            ::engine::logAt(level, __VA_ARGS__); \
    } while (0)
#define ENGINE_LOG(...) ENGINE_LOG_AT(::engine::LogLevel::Debug, __VA_ARGS__)
#define ENGINE_LOG_INFO(...) ENGINE_LOG_AT(::engine::LogLevel::Info, __VA_ARGS__)
#define ENGINE_LOG_WARNING(...) ENGINE_LOG_AT(::engine::LogLevel::Warning, __VA_ARGS__)
#define ENGINE_LOG_ERROR(...) ENGINE_LOG_AT(::engine::LogLevel::Error, __VA_ARGS__)
