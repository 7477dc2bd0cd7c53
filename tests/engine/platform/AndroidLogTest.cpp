#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/platform/AndroidLog.h"

namespace {

// Sends standard error (fd 2) to a pipe while it lives; text() reads what arrived.
class StderrCapture {
public:
    StderrCapture() {
        fflush(stderr);
        _saved = dup(STDERR_FILENO);
        if (pipe(_pipe) != 0)
            ADD_FAILURE() << "pipe failed";
        dup2(_pipe[1], STDERR_FILENO);
        close(_pipe[1]);
    }
    ~StderrCapture() {
        restore();
        close(_pipe[0]);
    }
    std::string text() {
        restore();
        std::string out;
        char buffer[4096];
        ssize_t n;
        while ((n = read(_pipe[0], buffer, sizeof buffer)) > 0)
            out.append(buffer, static_cast<size_t>(n));
        return out;
    }

private:
    void restore() {
        if (_saved < 0)
            return;
        fflush(stderr);
        dup2(_saved, STDERR_FILENO);
        close(_saved);
        _saved = -1;
    }
    int _saved = -1;
    int _pipe[2] = {-1, -1};
};

}  // namespace

TEST(AndroidLog, WritesLetterTagAndMessageToStandardError) {
    struct Case {
        const char* label;
        int priority;
        const char* tag;
        const char* message;
        const char* expected;
    };
    const Case cases[] = {
        {"verbose", engine::ANDROID_LOG_VERBOSE, "Tag", "m", "V/Tag: m\n"},
        {"debug", engine::ANDROID_LOG_DEBUG, "NativeInterface", "windowSizeX",
         "D/NativeInterface: windowSizeX\n"},
        {"info", engine::ANDROID_LOG_INFO, "Tag", "m", "I/Tag: m\n"},
        {"warn", engine::ANDROID_LOG_WARN, "Tag", "m", "W/Tag: m\n"},
        {"error", engine::ANDROID_LOG_ERROR, "Tag", "m", "E/Tag: m\n"},
        {"fatal", engine::ANDROID_LOG_FATAL, "Tag", "m", "F/Tag: m\n"},
        {"default is debug", engine::ANDROID_LOG_DEFAULT, "Tag", "m", "D/Tag: m\n"},
        {"unknown is debug", engine::ANDROID_LOG_UNKNOWN, "Tag", "m", "D/Tag: m\n"},
        {"no tag", engine::ANDROID_LOG_INFO, nullptr, "m", "I/: m\n"},
        {"each line prefixed", engine::ANDROID_LOG_DEBUG, "T", "one\ntwo\n", "D/T: one\nD/T: two\n"},
        {"empty message", engine::ANDROID_LOG_DEBUG, "T", "", "D/T: \n"},
        {"UTF-8 passes through", engine::ANDROID_LOG_DEBUG, "NativeInterface", "ツイート完了",
         "D/NativeInterface: ツイート完了\n"},
        {"silent writes nothing", engine::ANDROID_LOG_SILENT, "T", "m", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        StderrCapture capture;
        int written = engine::androidLogPrint(c.priority, c.tag, "%s", c.message);
        std::string text = capture.text();
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(written, static_cast<int>(text.size()));
    }
}

TEST(AndroidLog, FormatsLikePrintf) {
    StderrCapture capture;
    engine::androidLogPrint(engine::ANDROID_LOG_DEBUG, "NativeInterface", "windowSizeX %f", 320.0);
    engine::androidLogPrint(engine::ANDROID_LOG_DEBUG, "T", "%d|%5s|%-3d|%%", -7, "ab", 4);
    EXPECT_EQ(capture.text(), "D/NativeInterface: windowSizeX 320.000000\nD/T: -7|   ab|4  |%\n");
}
