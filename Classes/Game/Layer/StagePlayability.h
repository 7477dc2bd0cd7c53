#pragma once
// Whether a built stage can be won at all. A map or a sheet that cannot be won by construction is
// refused before the player enters it: without a ball any touch would clear the stage, and without a
// goal, or with a ball outside every area or a frame that the blast needs, it could never be cleared.

#include <string>
#include <vector>

class GameWorld;

class StagePlayability {
public:
    // False, with what is wrong in `reason`, when the world has no ball, no goal sensor, a ball outside
    // every allowed area, or when a frame of playFrames() is not in the sprite-frame cache.
    static bool check(const GameWorld* world, std::string& reason);
    // The sprite frames that play needs after the stage is built: the bomb and its fuse, the blast and
    // its particles, a ball's end on a deadly wall.
    static const std::vector<std::string>& playFrames();
};
