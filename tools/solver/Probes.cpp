/*
 * Supplies touch points for testing a stage away from its grid: eight offsets around a given
 * point, and the point stored in the stage's own map.
 */
#include "Probes.h"

#include <cstdio>

#include "engine/scene/TMXTiledMap.h"

namespace solver {

std::vector<engine::Vec2> nudgesOf(const engine::Vec2& solution) {
    std::vector<engine::Vec2> nudges;
    for (float distance : {2.0f, 4.0f}) {
        nudges.push_back(solution + engine::Vec2(-distance, 0));
        nudges.push_back(solution + engine::Vec2(distance, 0));
        nudges.push_back(solution + engine::Vec2(0, -distance));
        nudges.push_back(solution + engine::Vec2(0, distance));
    }
    return nudges;
}

bool readPublishedSolution(int stage, engine::Vec2& touch, std::string& error) {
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
    // The extra %c catches leftover text: "120,85" converts two items and passes, while "120,85x"
    // converts three and is refused, as is an empty property. `touch` is written only after this
    // check, so a failure leaves it unchanged.
    if (std::sscanf(text.c_str(), "%f,%f%c", &x, &y, &rest) != 2) {
        error = std::string(file) + " has no \"solution\" of the form x,y: \"" + text + "\"";
        return false;
    }
    touch = engine::Vec2(x, y);
    return true;
}

}  // namespace solver
