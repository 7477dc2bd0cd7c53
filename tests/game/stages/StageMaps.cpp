/*
 * Helpers shared by the stage tests: readable outcomes and test names, a stage's solution touch,
 * and one game launch per process.
 */
#include "StageMaps.h"

#include <cstdio>

#include "Probes.h"
#include "support/TempDir.h"

namespace solver {

// GoogleTest finds this by argument-dependent lookup, so it must stay in the enum's namespace.
void PrintTo(AttemptOutcome outcome, std::ostream* out) {
    switch (outcome) {
        case AttemptOutcome::Illegal: *out << "illegal (no bomb set)"; return;
        case AttemptOutcome::Lost: *out << "lost"; return;
        case AttemptOutcome::Won: *out << "won"; return;
        case AttemptOutcome::Capped: *out << "undecided"; return;
        case AttemptOutcome::Broken: *out << "broken (the stage was not built)"; return;
    }
    *out << "outcome " << static_cast<int>(outcome);
}

}  // namespace solver

namespace wexolo_test {

bool readSolution(int stage, engine::Vec2& touch, std::string& error) {
    return solver::readPublishedSolution(stage, touch, error);
}

bool launchGameOnce() {
    // Static, so the store's directory outlives the launch; a failed launch is remembered, not
    // retried.
    static TempDir store;
    static const bool launched = solver::GameHarness::launch(WEXOLO_RESOURCES_DIR, store.file("store.sqlite"));
    return launched;
}

std::string stageName(const testing::TestParamInfo<int>& info) {
    char name[16];
    // Two digits keep names sorted: 7 gives stage_07.
    std::snprintf(name, sizeof name, "stage_%02d", info.param);
    return name;
}

}  // namespace wexolo_test
