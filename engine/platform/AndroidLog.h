#pragma once
// Android-log compatible logging: on the desktop every call writes "D/Tag: message" lines to standard
// error; built with liblog (WEXOLO_LOG_TO_LIBLOG) it hands each message to __android_log_write.

#include <cstdarg>

namespace engine {

// The priorities of the Android log, with the same values.
enum AndroidLogPriority {
    ANDROID_LOG_UNKNOWN = 0,
    ANDROID_LOG_DEFAULT = 1,  // written as debug
    ANDROID_LOG_VERBOSE = 2,
    ANDROID_LOG_DEBUG = 3,
    ANDROID_LOG_INFO = 4,
    ANDROID_LOG_WARN = 5,
    ANDROID_LOG_ERROR = 6,
    ANDROID_LOG_FATAL = 7,
    ANDROID_LOG_SILENT = 8,  // writes nothing
};

// As __android_log_print: a printf-style message under `tag` (null: empty). Each line of the message
// becomes one "<letter>/<tag>: <line>" line, the letter being V, D, I, W, E or F by priority.
// Priorities below the engine log's threshold write nothing (verbose and debug count as debug, fatal as
// error). Returns the number of bytes written, 0 when nothing is written, negative on a write error.
int androidLogPrint(int priority, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
int androidLogVPrint(int priority, const char* tag, const char* format, va_list args)
    __attribute__((format(printf, 3, 0)));

}  // namespace engine
