/*
 * Writes to Android's liblog: engine lines under one fixed tag with their level mapped to a
 * priority, tagged messages with the caller's own tag and priority.
 */
#include <android/log.h>

#include "engine/base/internal/LogOutput.h"

namespace engine {

namespace {

constexpr const char* kEngineTag = "wexolo";

int priorityOf(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return ANDROID_LOG_DEBUG;
        case LogLevel::Info:
            return ANDROID_LOG_INFO;
        case LogLevel::Warning:
            return ANDROID_LOG_WARN;
        case LogLevel::Error:
            return ANDROID_LOG_ERROR;
    }
    // Reached only by a value outside the enumerators, since each of those returns above.
    return ANDROID_LOG_DEBUG;
}

}  // namespace

void writeLogLine(LogLevel level, const char* line) {
    __android_log_write(priorityOf(level), kEngineTag, line);
}

int writeTaggedLog(int priority, const char* tag, const std::string& message) {
    return __android_log_write(priority, tag ? tag : "", message.c_str());
}

}  // namespace engine
