/*
 * Formats log lines and hands each to the sink, to writeLogLine or to both, as their separate
 * minimum levels allow. Threshold, sink and sink minimum are atomics that emit reads without
 * locking; changes to them are made under one mutex and end by recomputing the gate that
 * logEnabled tests. The threshold starts unread and comes from the environment at first need,
 * unless setLogThreshold came earlier.
 */
#include "engine/base/Log.h"

#include <strings.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "engine/base/internal/LogOutput.h"

namespace engine {

namespace detail {
std::atomic<int> gLogGate{-1};
}  // namespace detail

namespace {

constexpr int kUnread = -1;
constexpr LogLevel kDefaultThreshold = LogLevel::Warning;

// Serialises changes, so that the gate always matches the threshold and sink set last.
std::mutex gSettingsMutex;
std::atomic<int> gThreshold{kUnread};
std::atomic<LogSink> gSink{nullptr};
std::atomic<int> gSinkMinimum{static_cast<int>(LogLevel::Debug)};

// Call with gSettingsMutex held. With threshold Warning (2) and a sink minimum of Debug (0) the
// gate is 0, so debug lines get formatted for the sink; without a sink it is 2.
void updateGateLocked() {
    const int threshold = gThreshold.load();
    const int sinkMinimum = gSinkMinimum.load();
    detail::gLogGate = gSink.load() && sinkMinimum < threshold ? sinkMinimum : threshold;
}

// False when `name` is set but names no level; `level` then stays as it was.
bool levelNamed(const char* name, LogLevel& level) {
    // Unset or empty is no choice rather than a bad name: the caller's default stays and no
    // warning follows.
    if (!name || !*name)
        return true;
    struct Named {
        const char* name;
        LogLevel level;
    };
    static const Named kLevels[] = {{"debug", LogLevel::Debug},
                                    {"info", LogLevel::Info},
                                    {"warning", LogLevel::Warning},
                                    {"error", LogLevel::Error}};
    for (const Named& named : kLevels) {
        if (strcasecmp(name, named.name) == 0) {
            level = named.level;
            return true;
        }
    }
    return false;
}

void warnUnknownLevel(const char* name) {
    logAt(LogLevel::Warning,
          "log: WEXOLO_LOG=%s is not debug, info, warning or error; warnings and errors are written", name);
}

void emit(LogLevel level, const char* format, va_list args) {
    if (!logEnabled(level))
        return;
    char stackBuffer[1024];
    va_list copy;
    // The first vsnprintf uses up its va_list, so it gets the copy and args stays fresh for a
    // second pass.
    va_copy(copy, args);
    int length = vsnprintf(stackBuffer, sizeof stackBuffer, format, copy);
    va_end(copy);
    std::string heapBuffer;
    const char* line = stackBuffer;
    // The returned length leaves out the terminator: 1023 characters still fit, 1024 need a heap
    // buffer of 1025 bytes.
    if (length >= static_cast<int>(sizeof stackBuffer)) {
        heapBuffer.resize(static_cast<size_t>(length) + 1);
        vsnprintf(heapBuffer.data(), heapBuffer.size(), format, args);
        line = heapBuffer.c_str();
    }
    const LogSink sink = gSink.load();
    if (sink && static_cast<int>(level) >= gSinkMinimum.load())
        sink(level, line);
    if (static_cast<int>(level) >= gThreshold.load())
        writeLogLine(level, line);
}

}  // namespace

namespace detail {

int readLogGate() {
    // Called for its side effect: the first read of the threshold also sets the gate.
    logThreshold();
    return gLogGate.load();
}

}  // namespace detail

LogLevel logThresholdFromEnvironment() {
    const char* name = getenv("WEXOLO_LOG");
    LogLevel level = kDefaultThreshold;
    if (!levelNamed(name, level))
        warnUnknownLevel(name);
    return level;
}

LogLevel logThreshold() {
    const int threshold = gThreshold.load();
    if (threshold != kUnread)
        return static_cast<LogLevel>(threshold);
    // The first use: the level is in force before the warning about a bad name is logged through it.
    const char* name = getenv("WEXOLO_LOG");
    LogLevel level = kDefaultThreshold;
    const bool known = levelNamed(name, level);
    {
        std::lock_guard<std::mutex> lock(gSettingsMutex);
        int unread = kUnread;
        // Succeeds only while the threshold is unread, so a level set since the load above is
        // kept.
        gThreshold.compare_exchange_strong(unread, static_cast<int>(level));
        updateGateLocked();
    }
    if (!known)
        warnUnknownLevel(name);
    return static_cast<LogLevel>(gThreshold.load());
}

void setLogThreshold(LogLevel level) {
    std::lock_guard<std::mutex> lock(gSettingsMutex);
    gThreshold = static_cast<int>(level);
    updateGateLocked();
}

void setLogSink(LogSink sink, LogLevel minimum) {
    // Must come before the lock, which logThreshold may take itself; without it the gate could be
    // computed from an unread threshold.
    logThreshold();
    std::lock_guard<std::mutex> lock(gSettingsMutex);
    gSink = sink;
    gSinkMinimum = static_cast<int>(minimum);
    updateGateLocked();
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    emit(LogLevel::Debug, format, args);
    va_end(args);
}

void logAt(LogLevel level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    emit(level, format, args);
    va_end(args);
}

}  // namespace engine
