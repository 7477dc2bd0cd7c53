/*
 * Turns the command line into solver options in one pass from left to right, then settles the list
 * of stages. Each numeric value goes through one strict parser that checks form and range, and the
 * caller adds a whole-number test where fractions make no sense. The first bad argument ends the
 * parse with a message in the error string, and options read before it stay set. A repeated
 * single-value option keeps its last value, while stages add up.
 */
#include "SolverOptions.h"

#include <cstdlib>

namespace solver {

namespace {

// The whole text must be a number: an empty string stops at its start and "4x" leaves a tail, so
// both fail. Both limits are allowed, and NaN fails because its comparisons are false. The value
// is written even on failure, so use it only after a true result.
bool parseNumber(const char* text, double low, double high, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0' && value >= low && value <= high;
}

}  // namespace

const char* usage() {
    return "usage: wexolo-solve (--stage N ... | --all) [--step UNITS] [--jobs J] [--frame-cap FRAMES]\n"
           "                    [--seed N] [--heatmap DIR] [--json] [--resources DIR]\n"
           "Plays every touch point of a grid over the 320 x 569 window in the real game scene and reports\n"
           "the spots that set a bomb, the spots that clear the stage and one winning touch point.\n"
           "  --stage N        a stage to solve (may be repeated)\n"
           "  --all            stages 1 to 50\n"
           "  --step UNITS     grid step in window units (default 4)\n"
           "  --jobs J         processes at a time (default: one per core)\n"
           "  --frame-cap N    frames after the tap before an attempt counts as undecided (default 1800)\n"
           "  --seed N         seed of the random draws (the blast's shake) of every attempt (default 1)\n"
           "  --heatmap DIR    one PNG per stage, stage_NN.png\n"
           "  --json           machine-readable output\n"
           "  --resources DIR  the game's resources (default: the source tree's Resources)\n";
}

bool parseOptions(int argc, char** argv, const std::string& defaultResources, SolverOptions& options,
                  std::string& error) {
    // Set before the loop so that a --resources argument can replace it.
    options.resourcesDir = defaultResources;
    bool all = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but comes last matches no branch below and ends in the
        // final error.
        const bool hasValue = i + 1 < argc;
        double value = 0;
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad argument later in the line still fails the
            // call.
            options.help = true;
        } else if (arg == "--all") {
            all = true;
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--stage" && hasValue) {
            // The range test runs first, which keeps the cast within what an int can hold. A value
            // of 2.5 casts to 2, differs from it and is refused.
            if (!parseNumber(argv[++i], 1, 99, value) || value != static_cast<int>(value)) {
                error = "--stage takes a stage number from 1 to 99";
                return false;
            }
            options.stages.push_back(static_cast<int>(value));
        } else if (arg == "--step" && hasValue) {
            if (!parseNumber(argv[++i], 0.5, 100, value)) {
                error = "--step takes a number of window units from 0.5 to 100";
                return false;
            }
            options.step = static_cast<float>(value);
        } else if (arg == "--jobs" && hasValue) {
            if (!parseNumber(argv[++i], 1, 1024, value) || value != static_cast<int>(value)) {
                error = "--jobs takes a whole number from 1 to 1024";
                return false;
            }
            options.jobs = static_cast<int>(value);
        } else if (arg == "--frame-cap" && hasValue) {
            if (!parseNumber(argv[++i], 1, 1e6, value) || value != static_cast<int>(value)) {
                error = "--frame-cap takes a whole number of frames";
                return false;
            }
            options.frameCap = static_cast<int>(value);
        } else if (arg == "--seed" && hasValue) {
            // A double holds every 32-bit whole number exactly, so the comparison loses nothing
            // even at the upper limit.
            if (!parseNumber(argv[++i], 0, 4294967295.0, value) || value != static_cast<unsigned>(value)) {
                error = "--seed takes a whole number from 0 to 4294967295";
                return false;
            }
            options.seed = static_cast<unsigned>(value);
        } else if (arg == "--heatmap" && hasValue) {
            options.heatmapDir = argv[++i];
        } else if (arg == "--resources" && hasValue) {
            options.resourcesDir = argv[++i];
        } else {
            error = "unknown or incomplete argument: " + arg;
            return false;
        }
    }
    // Help returns before the stage check, so it works without naming a stage.
    if (options.help)
        return true;
    if (all) {
        // The full list replaces any stages named one by one, wherever --all stood, so none is
        // solved twice.
        options.stages.clear();
        for (int stage = 1; stage <= kStageCount; ++stage)
            options.stages.push_back(stage);
    }
    if (options.stages.empty()) {
        error = "name a stage with --stage N, or --all";
        return false;
    }
    return true;
}

}  // namespace solver
