// The log threshold: where it comes from, what reaches standard error and the sink, and that a line
// nobody takes costs no formatting.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "support/LogCapture.h"
#include "support/StderrCapture.h"

using engine::LogLevel;
using wexolo_test::LogCapture;
using wexolo_test::ScopedLogThreshold;
using wexolo_test::StderrCapture;

namespace {

// Sets WEXOLO_LOG (or unsets it, for no value) while it lives.
class ScopedLogVariable {
public:
    // The old value is copied into a string before the variable changes, because the pointer from
    // getenv may not outlive a setenv. A null value means unset, which the threshold test treats
    // as a case apart from the empty text.
    explicit ScopedLogVariable(const char* value) {
        if (const char* old = getenv("WEXOLO_LOG"))
            _saved = old;
        if (value) {
            setenv("WEXOLO_LOG", value, 1);
        } else {
            unsetenv("WEXOLO_LOG");
        }
    }
    ~ScopedLogVariable() {
        if (_saved) {
            setenv("WEXOLO_LOG", _saved->c_str(), 1);
        } else {
            unsetenv("WEXOLO_LOG");
        }
    }

private:
    // Holds nothing when the variable was not set at first, so the destructor can tell that from a
    // variable set to an empty text.
    std::optional<std::string> _saved;
};

// One line of each level, as the modules write them.
void logOneOfEach() {
    ENGINE_LOG("scene: debug line");
    ENGINE_LOG_INFO("audio: info line");
    ENGINE_LOG_WARNING("texture: warning line");
    ENGINE_LOG_ERROR("tmx: stage_07.tmx: error line");
}

// Counts how often a log argument is evaluated; formatted() returns the new count, so the first
// evaluation after a reset prints 1.
int gFormatted = 0;
int formatted() {
    return ++gFormatted;
}

// Each case sets the variable and asks for the threshold again, so the function must read the
// environment on each call. Unset and empty both give Warning silently, while an unknown name such
// as loud also gives Warning but logs one line about it.
TEST(Log, TheThresholdComesFromWexoloLog) {
    struct Case {
        const char* label;
        const char* value;
        LogLevel expected;
        bool warned;
    };
    const Case cases[] = {
        {"unset", nullptr, LogLevel::Warning, false},     {"empty", "", LogLevel::Warning, false},
        {"debug", "debug", LogLevel::Debug, false},       {"info", "info", LogLevel::Info, false},
        {"warning", "warning", LogLevel::Warning, false}, {"error", "error", LogLevel::Error, false},
        {"any case", "DeBuG", LogLevel::Debug, false},    {"unknown", "loud", LogLevel::Warning, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const ScopedLogVariable variable(c.value);
        LogCapture log;
        EXPECT_EQ(engine::logThresholdFromEnvironment(), c.expected);
        if (c.warned) {
            ASSERT_EQ(log.lines(LogLevel::Warning).size(), 1u);
            EXPECT_EQ(
                log.lines(LogLevel::Warning)[0],
                "log: WEXOLO_LOG=loud is not debug, info, warning or error; warnings and errors are written");
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
    }
}

// With Info as the threshold, three of the four lines come out. The expected text also fixes that
// nothing is put before a line and that one newline follows it.
TEST(Log, StandardErrorTakesTheLinesAtOrAboveTheThreshold) {
    struct Case {
        const char* label;
        LogLevel threshold;
        const char* expected;
    };
    const Case cases[] = {
        {"debug", LogLevel::Debug,
         "scene: debug line\naudio: info line\ntexture: warning line\ntmx: stage_07.tmx: error line\n"},
        {"info", LogLevel::Info, "audio: info line\ntexture: warning line\ntmx: stage_07.tmx: error line\n"},
        {"warning", LogLevel::Warning, "texture: warning line\ntmx: stage_07.tmx: error line\n"},
        {"error", LogLevel::Error, "tmx: stage_07.tmx: error line\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const ScopedLogThreshold threshold(c.threshold);
        StderrCapture capture;
        logOneOfEach();
        EXPECT_EQ(capture.text(), c.expected);
    }
}

// formatted() stands among the macro's arguments, so a count of 0 after the first two lines shows
// that the macro tests the level before it evaluates them. The warning then takes the count to 1.
TEST(Log, ALineNobodyTakesIsNotFormatted) {
    const ScopedLogThreshold threshold(LogLevel::Warning);
    gFormatted = 0;
    StderrCapture capture;
    ENGINE_LOG("scene: %d", formatted());
    ENGINE_LOG_INFO("scene: %d", formatted());
    EXPECT_EQ(gFormatted, 0);
    ENGINE_LOG_WARNING("scene: %d", formatted());
    EXPECT_EQ(gFormatted, 1);
    EXPECT_EQ(capture.text(), "scene: 1\n");
}

TEST(Log, TheSinkSeesWhatStandardErrorDoesNot) {
    const ScopedLogThreshold threshold(LogLevel::Error);
    StderrCapture capture;
    LogCapture log;
    logOneOfEach();
    EXPECT_EQ(capture.text(), "tmx: stage_07.tmx: error line\n");
    const std::vector<std::string> expected = {"scene: debug line", "audio: info line",
                                               "texture: warning line", "tmx: stage_07.tmx: error line"};
    EXPECT_EQ(log.lines(), expected);
}

std::vector<std::string> gSunk;

TEST(Log, ASinkTakesLinesFromItsOwnMinimum) {
    const ScopedLogThreshold threshold(LogLevel::Error);
    gSunk.clear();
    gFormatted = 0;
    engine::setLogSink([](LogLevel, const char* line) { gSunk.emplace_back(line); }, LogLevel::Info);
    StderrCapture capture;
    // Below both the sink's Info and the threshold's Error, so its argument must stay unevaluated.
    ENGINE_LOG("scene: %d", formatted());
    logOneOfEach();
    // Takes the sink out before the checks, so that later tests do not write into gSunk.
    engine::setLogSink(nullptr);
    EXPECT_EQ(gFormatted, 0);
    const std::vector<std::string> expected = {"audio: info line", "texture: warning line",
                                               "tmx: stage_07.tmx: error line"};
    EXPECT_EQ(gSunk, expected);
    EXPECT_EQ(capture.text(), "tmx: stage_07.tmx: error line\n");
}

TEST(Log, ALongLineIsWrittenWhole) {
    const ScopedLogThreshold threshold(LogLevel::Warning);
    // Long enough to show up a small fixed buffer: 6 characters of prefix, 3000 of text and the
    // newline must come out as 3007.
    const std::string longText(3000, 'x');
    StderrCapture capture;
    ENGINE_LOG_ERROR("font: %s", longText.c_str());
    EXPECT_EQ(capture.text(), "font: " + longText + "\n");
}

}  // namespace
