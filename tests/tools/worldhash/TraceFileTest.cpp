// The expected traces of the world: written and read back unchanged, malformed lines refused with
// their line number, and a difference placed in the second of play where the worlds parted.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "TraceFile.h"
#include "support/TempDir.h"

using namespace worldhash;

namespace {

// A trace of 190 frames with three checkpoints, one for each full second of 60 frames; the last 10
// frames are covered by the final hash alone. The hashes include leading zeros, a lone 1 and the
// top bit, so that padding and the full 64-bit range are exercised.
WorldTrace sampleTrace() {
    WorldTrace trace;
    trace.stage = 7;
    trace.seed = 12345;
    trace.outcome = "won";
    trace.frames = 190;
    trace.hash = 0x0123456789abcdefull;
    trace.seconds = {0xffffffffffffffffull, 0x1ull, 0x8000000000000000ull};
    return trace;
}

TEST(TraceFileTest, WrittenTracesReadBackTheSame) {
    wexolo_test::TempDir dir;
    const std::string path = dir.file("traces.txt");
    std::FILE* out = std::fopen(path.c_str(), "w");
    ASSERT_NE(out, nullptr);
    // The reader has to pass over comments and blank lines before the first trace.
    std::fputs("# a comment\n\n", out);
    // The same stage under another seed must be kept as a separate entry, and a trace without
    // checkpoints must read back with none.
    WorldTrace second = sampleTrace();
    second.seed = 1;
    second.seconds.clear();
    writeTrace(out, sampleTrace());
    writeTrace(out, second);
    std::fclose(out);

    std::map<TraceKey, WorldTrace> traces;
    std::string error;
    ASSERT_TRUE(readTraces(path, traces, error)) << error;
    ASSERT_EQ(traces.size(), 2u);
    const WorldTrace& read = traces.at({7, 12345});
    EXPECT_EQ(read.outcome, "won");
    EXPECT_EQ(read.frames, 190);
    EXPECT_EQ(read.hash, sampleTrace().hash);
    EXPECT_EQ(read.seconds, sampleTrace().seconds);
    EXPECT_TRUE(traces.at({7, 1}).seconds.empty());
}

TEST(TraceFileTest, MalformedFilesAreRefusedWithTheirLine) {
    struct Case {
        const char* label;
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"a short hash", "1 1 won 157 6daf50d524ff04b\n", "traces.txt:1:"},
        {"a missing field", "# header\n1 1 won 6daf50d524ff04b8\n", "traces.txt:2:"},
        {"a checkpoint that is no hash", "1 1 won 157 6daf50d524ff04b8 6a7d24dcccd3725z\n", "not a hash"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        wexolo_test::TempDir dir;
        const std::string path = dir.file("traces.txt");
        std::ofstream(path) << c.text;
        std::map<TraceKey, WorldTrace> traces;
        std::string error;
        EXPECT_FALSE(readTraces(path, traces, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    std::map<TraceKey, WorldTrace> traces;
    std::string error;
    // A file that cannot be opened is a failure, not an empty set of traces.
    EXPECT_FALSE(readTraces("/nonexistent/traces.txt", traces, error));
}

TEST(TraceFileTest, ADifferenceNamesTheSecondWhereTheWorldsParted) {
    struct Case {
        const char* label;
        // Lambdas without captures convert to this plain function pointer.
        void (*change)(WorldTrace&);
        const char* where;  // empty: no difference
    };
    // Checkpoint i closes frames 60 * i + 1 to 60 * (i + 1), so index 1 means frames 61-120. When
    // only the final hash differs, the worlds parted after frame 180, and the whole fourth second
    // is named although play stopped at 190.
    const Case cases[] = {
        {"the same trace", [](WorldTrace&) {}, ""},
        {"parted in the second second",
         [](WorldTrace& t) {
             // Worlds that have parted stay apart, so the later checkpoint and the final hash
             // change too; the report must name the earliest difference.
             t.seconds[1] ^= 1;
             t.seconds[2] ^= 1;
             t.hash ^= 1;
         },
         "frames 61-120"},
        {"parted after the last checkpoint", [](WorldTrace& t) { t.hash ^= 1; }, "frames 181-240"},
        {"another outcome", [](WorldTrace& t) { t.outcome = "lost"; }, "lost after 190 frames, expected won"},
        {"longer play", [](WorldTrace& t) { t.frames = 191; }, "after 191 frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WorldTrace actual = sampleTrace();
        c.change(actual);
        const std::string difference = compareTraces(sampleTrace(), actual);
        // An empty string is found in any text, so the case without a difference needs an exact
        // comparison.
        if (*c.where == '\0') {
            EXPECT_EQ(difference, "");
        } else {
            EXPECT_NE(difference.find(c.where), std::string::npos) << difference;
        }
    }
}

}  // namespace
