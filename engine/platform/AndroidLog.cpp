/*
 * Drops messages below the log threshold, formats the rest in full and passes them to
 * writeTaggedLog, the variadic function merely wrapping the va_list one.
 */
#include "engine/platform/AndroidLog.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/internal/LogOutput.h"

namespace engine {

namespace {

// Values without a case, such as verbose, count as debug.
LogLevel levelOf(int priority) {
    switch (priority) {
        case ANDROID_LOG_INFO:
            return LogLevel::Info;
        case ANDROID_LOG_WARN:
            return LogLevel::Warning;
        case ANDROID_LOG_ERROR:
        case ANDROID_LOG_FATAL:
            return LogLevel::Error;
        default:
            return LogLevel::Debug;
    }
}

}  // namespace

int androidLogVPrint(int priority, const char* tag, const char* format, va_list args) {
    if (priority >= ANDROID_LOG_SILENT || levelOf(priority) < logThreshold())
        return 0;
    // Measuring consumes a va_list, so it works on a copy and leaves args for the real formatting.
    va_list copy;
    va_copy(copy, args);
    int length = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length < 0)
        return -EINVAL;
    // One byte extra for vsnprintf's terminator, cut off again below: "abc" needs 4, then shrinks
    // to 3.
    std::string message(static_cast<size_t>(length) + 1, '\0');
    vsnprintf(message.data(), message.size(), format, args);
    message.resize(static_cast<size_t>(length));

    return writeTaggedLog(priority, tag, message);
}

int androidLogPrint(int priority, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int result = androidLogVPrint(priority, tag, format, args);
    va_end(args);
    return result;
}

}  // namespace engine
