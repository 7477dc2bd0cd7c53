#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "engine/base/internal/LogOutput.h"

namespace engine {

namespace {

// liblog's priority numbers (AndroidLog.h names them for the engine's users).
constexpr int kVerbose = 2;
constexpr int kInfo = 4;
constexpr int kWarn = 5;
constexpr int kError = 6;
constexpr int kFatal = 7;

char priorityLetter(int priority) {
    switch (priority) {
        case kVerbose:
            return 'V';
        case kInfo:
            return 'I';
        case kWarn:
            return 'W';
        case kError:
            return 'E';
        case kFatal:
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
