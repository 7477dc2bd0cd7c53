// The log built for a phone: the engine's log and its Android-style log through liblog's
// __android_log_write. Debian's liblog (android-liblog-dev) implements it for this machine and writes
// each message to standard error as "<tag> <priority letter> <date> <time> <pid> <tid> <message>".

#include <android/log.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/AndroidLog.h"
#include "support/StderrCapture.h"

namespace {

// What the engine writes is the engine's threshold's business: liblog's own filter (INFO by default on
// this machine) lets everything through.
class LiblogSinkTest : public testing::Test {
protected:
    void SetUp() override {
        __android_log_set_minimum_priority(ANDROID_LOG_VERBOSE);
        _saved = engine::logThreshold();
    }
    void TearDown() override { engine::setLogThreshold(_saved); }

    engine::LogLevel _saved = engine::LogLevel::Warning;
};

TEST_F(LiblogSinkTest, EachLineReachesLiblogUnderItsTagAndPriority) {
    struct Case {
        const char* label;
        engine::LogLevel threshold;
        void (*write)();
        const char* expected;  // a pattern of the whole output; empty: nothing
    };
    const Case cases[] = {
        {"an engine error", engine::LogLevel::Warning, [] { ENGINE_LOG_ERROR("tmx: %s: broken", "a.tmx"); },
         "wexolo E \\S+ \\S+ +\\d+ +\\d+ tmx: a.tmx: broken\n"},
        {"an engine warning", engine::LogLevel::Warning, [] { ENGINE_LOG_WARNING("careful"); },
         "wexolo W \\S+ \\S+ +\\d+ +\\d+ careful\n"},
        {"an engine debug line", engine::LogLevel::Debug, [] { ENGINE_LOG("step %d", 3); },
         "wexolo D \\S+ \\S+ +\\d+ +\\d+ step 3\n"},
        {"below the engine's threshold", engine::LogLevel::Warning, [] { ENGINE_LOG_INFO("quiet"); }, ""},
        {"the bridge's debug line", engine::LogLevel::Debug,
         [] {
             engine::androidLogPrint(engine::ANDROID_LOG_DEBUG, "NativeInterface", "windowSizeX %f", 320.0);
         },
         "NativeInterface D \\S+ \\S+ +\\d+ +\\d+ windowSizeX 320.000000\n"},
        {"a fatal line", engine::LogLevel::Warning,
         [] { engine::androidLogPrint(engine::ANDROID_LOG_FATAL, "main", "gone"); },
         "main F \\S+ \\S+ +\\d+ +\\d+ gone\n"},
        {"UTF-8 passes through", engine::LogLevel::Debug,
         [] { engine::androidLogPrint(engine::ANDROID_LOG_DEBUG, "NativeInterface", "ツイート完了"); },
         "NativeInterface D \\S+ \\S+ +\\d+ +\\d+ ツイート完了\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::setLogThreshold(c.threshold);
        wexolo_test::StderrCapture capture;
        c.write();
        const std::string text = capture.text();
        if (c.expected[0] == '\0') {
            EXPECT_EQ(text, "");
        } else {
            EXPECT_TRUE(std::regex_match(text, std::regex(c.expected))) << text;
        }
    }
}

}  // namespace
