#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "engine/base/LogOutput.h"
#include "engine/platform/AndroidLog.h"

namespace engine {

namespace {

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

void writeLogLine(LogLevel, const char* line) {
    fprintf(stderr, "%s\n", line);
}

// Each line of the message becomes one "<letter>/<tag>: <line>" line, as logcat prints them.
int writeTaggedLog(int priority, const char* tag, const std::string& message) {
    std::string prefix(1, priorityLetter(priority));
    prefix += '/';
    prefix += tag ? tag : "";
    prefix += ": ";
    std::string out;
    size_t start = 0;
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

}  // namespace engine
