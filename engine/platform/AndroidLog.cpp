/*
 * Formats a printf-style message in memory, splits it at its newlines, puts a prefix on each part
 * and sends the result to standard error. The threshold test comes first, so a message that is
 * filtered out costs no formatting. androidLogPrint only packs its arguments into a va_list;
 * androidLogVPrint does the work.
 */
#include "engine/platform/AndroidLog.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "engine/base/Log.h"

namespace engine {

namespace {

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

char priorityLetter(int priority) {
    switch (priority) {
        case ANDROID_LOG_VERBOSE:
            return 'V';
        case ANDROID_LOG_INFO:
            return 'I';
        case ANDROID_LOG_WARN:
            return 'W';
        case ANDROID_LOG_ERROR:
            return 'E';
        case ANDROID_LOG_FATAL:
            return 'F';
        default:
            return 'D';
    }
}

// One write(2) for the whole message, so that lines of concurrent writers do not interleave.
int writeAll(const std::string& text) {
    // write may take only part of the text, so each round goes on from the first byte not yet
    // written; a call interrupted by a signal is tried again.
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(STDERR_FILENO, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -errno;
        }
        done += static_cast<size_t>(n);
    }
    return static_cast<int>(done);
}

}  // namespace

int androidLogVPrint(int priority, const char* tag, const char* format, va_list args) {
    if (priority >= ANDROID_LOG_SILENT || levelOf(priority) < logThreshold())
        return 0;
    va_list copy;
    // The measuring call uses up its va_list, so it gets a copy and args stays fresh for the
    // second vsnprintf.
    va_copy(copy, args);
    int length = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length < 0)
        return -EINVAL;
    // One byte more than the text, for the null vsnprintf adds; the resize below drops it.
    std::string message(static_cast<size_t>(length) + 1, '\0');
    vsnprintf(message.data(), message.size(), format, args);
    message.resize(static_cast<size_t>(length));

    std::string prefix(1, priorityLetter(priority));
    prefix += '/';
    prefix += tag ? tag : "";
    prefix += ": ";
    std::string out;
    size_t start = 0;
    // The test comes last, so an empty message still gives one line. "a\n" gives one line too: end
    // is 1, start becomes 2, which is the size, and the loop stops.
    do {
        size_t end = message.find('\n', start);
        if (end == std::string::npos)
            end = message.size();
        out += prefix;
        out.append(message, start, end - start);
        out += '\n';
        start = end + 1;
    } while (start < message.size());
    return writeAll(out);
}

int androidLogPrint(int priority, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int result = androidLogVPrint(priority, tag, format, args);
    va_end(args);
    return result;
}

}  // namespace engine
