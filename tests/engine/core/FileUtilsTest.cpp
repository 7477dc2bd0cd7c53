/*
 * Checks how a file name turns into a full path, using small files in a temporary directory. A
 * name is tried in each search folder in order and then in the root itself, and a miss gives an
 * empty string. The tests write files, look them up, then change the folders, the root, the files
 * or the working directory and look again, so an outdated answer shows up as a wrong path. The
 * instance under test is shared by the process, so the fixture puts its root and search folders
 * back after each test.
 */
#include "engine/core/FileUtils.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/TempDir.h"

using engine::FileUtils;

namespace file_utils_test {
namespace {

// A failed ASSERT leaves only this helper: the failure is recorded, and the calling test goes on.
void writeFile(const std::string& path, const std::string& text) {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

// A resource root with folders "a" and "b"; the process's root and search folders come back afterwards.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before anything that can fail, because TearDown runs even when SetUp stops at an
        // ASSERT.
        _savedRoot = files()->getResourceRoot();
        _savedSearchPaths = files()->getSearchPaths();
        for (const char* folder : {"a", "b"})
            ASSERT_TRUE(FileUtils::createDirectories(_root.file(folder)));
        files()->setResourceRoot(_root.path());
        files()->setSearchPaths({"a", "b"});
    }
    void TearDown() override {
        files()->setResourceRoot(_savedRoot);
        files()->setSearchPaths(_savedSearchPaths);
    }
    static FileUtils* files() { return FileUtils::getInstance(); }

    wexolo_test::TempDir _root;
    std::string _savedRoot;
    std::vector<std::string> _savedSearchPaths;
};

TEST_F(FileUtilsTest, SearchFoldersComeFirstInOrderThenTheRoot) {
    writeFile(_root.file("a/both.txt"), "a");
    writeFile(_root.file("b/both.txt"), "b");
    writeFile(_root.file("b/second.txt"), "b");
    writeFile(_root.file("root.txt"), "root");
    struct Case {
        const char* name;
        // Empty means that the lookup must find nothing.
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"both.txt", _root.file("a/both.txt")},
        {"second.txt", _root.file("b/second.txt")},
        {"root.txt", _root.file("root.txt")},
        {"missing.txt", ""},
        {"a", ""},  // a folder is not a file
    };
    // Twice: the second answers come from what the first found.
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases)
            EXPECT_EQ(files()->fullPathForFilename(c.name), c.expected) << c.name << ", round " << round;
    }
    // An absolute name skips the search folders and comes back unchanged.
    EXPECT_EQ(files()->fullPathForFilename(_root.file("root.txt")), _root.file("root.txt"));
}

TEST_F(FileUtilsTest, NewFoldersOrANewRootResolveAgain) {
    writeFile(_root.file("a/name.txt"), "a");
    writeFile(_root.file("b/name.txt"), "b");
    // Resolves the name once under the old folders, so that an answer kept from this lookup would
    // fail the checks below.
    ASSERT_EQ(files()->fullPathForFilename("name.txt"), _root.file("a/name.txt"));

    files()->setSearchPaths({"b"});
    EXPECT_EQ(files()->fullPathForFilename("name.txt"), _root.file("b/name.txt"));
    EXPECT_EQ(files()->getStringFromFile("name.txt"), "b");

    wexolo_test::TempDir other;
    // The search folders are still just "b", so the new root needs no other folder.
    ASSERT_TRUE(FileUtils::createDirectories(other.file("b")));
    writeFile(other.file("b/name.txt"), "other");
    files()->setResourceRoot(other.path());
    EXPECT_EQ(files()->fullPathForFilename("name.txt"), other.file("b/name.txt"));
    EXPECT_EQ(files()->getStringFromFile("name.txt"), "other");
}

TEST_F(FileUtilsTest, AFileMadeAfterALookupThatMissedIsFound) {
    // The miss comes first on purpose: were it remembered, the file written next would stay
    // hidden.
    ASSERT_FALSE(files()->isFileExist("later.txt"));
    writeFile(_root.file("b/later.txt"), "made");
    EXPECT_EQ(files()->fullPathForFilename("later.txt"), _root.file("b/later.txt"));
}

TEST_F(FileUtilsTest, AnAbsoluteNameIsCheckedEveryTime) {
    // Files in the writable directory come and go under their absolute names.
    const std::string path = _root.file("written.txt");
    writeFile(path, "x");
    ASSERT_TRUE(files()->isFileExist(path));
    ASSERT_EQ(std::remove(path.c_str()), 0);
    EXPECT_FALSE(files()->isFileExist(path));
    EXPECT_EQ(files()->fullPathForFilename(path), "");
}

TEST_F(FileUtilsTest, RelativeFoldersAreTakenFromTheWorkingDirectoryWhenSet) {
    // As `wexolo --resources Resources --data-dir saves` run from the repository gives them.
    ASSERT_TRUE(FileUtils::createDirectories(_root.file("game/Resources/a")));
    writeFile(_root.file("game/Resources/a/sheet.plist"), "sheet");
    char saved[4096];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    const std::string savedWritable = files()->getWritablePath();
    // The relative names below are meant from this directory, so the root becomes game/Resources
    // and the writable path game/saves.
    ASSERT_EQ(chdir(_root.file("game").c_str()), 0);
    files()->setResourceRoot("Resources");
    files()->setWritablePath("saves");
    ASSERT_EQ(chdir(_root.path().c_str()), 0);  // the working directory may change afterwards

    // The name is looked up from a different working directory. If the root had stayed relative,
    // the search would go to Resources/a directly under the temporary directory, where no such
    // file was written.
    const std::string full = files()->fullPathForFilename("sheet.plist");
    std::string text;
    EXPECT_EQ(full, _root.file("game/Resources/a/sheet.plist"));
    EXPECT_TRUE(files()->getContents(full, text));  // a full path is read as it is, not resolved again
    EXPECT_EQ(text, "sheet");
    EXPECT_EQ(files()->getWritablePath(), _root.file("game/saves/"));

    // TearDown restores only the root and the search folders, so the writable path and the working
    // directory are put back here.
    files()->setWritablePath(savedWritable);
    ASSERT_EQ(chdir(saved), 0);
}

}  // namespace
}  // namespace file_utils_test
