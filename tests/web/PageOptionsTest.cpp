/*
 * Checks how a query string becomes page options, through two tables fed to parsePageOptions. The
 * first holds queries that must parse and compares five options for each, so a switch that
 * disturbs another option is noticed. The second holds queries that must be refused and looks for
 * a telling fragment in the error text. Every case puts its label in a scoped trace, which names
 * it when a check fails.
 */
#include <gtest/gtest.h>

#include "PageOptions.h"

using wexolo::parsePageOptions;

TEST(PageOptions, ReadsTheSwitchesOfTheQuery) {
    struct Case {
        const char* label;
        const char* query;
        int stage;  // 0: none
        const char* script;
        bool fast;
        bool trace;
        uint32_t frames;  // 0: none
    };
    const Case cases[] = {
        {"nothing", "", 0, "", false, false, 0},
        {"a lone question mark", "?", 0, "", false, false, 0},
        {"every switch", "?stage=12&script=play.txt&fast&trace=host&frames=600", 12, "play.txt", true, true,
         600},
        {"without the question mark, empty pairs skipped", "fast&&stage=50&", 50, "", true, false, 0},
        {"fast with an empty value", "?fast=", 0, "", true, false, 0},
        {"percent escapes", "?script=stage%5F1.txt&st%61ge=3", 3, "stage_1.txt", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto result = parsePageOptions(c.query);
        // ASSERT leaves the whole test at the first refusal, so the options of a failed parse are
        // not compared.
        ASSERT_TRUE(result.ok()) << result.error;
        // An absent stage reads as 0 here. The second table expects a written stage=0 or frames=0
        // to be refused, so the two cannot be confused.
        EXPECT_EQ(result.options.stage.value_or(0), c.stage);
        EXPECT_EQ(result.options.scriptFile, c.script);
        EXPECT_EQ(result.options.fast, c.fast);
        EXPECT_EQ(result.options.traceHost, c.trace);
        EXPECT_EQ(result.options.frames.value_or(0), c.frames);
    }
}

TEST(PageOptions, RefusesWhatItCannotObey) {
    const struct {
        const char* label;
        const char* query;
        const char* says;
    } cases[] = {
        {"stage 0", "?stage=0", "stage=0"},
        {"stage past the last", "?stage=51", "stage=51"},
        {"stage not a number", "?stage=one", "stage=one"},
        {"stage with a sign", "?stage=%2B3", "stage=+3"},
        {"a plus is a space", "?stage=+3", "stage= 3"},
        {"stage without a value", "?stage", "stage="},
        {"script in another folder", "?script=../secret.txt", "not a plain file name"},
        {"script elsewhere by escape", "?script=%2Fetc%2Fpasswd", "not a plain file name"},
        {"script on another site", "?script=http://example.org/x.txt", "not a plain file name"},
        {"script hidden file", "?script=.profile", "not a plain file name"},
        {"fast with a value", "?fast=1", "fast takes no value"},
        {"another trace", "?trace=all", "trace=all"},
        {"no frames", "?frames=0", "frames=0"},
        {"frames beyond 32 bits", "?frames=4294967296", "frames=4294967296"},
        {"broken escape", "?stage=%4", "percent escape"},
        {"unknown switch", "?sound=off", "unknown switch 'sound'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto result = parsePageOptions(c.query);
        EXPECT_FALSE(result.ok());
        // The fragments quote decoded values: %2B3 appears as +3, while a bare plus has become a
        // space. 4294967296 is 2^32, one more than uint32_t holds.
        EXPECT_NE(result.error.find(c.says), std::string::npos) << result.error;
        EXPECT_FALSE(result.options.stage.has_value());
    }
}
