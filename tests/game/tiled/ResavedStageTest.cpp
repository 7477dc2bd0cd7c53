// Every shipped stage map, re-saved by Tiled as a stage edited in Tiled would be, still loads and is
// still cleared by its "solution" in the real game scene: tap to start, the finger down and up two
// frames later, frames of 1/60 s until the world decides.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "StageMaps.h"
#include "engine/core/FileUtils.h"
#include "support/Requirement.h"
#include "support/TempDir.h"
#include "support/TiledExport.h"

namespace fs = std::filesystem;

using solver::AttemptOutcome;
using solver::GameHarness;

namespace wexolo_test {
namespace {

std::string stageFile(int stage) {
    char name[32];
    std::snprintf(name, sizeof name, "data/stage_%02d.tmx", stage);
    return name;
}

// The shipped maps' folder copied with everything in it, and a folder the re-saves go to; searched
// before the game's own folders once the game has launched.
struct ResaveFolders {
    TempDir dir;
    std::string source = dir.path() + "source/";
    std::string resaved = dir.path() + "resaved/";
    std::string error;

    ResaveFolders() {
        if (!copyTreeUnpacked(std::string(WEXOLO_RESOURCES_DIR) + "/data", source + "data", error))
            return;
        fs::create_directories(resaved + "data");
        engine::FileUtils* files = engine::FileUtils::getInstance();
        std::vector<std::string> paths = files->getSearchPaths();
        paths.insert(paths.begin(), resaved);
        files->setSearchPaths(paths);
    }
};

class ResavedStageTest : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (tiledProgram().empty())
            WEXOLO_SKIP_WITHOUT("Tiled (apt-get install tiled): the re-saved stages are not played");
    }
    static ResaveFolders& folders() {
        static ResaveFolders folders;
        return folders;
    }
};

TEST_P(ResavedStageTest, TiledsResaveOfTheMapStillClearsWithItsSolution) {
    ASSERT_TRUE(launchGameOnce());
    ResaveFolders& resave = folders();
    ASSERT_TRUE(resave.error.empty()) << resave.error;
    const int stage = GetParam();
    const std::string name = stageFile(stage);
    std::string error;
    ASSERT_TRUE(tiledExport("tmx", resave.source + name, resave.resaved + name, {}, error)) << error;
    ASSERT_EQ(engine::FileUtils::getInstance()->fullPathForFilename(name), resave.resaved + name)
        << "the game would not read the re-saved map";

    engine::Vec2 touch;
    ASSERT_TRUE(readSolution(stage, touch, error)) << "after Tiled's re-save: " << error;
    EXPECT_EQ(GameHarness::attempt(stage, touch, kFrameCap), AttemptOutcome::Won)
        << "the re-saved stage " << stage << " touched at " << touch.x << "," << touch.y;
}

INSTANTIATE_TEST_SUITE_P(EveryStage, ResavedStageTest, testing::Range(1, kStageCount + 1), stageName);

}  // namespace
}  // namespace wexolo_test
