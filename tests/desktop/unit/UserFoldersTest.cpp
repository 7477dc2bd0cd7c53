/*
 * Checks how the pictures folder is chosen and how a file name for a shared picture is claimed.
 * The first test runs a table of cases through picturesFolder, giving it a lookup function over
 * gEnvironment and the text of a user-dirs file, so neither the real environment nor a real
 * configuration is read. The second works on disk in a temporary directory, where each claim
 * depends on the files left by the steps before it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "UserFolders.h"
#include "support/TempDir.h"

namespace {

// The environment a case sets, read through a plain function as getenv is.
std::map<std::string, std::string> gEnvironment;
// Returns null for a name that is not set, as getenv does, which keeps unset distinct from empty.
// The pointer refers to the string inside gEnvironment, so it is good only until that map is
// changed.
const char* lookUp(const char* name) {
    const auto found = gEnvironment.find(name);
    return found == gEnvironment.end() ? nullptr : found->second.c_str();
}

TEST(UserFolders, ThePicturesFolderComesFromTheEnvironmentThenUserDirsThenHome) {
    struct Case {
        const char* label;
        std::map<std::string, std::string> environment;
        const char* userDirs;
        const char* expected;
    };
    const Case cases[] = {
        {"named in the environment",
         {{"HOME", "/home/p"}, {"XDG_PICTURES_DIR", "/media/pics"}},
         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/media/pics"},
        {"a relative name is no name",
         {{"HOME", "/home/p"}, {"XDG_PICTURES_DIR", "pics"}},
         "",
         "/home/p/Pictures"},
        {"user-dirs under the home folder",
         {{"HOME", "/home/p"}},
         "# written by "
         "xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/home/p/Bilder"},
        {"user-dirs with an absolute path",
         {{"HOME", "/home/p"}},
         "  XDG_PICTURES_DIR=\"/srv/photos\"\n",
         "/srv/photos"},
        {"user-dirs commented out",
         {{"HOME", "/home/p"}},
         "#XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/home/p/Pictures"},
        {"user-dirs set to home: none",
         {{"HOME", "/home/p"}},
         "XDG_PICTURES_DIR=\"$HOME/\"\n",
         "/home/p/Pictures"},
        {"user-dirs with a relative path",
         {{"HOME", "/home/p"}},
         "XDG_PICTURES_DIR=\"Bilder\"\n",
         "/home/p/Pictures"},
        {"user-dirs unterminated",
         {{"HOME", "/home/p"}},
         "XDG_PICTURES_DIR=\"$HOME/Bilder\n",
         "/home/p/Pictures"},
        {"another key that starts alike",
         {{"HOME", "/home/p"}},
         "XDG_PICTURES_DIRS=\"/x\"\n",
         "/home/p/Pictures"},
        {"nothing at all", {{"HOME", "/home/p"}}, "", "/home/p/Pictures"},
        {"no home folder", {}, "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Replaces the whole map, so a name set by one case, such as XDG_PICTURES_DIR, cannot
        // reach the next.
        gEnvironment = c.environment;
        EXPECT_EQ(wexolo::picturesFolder(lookUp, c.userDirs), c.expected);
    }
    gEnvironment.clear();
}

TEST(UserFolders, ASharePictureTakesTheFirstFreeNameInAFolderMadeForIt) {
    wexolo_test::TempDir dir;
    const std::string folder = dir.path() + "deep/Pictures";
    const std::string first = wexolo::claimSharePicture(folder);
    EXPECT_EQ(first, folder + "/wexolo-share-1.png");
    struct stat status {};
    // The claim must leave a file behind, not merely return a name: that file is what makes number
    // 1 taken for the next call.
    ASSERT_EQ(stat(first.c_str(), &status), 0);
    // With 1 claimed and 2 written here by other means, the next free number is 3.
    std::ofstream(folder + "/wexolo-share-2.png") << "taken";
    EXPECT_EQ(wexolo::claimSharePicture(folder), folder + "/wexolo-share-3.png");
    // A folder that cannot be made (under a file) gives no name.
    std::ofstream(dir.path() + "file") << "x";
    // "file" is a regular file, so no directory can be made beneath it.
    EXPECT_EQ(wexolo::claimSharePicture(dir.path() + "file/Pictures"), "");
    EXPECT_EQ(wexolo::claimSharePicture(""), "");
}

}  // namespace
