/*
 * Feeds script texts to parseInputScript and checks the events, or the error, that come back;
 * formatScriptEvent is tested as its inverse. A script has one event per line: a frame number, an
 * event name and its operands, with blank lines and # comments skipped. Parsing is all or nothing:
 * one bad line gives an error that starts with file and line number, and no events. Fixed cases
 * pin the syntax, then seeded random input checks the round trip and the behaviour on damaged
 * texts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "InputScript.h"

namespace {

using wexolo::formatScriptEvent;
using wexolo::parseInputScript;
using wexolo::ScriptEvent;
using Kind = wexolo::ScriptEvent::Kind;

TEST(InputScript, ReadsEveryEventKindInOrder) {
    // The text mixes what an edited file may hold: leading blanks, a tab, a trailing comment, an
    // exponent and a CRLF line end. Two events share frame 3, which is allowed because frames may
    // repeat but not go back.
    const auto result = parseInputScript(
        "# a comment line\n"
        "\n"
        "0 down 10 20.5\n"
        "  3\tmove -4.25 1e2   # trailing comment\n"
        "3 up 160 284\r\n"
        "60 background\n"
        "90 foreground\n"
        "120 screenshot out/shot.png\n",
        "play.txt");
    ASSERT_TRUE(result.ok()) << result.error;
    // Eight lines give six events, as the comment and the blank line produce none.
    ASSERT_EQ(result.events.size(), 6u);
    const ScriptEvent& down = result.events[0];
    EXPECT_EQ(down.frame, 0u);
    EXPECT_EQ(down.kind, Kind::Down);
    EXPECT_FLOAT_EQ(down.x, 10.0f);
    EXPECT_FLOAT_EQ(down.y, 20.5f);
    EXPECT_EQ(result.events[1].kind, Kind::Move);
    EXPECT_FLOAT_EQ(result.events[1].x, -4.25f);
    EXPECT_FLOAT_EQ(result.events[1].y, 100.0f);
    EXPECT_EQ(result.events[2].kind, Kind::Up);
    EXPECT_EQ(result.events[3].kind, Kind::Background);
    EXPECT_EQ(result.events[3].frame, 60u);
    EXPECT_EQ(result.events[4].kind, Kind::Foreground);
    EXPECT_EQ(result.events[5].kind, Kind::Screenshot);
    EXPECT_EQ(result.events[5].file, "out/shot.png");
}

TEST(InputScript, EmptyAndCommentOnlyTextsHoldNoEvents) {
    // A text without events is a valid script, not an error. The lone "\r\n" shows that a carriage
    // return does not turn a blank line into a malformed one.
    for (const char* text : {"", "\n\n", "# nothing\n   # still nothing", "\r\n"}) {
        const auto result = parseInputScript(text, "empty.txt");
        EXPECT_TRUE(result.ok()) << text;
        EXPECT_TRUE(result.events.empty()) << text;
    }
}

// One malformed script. The line is counted from 1 and includes blank and comment lines, as an
// editor would show it.
struct BadLine {
    const char* label;
    const char* text;
    int line;
    const char* messagePart;
};

TEST(InputScript, MalformedLinesAreNamedByFileAndLine) {
    const BadLine cases[] = {
        {"no frame", "down 1 2\n", 1, "not a frame number"},
        {"negative frame", "-1 down 1 2\n", 1, "not a frame number"},
        {"frame too large", "4294967296 down 1 2\n", 1, "not a frame number"},
        {"fractional frame", "1.5 down 1 2\n", 1, "not a frame number"},
        {"frame alone", "0 down 1 2\n7\n", 2, "missing"},
        {"unknown event", "0 tap 1 2\n", 1, "unknown event 'tap'"},
        {"event in capitals", "0 DOWN 1 2\n", 1, "unknown event"},
        {"one coordinate", "# c\n\n0 down 1\n", 3, "two coordinates"},
        {"three coordinates", "0 move 1 2 3\n", 1, "two coordinates"},
        {"mouse in capitals", "0 move 1 2 MOUSE\n", 1, "not 'MOUSE'"},
        {"mouse without coordinates", "0 up mouse\n", 1, "two coordinates"},
        {"mouse and more", "0 down 1 2 mouse now\n", 1, "two coordinates"},
        {"mouse on a lifecycle event", "0 background mouse\n", 1, "takes nothing"},
        {"word for a coordinate", "0 up x 2\n", 1, "finite numbers"},
        {"not a number", "0 up nan 2\n", 1, "finite numbers"},
        {"infinite", "0 up 1 inf\n", 1, "finite numbers"},
        {"overflowing float", "0 up 1 1e99\n", 1, "finite numbers"},
        {"trailing junk on a number", "0 up 1 2px\n", 1, "finite numbers"},
        {"background with operands", "0 background now\n", 1, "takes nothing"},
        {"back with operands", "0 back 1 2\n", 1, "back takes nothing"},
        {"screenshot without a file", "0 screenshot\n", 1, "one file name"},
        {"screenshot with two files", "0 screenshot a.png b.png\n", 1, "one file name"},
        {"frames going back", "5 down 1 2\n4 up 1 2\n", 2, "must not go back"},
        {"control character", "0 down 1 2\n1 up\x01 1 2\n", 2, "control character"},
    };
    for (const BadLine& c : cases) {
        const auto result = parseInputScript(c.text, "bad.txt");
        EXPECT_FALSE(result.ok()) << c.label;
        // Good lines ahead of the bad one are dropped too: "frames going back" has a valid first
        // line and still yields no events.
        EXPECT_TRUE(result.events.empty()) << c.label;
        const std::string prefix = "bad.txt:" + std::to_string(c.line) + ": ";
        // Starts-with test: for that same row the error must begin with "bad.txt:2: ".
        EXPECT_EQ(result.error.rfind(prefix, 0), 0u) << c.label << ": " << result.error;
        EXPECT_NE(result.error.find(c.messagePart), std::string::npos) << c.label << ": " << result.error;
    }
}

TEST(InputScript, NulInsideALineIsRejected) {
    // The length is given because a string built from the literal alone would end at the NUL. The
    // first line has 11 characters and the second 10, with the NUL counted, which makes 21.
    const std::string text("0 down 1 2\n1 up 1\0 2\n", 21);
    const auto result = parseInputScript(text, "nul.txt");
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error.rfind("nul.txt:2: ", 0), 0u) << result.error;
}

TEST(InputScript, FormattedEventsReadBackExactly) {
    // A fixed seed keeps the run repeatable, so a failing index can be looked at again.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-1000.0f, 1000.0f);
    const Kind kinds[] = {Kind::Down, Kind::Move, Kind::Up};
    std::string text;
    std::vector<ScriptEvent> written;
    for (uint32_t i = 0; i < 300; ++i) {
        ScriptEvent event;
        // Frames rise by 3, from 0 to 897, because the parser refuses a script whose frames go
        // back.
        event.frame = i * 3;
        event.kind = kinds[i % 3];
        event.x = coordinate(random);
        // The first y is the float just above 0.1. Written with six digits it would read back as
        // 0.1, a different float, so this value catches a formatter that prints too few digits.
        event.y = i == 0 ? std::nextafter(0.1f, 1.0f) : coordinate(random);
        // The mark follows a cycle of 7 and the kinds a cycle of 3, so down, move and up all occur
        // both with and without it.
        event.mouse = i % 7 < 3;
        written.push_back(event);
        text += formatScriptEvent(event) + "\n";
    }
    ScriptEvent background;
    // The largest frame number must survive as well. It comes last, since no later frame could
    // follow it.
    background.frame = 4294967295u;
    background.kind = Kind::Background;
    written.push_back(background);
    text += formatScriptEvent(background) + "\n";

    const auto result = parseInputScript(text, "round.txt");
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_EQ(result.events.size(), written.size());
    for (size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(result.events[i].frame, written[i].frame) << i;
        EXPECT_EQ(result.events[i].kind, written[i].kind) << i;
        EXPECT_EQ(result.events[i].mouse, written[i].mouse) << i;
        // Bit for bit: a replay must hand the engine the very same numbers.
        EXPECT_EQ(std::memcmp(&result.events[i].x, &written[i].x, sizeof(float)), 0) << i;
        EXPECT_EQ(std::memcmp(&result.events[i].y, &written[i].y, sizeof(float)), 0) << i;
    }
}

TEST(InputScript, FormatWritesTheScriptSyntax) {
    ScriptEvent down;
    down.frame = 12;
    down.kind = Kind::Down;
    down.x = 160;
    down.y = 284.5f;
    // Numbers take their short form: 160 has no decimal point, and 284.5 no trailing zeros.
    EXPECT_EQ(formatScriptEvent(down), "12 down 160 284.5");
    down.mouse = true;
    // The mouse mark is a last word on the line, written when set; without it the line ends after
    // the coordinates.
    EXPECT_EQ(formatScriptEvent(down), "12 down 160 284.5 mouse");
    ScriptEvent foreground;
    foreground.frame = 3;
    foreground.kind = Kind::Foreground;
    EXPECT_EQ(formatScriptEvent(foreground), "3 foreground");
    ScriptEvent back;
    back.frame = 4;
    back.kind = Kind::Back;
    EXPECT_EQ(formatScriptEvent(back), "4 back");
    // Back is also read here, because the test of event kinds above does not contain it.
    const auto read = parseInputScript("4 back\n", "back.txt");
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.events.at(0).kind, Kind::Back);
    ScriptEvent shot;
    shot.frame = 9;
    shot.kind = Kind::Screenshot;
    shot.file = "a.png";
    EXPECT_EQ(formatScriptEvent(shot), "9 screenshot a.png");
}

// Random bytes and mutated scripts: the parser answers every one with events or an error naming a line,
// and never reads past the text.
TEST(InputScript, ArbitraryBytesGiveEventsOrALineError) {
    std::mt19937 random(1234);
    const std::string seed = "0 down 10 20\n5 move 11 21\n9 up 12 22\n30 background\n31 foreground\n";
    for (int round = 0; round < 3000; ++round) {
        std::string text = seed;
        const int edits = 1 + static_cast<int>(random() % 8);
        for (int e = 0; e < edits; ++e) {
            // The position may equal the size, which is right for an insertion at the end. Erasing
            // and overwriting skip that value, as no character is there; this also covers a text
            // that has become empty.
            const size_t at = random() % (text.size() + 1);
            switch (random() % 3) {
                case 0:
                    // Any byte value may go in, including NUL, line breaks and bytes above 127, so
                    // lines can be split, joined or filled with control characters.
                    text.insert(at, 1, static_cast<char>(random() % 256));
                    break;
                case 1:
                    if (at < text.size())
                        text.erase(at, 1);
                    break;
                default:
                    if (at < text.size())
                        text[at] = static_cast<char>(random() % 256);
                    break;
            }
        }
        const auto result = parseInputScript(text, "fuzz.txt");
        // Some edits leave a valid script, so both outcomes are accepted. What must hold then is
        // that frames do not go back; otherwise the error names the file and no events are left.
        if (result.ok()) {
            for (size_t i = 1; i < result.events.size(); ++i)
                EXPECT_LE(result.events[i - 1].frame, result.events[i].frame);
        } else {
            EXPECT_EQ(result.error.rfind("fuzz.txt:", 0), 0u) << result.error;
            EXPECT_TRUE(result.events.empty());
        }
    }
}

}  // namespace
