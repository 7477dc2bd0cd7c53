// wexolo-worldhash: plays every stage's published solution with several seeds of the blast's draws
// and either writes the traces of the physics world (--write) or checks them against a file
// (--check), so that x86-64, arm64 and WebAssembly builds are held to the same world.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "Probes.h"
#include "TraceFile.h"
#include "WorldTrace.h"
#include "engine/base/AutoreleasePool.h"

using namespace worldhash;

namespace {

constexpr int kStageCount = 50;
constexpr const char* kRegenerate =
    "If the change is meant to alter the world, regenerate the expected traces with\n"
    "    bash scripts/world-hashes\n"
    "and say in the commit why the world changed.\n";

const char* usage() {
    return "usage: wexolo-worldhash (--write FILE | --check FILE) [--stage N ...] [--seed N ...]\n"
           "                        [--resources DIR]\n"
           "Plays each stage's \"solution\" touch (all stages by default) with each seed (1, 2 and 12345\n"
           "by default) and hashes every body of the physics world after every frame.\n";
}

// Succeeds only if strtoul used at least one character and stopped at the end of the text, so an
// empty argument and "12x" are both refused, as is a value above `high`.
bool parseCount(const char* text, unsigned long high, unsigned long& value) {
    char* end = nullptr;
    value = std::strtoul(text, &end, 10);
    return end != text && *end == '\0' && value <= high;
}

// mkdtemp writes the real name over the X's in `pattern`; an empty string means that no directory
// was made.
std::string makeScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wexolo-worldhash-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace

// Returns 0 when the traces were written or all match, 1 when a step fails or a trace differs, and
// 2 for a bad command line.
int main(int argc, char** argv) {
    std::string writePath, checkPath, resources = WEXOLO_SOURCE_RESOURCES;
    std::vector<int> stages;
    std::vector<unsigned> seeds;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that comes last has no value, matches none of the branches and ends in the
        // usage text.
        const bool hasValue = i + 1 < argc;
        // Stage 0 parses but is refused by the extra test below, while 0 is accepted as a seed.
        unsigned long value = 0;
        if (arg == "--write" && hasValue) {
            writePath = argv[++i];
        } else if (arg == "--check" && hasValue) {
            checkPath = argv[++i];
        } else if (arg == "--resources" && hasValue) {
            resources = argv[++i];
        } else if (arg == "--stage" && hasValue && parseCount(argv[++i], kStageCount, value) && value > 0) {
            stages.push_back(static_cast<int>(value));
        } else if (arg == "--seed" && hasValue && parseCount(argv[++i], 0xffffffffu, value)) {
            seeds.push_back(static_cast<unsigned>(value));
        } else {
            std::fputs(usage(), stderr);
            return 2;
        }
    }
    // Equal means that both paths are empty or both are given; exactly one of the two modes must
    // be chosen.
    if (writePath.empty() == checkPath.empty()) {
        std::fputs(usage(), stderr);
        return 2;
    }
    // Repeated options add up, and the defaults apply only where none was given. With neither
    // option, 50 stages and 3 seeds make 150 traces.
    if (stages.empty()) {
        for (int stage = 1; stage <= kStageCount; ++stage)
            stages.push_back(stage);
    }
    if (seeds.empty())
        seeds = {1, 2, 12345};

    std::map<TraceKey, WorldTrace> expected;
    std::string error;
    // Read before the game is launched, so that a malformed file ends the run before anything is
    // played.
    if (!checkPath.empty() && !readTraces(checkPath, expected, error)) {
        std::fprintf(stderr, "wexolo-worldhash: %s\n", error.c_str());
        return 1;
    }
    const std::string scratch = makeScratchDir();
    if (scratch.empty()) {
        std::perror("wexolo-worldhash: scratch directory");
        return 1;
    }
    // A failed launch is reported in the loop below, which runs at least once because `stages` is
    // not empty here.
    bool ok = solver::GameHarness::launch(resources, scratch + "/store.sqlite");
    std::vector<WorldTrace> traces;
    int differing = 0;
    for (int stage : stages) {
        engine::Vec2 touch;
        // `ok` is tested first, so no solution is looked up and nothing is played without a
        // launched game.
        if (!ok || !solver::readPublishedSolution(stage, touch, error)) {
            std::fprintf(stderr, "wexolo-worldhash: %s\n", ok ? error.c_str() : "the game did not launch");
            ok = false;
            break;
        }
        for (unsigned seed : seeds) {
            traces.push_back(traceSolution(stage, seed, touch.x, touch.y));
            if (checkPath.empty())
                continue;
            // The lookup goes from the played traces to the file. A trace missing from the file
            // counts as a difference, but expected traces that were not played are ignored, so a
            // few stages can be checked against the full file.
            const auto found = expected.find({stage, seed});
            const std::string difference = found == expected.end()
                                               ? "stage " + std::to_string(stage) + " seed " +
                                                     std::to_string(seed) + ": no expected trace"
                                               : compareTraces(found->second, traces.back());
            if (!difference.empty()) {
                std::fprintf(stderr, "wexolo-worldhash: %s\n", difference.c_str());
                ++differing;
            }
        }
    }
    engine::AutoreleasePool::current().clear();
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    // Tested only after the cleanup, so that a failed run removes its scratch directory too.
    if (!ok)
        return 1;

    if (!writePath.empty()) {
        // Opening the file empties it, so this waits until every stage has been played; a run that
        // fails earlier leaves the old traces as they were.
        std::FILE* out = std::fopen(writePath.c_str(), "w");
        if (!out) {
            std::perror(("wexolo-worldhash: " + writePath).c_str());
            return 1;
        }
        // Both heading lines start with #, which readTraces skips.
        std::fprintf(out,
                     "# The physics world of every stage's solution, written by wexolo-worldhash --write:\n"
                     "# STAGE SEED OUTCOME FRAMES HASH [HASH AFTER EACH %d FRAMES...]\n",
                     kFramesPerCheckpoint);
        for (const WorldTrace& trace : traces)
            writeTrace(out, trace);
        // Closing flushes what is still buffered, so an error such as a full disk may show only
        // here; the exit status follows it.
        const bool written = std::fclose(out) == 0;
        std::printf("wexolo-worldhash: %zu traces written to %s\n", traces.size(), writePath.c_str());
        return written ? 0 : 1;
    }
    // Reached only in check mode. Every difference was printed as it was found, so only the total
    // and the advice on regenerating remain.
    if (differing > 0) {
        std::fprintf(stderr, "wexolo-worldhash: %d of %zu traces differ from %s\n%s", differing, traces.size(),
                     checkPath.c_str(), kRegenerate);
        return 1;
    }
    std::printf("wexolo-worldhash: %zu traces match %s\n", traces.size(), checkPath.c_str());
    return 0;
}
