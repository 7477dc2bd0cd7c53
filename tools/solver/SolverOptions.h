#pragma once
// The command line of wexolo-solve.

#include <string>
#include <vector>

namespace solver {

struct SolverOptions {
    std::vector<int> stages;  // in the order given; --all gives 1 to kStageCount
    float step = 4;           // grid step in window units
    int jobs = 0;             // 0: one per core
    int frameCap = 1800;      // frames after the tap before an attempt counts as undecided
    unsigned seed = 1;        // the generator's seed at the start of every attempt
    bool json = false;
    std::string heatmapDir;  // empty: no pictures
    std::string resourcesDir;
    bool help = false;
};

constexpr int kStageCount = 50;

// False with a message in `error` when the arguments make no sense.
bool parseOptions(int argc, char** argv, const std::string& defaultResources, SolverOptions& options,
                  std::string& error);
const char* usage();

}  // namespace solver
