// The shared definitions name real assets: every start-up sheet, sound and font resolves through the
// resource search folders, and every sheet loads into the sprite-frame cache; the sheets a stage decodes
// ahead are start-up sheets, loaded by then.

#include <algorithm>
#include <string>

#include "UtilsFixture.h"
#include "engine/core/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"

namespace utils_test {
namespace {

using DefinitionsTest = DirectorTest;

TEST_F(DefinitionsTest, StartupAssetsResolveThroughTheSearchFolders) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const char* name : {FONT_BASIC, FONT_TIME_WHITE, FONT_MAIN, kButtonSound}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(files->isFileExist(name));
    }
    for (const char* name : kStartupMusic) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(files->isFileExist(name));
    }
    for (const char* name : kStartupEffects) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(files->isFileExist(name));
    }
}

TEST_F(DefinitionsTest, StartupSheetsLoadTheirFrames) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    for (const char* sheet : kStartupSpriteSheets) {
        SCOPED_TRACE(sheet);
        const size_t before = cache->getSpriteFrameCount();
        cache->addSpriteFramesWithFile(sheet);
        EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(sheet));
        EXPECT_GT(cache->getSpriteFrameCount(), before);
    }
}

TEST_F(DefinitionsTest, TheSheetsAStageDecodesAheadAreStartupSheets) {
    auto isStartupSheet = [](const std::string& sheet) {
        return std::find(kStartupSpriteSheets.begin(), kStartupSpriteSheets.end(), sheet) !=
               kStartupSpriteSheets.end();
    };
    for (const char* sheet : kStageSpriteSheets)
        EXPECT_TRUE(isStartupSheet(sheet)) << sheet;
    EXPECT_TRUE(isStartupSheet(kStageHelpSpriteSheet)) << kStageHelpSpriteSheet;
}

}  // namespace
}  // namespace utils_test
