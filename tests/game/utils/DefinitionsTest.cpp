// The shared definitions name real assets: every start-up sheet, sound and font resolves through the
// resource search folders, and every sheet loads into the sprite-frame cache.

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

}  // namespace
}  // namespace utils_test
