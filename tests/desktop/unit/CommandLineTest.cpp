/*
 * Runs command lines as plain argument lists through parseCommandLine and looks at what comes
 * back: ok() with the options filled in, or a message saying what is wrong. No window is opened
 * and no game is started, so the tests rest on the parser alone. The accepted forms come first,
 * then a table of rejected ones, and last a check that the usage line and the help text both keep
 * up with the option names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandLine.h"

namespace {

using wexolo::Options;
using wexolo::parseCommandLine;

TEST(CommandLine, DefaultsWithoutArguments) {
    const auto result = parseCommandLine({});
    ASSERT_TRUE(result.ok()) << result.error;
    const Options& o = result.options;
    EXPECT_EQ(o.windowWidth, 450);
    EXPECT_EQ(o.windowHeight, 800);
    // Stage and frames count as false while not given. Both options refuse 0 on the command line,
    // so a value that was given cannot be mistaken for a missing one.
    EXPECT_FALSE(o.stage);
    EXPECT_FALSE(o.frames);
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.mute);
    EXPECT_FALSE(o.traceHost);
    EXPECT_TRUE(o.scriptFile.empty());
    EXPECT_TRUE(o.dataDir.empty());
}

TEST(CommandLine, EveryOptionTakesItsValue) {
    // A valued option takes the argument after it, while --headless, --mute and --trace-host take
    // none: "--frames" right after "--headless" is still read as an option.
    const auto result =
        parseCommandLine({"--size", "300x640", "--stage", "50", "--headless", "--frames", "90", "--script",
                          "in.txt", "--record", "out.txt", "--screenshot", "s.png", "--data-dir", "/d",
                          "--resources", "/r", "--mute", "--trace-host"});
    ASSERT_TRUE(result.ok()) << result.error;
    const Options& o = result.options;
    EXPECT_EQ(o.windowWidth, 300);
    EXPECT_EQ(o.windowHeight, 640);
    EXPECT_EQ(o.stage, 50);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 90);
    EXPECT_EQ(o.scriptFile, "in.txt");
    EXPECT_EQ(o.recordFile, "out.txt");
    EXPECT_EQ(o.screenshotFile, "s.png");
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_EQ(o.resourcesDir, "/r");
    EXPECT_TRUE(o.mute);
    EXPECT_TRUE(o.traceHost);
}

TEST(CommandLine, ValuesMayFollowAnEqualsSign) {
    // The text before the equals sign is the option and the text after it the value, so
    // "--size=200x400" is one argument. 200 is also the smallest width accepted.
    const auto result = parseCommandLine({"--stage=7", "--size=200x400", "--data-dir=/tmp/x"});
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.options.stage, 7);
    EXPECT_EQ(result.options.windowWidth, 200);
    EXPECT_EQ(result.options.dataDir, "/tmp/x");
}

TEST(CommandLine, AnOptionLikeValueGoesAfterAnEqualsSign) {
    // The value may begin with dashes because it sits in the same argument as its option; as an
    // argument of its own it would be refused as an option. 4294967295 is the largest frame count
    // accepted, and one more is among the bad cases below.
    const auto result = parseCommandLine({"--script=--odd.txt", "--frames", "4294967295", "--trace-sound"});
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.options.scriptFile, "--odd.txt");
    EXPECT_EQ(result.options.frames, 4294967295L);
    EXPECT_TRUE(result.options.traceSound);
}

TEST(CommandLine, HelpIsAskedFor) {
    EXPECT_TRUE(parseCommandLine({"--help"}).options.help);
    EXPECT_TRUE(parseCommandLine({"-h"}).options.help);
}

// One rejected command line. The label is printed on failure, and messagePart is a piece the error
// must contain, so the wording around it can change freely.
struct BadCase {
    const char* label;
    std::vector<std::string> arguments;
    const char* messagePart;
};

TEST(CommandLine, BadCommandLinesAreRejectedWithWhatIsWrong) {
    // Several rows sit right beside a limit: stage 51 fails where 50 passes above, and a width of
    // 199 is one short of the smallest window. "0x800" is read as width 0 and height 800, not as a
    // hexadecimal number.
    const BadCase cases[] = {
        {"unknown option", {"--fullscreen"}, "unknown option '--fullscreen'"},
        {"bare word", {"stage1"}, "unknown option 'stage1'"},
        {"stage missing", {"--stage"}, "--stage needs"},
        {"stage zero", {"--stage", "0"}, "--stage needs"},
        {"stage beyond the last", {"--stage", "51"}, "--stage needs"},
        {"stage not a number", {"--stage", "one"}, "--stage needs"},
        {"stage with a sign", {"--stage", "+3"}, "--stage needs"},
        {"stage with trailing text", {"--stage", "3x"}, "--stage needs"},
        {"frames zero", {"--frames", "0"}, "--frames needs"},
        {"frames negative", {"--frames", "-5"}, "--frames needs"},
        {"frames overflowing",
         {"--frames", "99999999999999999999999"},
         "--frames 99999999999999999999999 is too many"},
        {"frames beyond the frame counter", {"--frames", "4294967296"}, "at most 4294967295"},
        {"frames a word", {"--frames", "ten"}, "at least 1, not 'ten'"},
        {"size without x", {"--size", "450"}, "--size needs"},
        {"size zero", {"--size", "0x800"}, "--size needs"},
        {"size below the smallest window", {"--size", "199x800"}, "each 200 to 16384"},
        {"size too large", {"--size", "450x100000"}, "--size needs"},
        {"size with junk", {"--size", "450x800x2"}, "--size needs"},
        {"size missing", {"--size"}, "--size needs"},
        {"script missing", {"--script"}, "--script needs"},
        {"script empty", {"--script="}, "--script needs"},
        {"record missing", {"--record"}, "--record needs"},
        {"screenshot missing", {"--screenshot"}, "--screenshot needs"},
        {"data dir missing", {"--data-dir"}, "--data-dir needs"},
        {"resources missing", {"--resources"}, "--resources needs"},
        {"flag with a value", {"--headless=yes"}, "--headless takes no value"},
        {"script followed by an option",
         {"--script", "--data-dir", "d"},
         "--script needs a file, not the option '--data-dir'"},
        {"frames followed by an option", {"--frames", "--headless"}, "not the option '--headless'"},
        {"size followed by an option", {"--size", "--mute"}, "not the option '--mute'"},
        {"record over the script", {"--script", "a.txt", "--record", "a.txt"}, "overwrite"},
    };
    for (const BadCase& c : cases) {
        // EXPECT rather than ASSERT lets the loop go on after a failed row, so one run shows which
        // rows are broken.
        const auto result = parseCommandLine(c.arguments);
        EXPECT_FALSE(result.ok()) << c.label;
        EXPECT_NE(result.error.find(c.messagePart), std::string::npos) << c.label << ": " << result.error;
    }
}

TEST(CommandLine, UsageNamesEveryOption) {
    const std::string usage = wexolo::usageLine();
    // This list is kept by hand: a new option must be added here too, or its absence from the two
    // texts goes unnoticed.
    for (const char* option :
         {"--size", "--stage", "--headless", "--frames", "--script", "--record", "--screenshot", "--data-dir",
          "--resources", "--mute", "--trace-host", "--trace-sound", "--help"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
        EXPECT_NE(std::string(wexolo::helpText()).find(option), std::string::npos) << option;
    }
}

}  // namespace
