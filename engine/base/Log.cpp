#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace engine {

namespace {

LogSink gSink = nullptr;

void emit(LogLevel level, const char* format, va_list args) {
    char stackBuffer[1024];
    va_list copy;
    va_copy(copy, args);
    int length = vsnprintf(stackBuffer, sizeof stackBuffer, format, copy);
    va_end(copy);
    std::string heapBuffer;
    const char* line = stackBuffer;
    if (length >= static_cast<int>(sizeof stackBuffer)) {
        heapBuffer.resize(static_cast<size_t>(length) + 1);
        vsnprintf(heapBuffer.data(), heapBuffer.size(), format, args);
        line = heapBuffer.c_str();
    }
    if (gSink)
        gSink(level, line);
    fprintf(stderr, "%s\n", line);
}

}  // namespace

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

void logAssertion(const char* file, int line, const char* function, const char* condition,
                  const char* message) {
    logAt(LogLevel::Error, "assert: %s:%d %s: %s (%s)", file, line, function, message, condition);
}

void setLogSink(LogSink sink) {
    gSink = sink;
}

}  // namespace engine
