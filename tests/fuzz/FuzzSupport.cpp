/*
 * Turns one fuzz input into named files on disk and gives the harnesses a way to stop. splitFiles
 * cuts the bytes at marker lines, writeFile stores a piece after making its parent folders, and
 * clearDirectory empties a folder so that one input leaves nothing for the next. The scratch path
 * is made once per process and removed by an atexit handler. A broken check ends in fail, whose
 * abort skips atexit handlers, so the scratch folder then stays on disk.
 */
#include "FuzzSupport.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace wexolo_fuzz {

namespace {

constexpr const char kFileMarker[] = "\n@@file ";

// lstat keeps a symbolic link from being followed: the link itself is unlinked, not its target.
// Children go first because rmdir takes only empty folders, and `keepTop` spares just the
// outermost one.
void removeTree(const std::string& path, bool keepTop) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0)
        return;
    if (S_ISDIR(info.st_mode)) {
        if (DIR* dir = opendir(path.c_str())) {
            while (dirent* entry = readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..")
                    removeTree(path + "/" + name, false);
            }
            closedir(dir);
        }
        if (!keepTop)
            rmdir(path.c_str());
    } else {
        unlink(path.c_str());
    }
}

bool isSafeName(const std::string& name) {
    if (name.empty() || name.size() > 64 || name.front() == '/' || name.find("..") != std::string::npos)
        return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '_' || c == '-' || c == '/';
        if (!plain)
            return false;
    }
    return true;
}

// Makes the folders but not the last component. The search starts at 1 to skip a leading slash:
// "/tmp/x/a.tmx" tries "/tmp", then "/tmp/x".
bool makeParents(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string dir = path.substr(0, slash);
        if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

}  // namespace

const std::string& scratchDirectory() {
    static const std::string dir = [] {
        const char* tmp = getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/wexolo-fuzz.XXXXXX";
        if (!mkdtemp(pattern.data()))
            fail("cannot create a scratch directory");
        // The atexit callback takes no arguments and its lambda captures nothing, so the path has
        // to sit in a static.
        static std::string removed;
        removed = pattern;
        atexit([] { removeTree(removed, false); });
        return pattern;
    }();
    return dir;
}

bool writeFile(const std::string& path, const std::string& bytes) {
    if (!makeParents(path))
        return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

void clearDirectory(const std::string& dir) {
    removeTree(dir, true);
}

std::vector<std::pair<std::string, std::string>> splitFiles(const uint8_t* data, size_t size,
                                                            const std::string& firstName) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string marker = kFileMarker;
    std::vector<std::pair<std::string, std::string>> files;
    size_t next = input.find(marker);
    files.emplace_back(firstName, input.substr(0, next));
    while (next != std::string::npos) {
        // In "A\n@@file b\nC" the marker is found at 1 and is 8 characters long, so the name
        // starts at 9, ends at 10, and the bytes are "C".
        const size_t nameStart = next + marker.size();
        const size_t nameEnd = input.find('\n', nameStart);
        // A marker whose name has no closing newline is dropped, and the files before it are kept.
        if (nameEnd == std::string::npos)
            break;
        next = input.find(marker, nameEnd);
        std::string name = input.substr(nameStart, nameEnd - nameStart);
        std::string bytes = input.substr(nameEnd + 1, next == std::string::npos ? next : next - nameEnd - 1);
        if (isSafeName(name))
            files.emplace_back(std::move(name), std::move(bytes));
    }
    return files;
}

void fail(const char* what) {
    fprintf(stderr, "fuzz invariant failed: %s\n", what);
    abort();
}

}  // namespace wexolo_fuzz
