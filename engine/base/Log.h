#pragma once
// Engine log (printf-style, one line per call, to standard error) and the non-fatal assertion.

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logAt(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Logs "assert: FILE:LINE FUNCTION: MESSAGE (CONDITION)" at error level; execution goes on.
void logAssertion(const char* file, int line, const char* function, const char* condition,
                  const char* message);

// A hook that receives every line; tests use it to see what was logged. Null restores stderr only.
using LogSink = void (*)(LogLevel level, const char* line);
void setLogSink(LogSink sink);

}  // namespace engine

#define ENGINE_LOG(...) ::engine::log(__VA_ARGS__)
#define ENGINE_LOG_ERROR(...) ::engine::logAt(::engine::LogLevel::Error, __VA_ARGS__)
#define ENGINE_LOG_WARNING(...) ::engine::logAt(::engine::LogLevel::Warning, __VA_ARGS__)

// Programmer mistakes: logs the source file, function and line, then carries on.
#define ENGINE_ASSERT(condition, message)                                                         \
    do {                                                                                          \
        if (!(condition))                                                                         \
            ::engine::logAssertion(__FILE__, __LINE__, __PRETTY_FUNCTION__, #condition, message); \
    } while (0)
