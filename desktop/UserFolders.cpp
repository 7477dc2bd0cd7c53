/*
 * Works out where the user's pictures belong and reserves a file name there. The folder lookup
 * tries its sources in a fixed order and works on values passed in, with a thin overload that
 * gathers them from the process and the disk. Reserving creates the folder where needed and then
 * an empty file, so the name is held by the file system itself.
 */
#include "UserFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace wexolo {
namespace {

constexpr int kMaxSharePictures = 100000;

std::string value(const char* (*environment)(const char*), const char* name) {
    const char* text = environment(name);
    return text ? std::string(text) : std::string();
}

// The quoted value of `key` in user-dirs.dirs ("$HOME/..." or an absolute path), with $HOME put in.
std::string userDir(const std::string& userDirs, const std::string& key, const std::string& home) {
    std::istringstream lines(userDirs);
    std::string line;
    std::string found;
    while (std::getline(lines, line)) {
        const size_t start = line.find_first_not_of(" \t");
        // The two extra characters are the equals sign and the opening quote, so a longer key with
        // the same beginning does not match. A 16-letter key compares 18 characters, and its value
        // starts right after them.
        if (start == std::string::npos || line[start] == '#' ||
            line.compare(start, key.size() + 2, key + "=\"") != 0)
            continue;
        const size_t open = start + key.size() + 2;
        const size_t close = line.find('"', open);
        if (close == std::string::npos)
            continue;
        // No early exit: a later line for the same key overrides an earlier one, as it would in a
        // shell reading the file.
        found = line.substr(open, close - open);
    }
    // With home "/home/user", "$HOME/Bilder" loses its first five characters and becomes
    // "/home/user/Bilder".
    if (found.rfind("$HOME", 0) == 0)
        return home.empty() ? std::string() : home + found.substr(5);
    return !found.empty() && found.front() == '/' ? found : std::string();
}

// Creates each level from the top: "/a/b" tries "/a", then "/a/b". The search starts at 1 to skip
// the root slash. A level that exists already is no failure; at the last one `slash` is npos and
// substr takes the whole path.
bool makeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

}  // namespace

std::string picturesFolder(const char* (*environment)(const char* name), const std::string& userDirs) {
    const std::string home = value(environment, "HOME");
    const std::string named = value(environment, "XDG_PICTURES_DIR");
    // A relative value is passed over and the next source is tried.
    if (!named.empty() && named.front() == '/')
        return named;
    const std::string listed = userDir(userDirs, "XDG_PICTURES_DIR", home);
    // A pictures folder set to the home folder itself means none (as xdg-user-dir answers then).
    if (!listed.empty() && listed != home && listed != home + "/")
        return listed;
    return home.empty() ? std::string() : home + "/Pictures";
}

std::string picturesFolder() {
    auto environment = [](const char* name) -> const char* { return std::getenv(name); };
    std::string config = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    if (config.empty() && std::getenv("HOME"))
        config = std::string(std::getenv("HOME")) + "/.config";
    std::string userDirs;
    if (!config.empty()) {
        std::ifstream in(config + "/user-dirs.dirs");
        std::ostringstream text;
        // A file that cannot be opened adds nothing, so the text stays empty and the lookup falls
        // through to the default.
        text << in.rdbuf();
        userDirs = text.str();
    }
    return picturesFolder(+environment, userDirs);
}

std::string claimSharePicture(const std::string& folder) {
    if (folder.empty() || !makeFolders(folder))
        return std::string();
    for (int n = 1; n <= kMaxSharePictures; ++n) {
        const std::string path = folder + "/wexolo-share-" + std::to_string(n) + ".png";
        // O_EXCL makes the check and the creation one step, so two processes cannot claim the same
        // number. With 1 and 2 taken, the third try succeeds.
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            close(fd);
            return path;
        }
        // Other errors, such as a folder without write permission, would recur for the next
        // numbers too, so the loop stops with errno as open() left it.
        if (errno != EEXIST)
            return std::string();
    }
    errno = EEXIST;
    return std::string();
}

}  // namespace wexolo
