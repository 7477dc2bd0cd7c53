/*
 * Checks the text that androidLogPrint puts on standard error and the count it returns. A
 * ScopedLogThreshold is set before anything is printed, since it decides which priorities get
 * through, and a StderrCapture then collects the output for comparison. Two tests open the
 * threshold to Debug to look at prefixes and formatting; the last one moves it through four
 * levels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "engine/platform/AndroidLog.h"
#include "support/LogCapture.h"
#include "support/StderrCapture.h"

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
    // With a higher threshold the verbose and debug rows would print nothing and fail.
    const wexolo_test::ScopedLogThreshold everything(engine::LogLevel::Debug);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        wexolo_test::StderrCapture capture;
        int written = engine::androidLogPrint(c.priority, c.tag, "%s", c.message);
        std::string text = capture.text();
        EXPECT_EQ(text, c.expected);
        // The return value counts bytes, prefixes and newlines included: "V/Tag: m\n" gives 9, the
        // two-line row gives 9 + 9 = 18 and the silent row 0. For the Japanese text it is the
        // UTF-8 length, not the number of characters.
        EXPECT_EQ(written, static_cast<int>(text.size()));
    }
}

TEST(AndroidLog, FormatsLikePrintf) {
    const wexolo_test::ScopedLogThreshold everything(engine::LogLevel::Debug);
    wexolo_test::StderrCapture capture;
    engine::androidLogPrint(engine::ANDROID_LOG_DEBUG, "NativeInterface", "windowSizeX %f", 320.0);
    engine::androidLogPrint(engine::ANDROID_LOG_DEBUG, "T", "%d|%5s|%-3d|%%", -7, "ab", 4);
    EXPECT_EQ(capture.text(), "D/NativeInterface: windowSizeX 320.000000\nD/T: -7|   ab|4  |%\n");
}

TEST(AndroidLog, PrioritiesBelowTheLogThresholdWriteNothing) {
    struct Case {
        const char* label;
        engine::LogLevel threshold;
        const char* expected;
    };
    // Verbose and default lines share the fate of debug lines: they pass at Debug and vanish at
    // Info. Fatal passes at every level here, Error included.
    const Case cases[] = {
        {"debug passes all", engine::LogLevel::Debug,
         "V/T: v\nD/T: d\nD/T: u\nI/T: i\nW/T: w\nE/T: e\nF/T: f\n"},
        {"info", engine::LogLevel::Info, "I/T: i\nW/T: w\nE/T: e\nF/T: f\n"},
        {"warning", engine::LogLevel::Warning, "W/T: w\nE/T: e\nF/T: f\n"},
        {"error keeps fatal", engine::LogLevel::Error, "E/T: e\nF/T: f\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const wexolo_test::ScopedLogThreshold threshold(c.threshold);
        wexolo_test::StderrCapture capture;
        int suppressed = 0;
        // Each message is a different letter, so the expected text shows which call got through;
        // "u" carries the default priority and prints under D.
        const std::pair<int, const char*> lines[] = {
            {engine::ANDROID_LOG_VERBOSE, "v"}, {engine::ANDROID_LOG_DEBUG, "d"},
            {engine::ANDROID_LOG_DEFAULT, "u"}, {engine::ANDROID_LOG_INFO, "i"},
            {engine::ANDROID_LOG_WARN, "w"},    {engine::ANDROID_LOG_ERROR, "e"},
            {engine::ANDROID_LOG_FATAL, "f"}};
        for (const auto& line : lines)
            suppressed += engine::androidLogPrint(line.first, "T", "%s", line.second) == 0 ? 1 : 0;
        const std::string text = capture.text();
        EXPECT_EQ(text, c.expected);
        // Each line that passes ends in one newline, so the rest of the seven calls must have
        // returned 0. At Warning three lines pass and 7 - 3 = 4 calls are suppressed.
        EXPECT_EQ(suppressed, 7 - static_cast<int>(std::count(text.begin(), text.end(), '\n')));
    }
}
