/*
 * Checks where the game's resource folder is looked for, starting from the program's own folder.
 * Each test builds a small directory tree in a temporary folder and compares the path that comes
 * back.
 */
#include <gtest/gtest.h>

#include <string>

#include "ResourceLocator.h"
#include "engine/core/FileUtils.h"
#include "support/TempDir.h"

namespace {

// A failed ASSERT leaves this helper but not the test that called it.
void makeResources(const std::string& dir) {
    ASSERT_TRUE(engine::FileUtils::createDirectories(dir + "/images"));
    ASSERT_TRUE(engine::FileUtils::createDirectories(dir + "/fonts"));
}

TEST(ResourceLocator, TheBuildTreeHasResourcesBesideTheProgram) {
    wexolo_test::TempDir dir;
    makeResources(dir.path() + "bin/Resources");
    EXPECT_EQ(wexolo::findResourceFolder(dir.path() + "bin/"), dir.path() + "bin/Resources");
}

TEST(ResourceLocator, TheInstalledLayoutKeepsThemUnderShare) {
    wexolo_test::TempDir dir;
    // The program folder must exist too, since the path found leads through it and back out by
    // "..".
    ASSERT_TRUE(engine::FileUtils::createDirectories(dir.path() + "usr/bin"));
    makeResources(dir.path() + "usr/share/wexolo/Resources");
    EXPECT_EQ(wexolo::findResourceFolder(dir.path() + "usr/bin"),
              dir.path() + "usr/bin/../share/wexolo/Resources");
}

TEST(ResourceLocator, FoldersWithoutTheGamesFilesAreNotResources) {
    wexolo_test::TempDir dir;
    // Only images is created; without fonts the folder does not qualify.
    ASSERT_TRUE(engine::FileUtils::createDirectories(dir.path() + "bin/Resources/images"));
    EXPECT_FALSE(wexolo::isResourceFolder(dir.path() + "bin/Resources"));
    EXPECT_EQ(wexolo::findResourceFolder(dir.path() + "bin/"), "");
    EXPECT_EQ(wexolo::findResourceFolder(""), "");
    EXPECT_TRUE(wexolo::isResourceFolder(WEXOLO_RESOURCES_DIR));
}

}  // namespace
