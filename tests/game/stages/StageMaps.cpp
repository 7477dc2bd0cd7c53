/*
 * Turns a stage number into its map's file name, solution point and test name, and holds the
 * single launch that the stage suites share.
 */
#include "StageMaps.h"

#include <cstdio>

#include "engine/scene/TMXTiledMap.h"
#include "support/TempDir.h"

namespace solver {

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// AttemptOutcome.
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
    char file[32];
    std::snprintf(file, sizeof file, "data/stage_%02d.tmx", stage);
    engine::TMXTiledMap* map = engine::TMXTiledMap::create(file);
    if (!map) {
        error = std::string(file) + " does not load";
        return false;
    }
    const std::string text = map->getProperty("solution").asString();
    float x = 0;
    float y = 0;
    char rest = 0;
    // The extra %c catches trailing text: "160,240" converts 2 items and passes, "160" converts 1,
    // and "160,240 " converts 3, because %c accepts a space.
    if (std::sscanf(text.c_str(), "%f,%f%c", &x, &y, &rest) != 2) {
        error = std::string(file) + " has no \"solution\" of the form x,y: \"" + text + "\"";
        return false;
    }
    touch = engine::Vec2(x, y);
    return true;
}

bool launchGameOnce() {
    static TempDir store;
    // A static initialiser runs once, so a failed launch is remembered and not retried. The store
    // folder is declared first and outlives this call.
    static const bool launched = solver::GameHarness::launch(WEXOLO_RESOURCES_DIR, store.file("store.sqlite"));
    return launched;
}

std::string stageName(const testing::TestParamInfo<int>& info) {
    char name[16];
    std::snprintf(name, sizeof name, "stage_%02d", info.param);
    return name;
}

}  // namespace wexolo_test
