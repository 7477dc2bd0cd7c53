/*
 * Finds the game's files by testing candidate paths for an "images" and a "fonts" folder. The
 * program's own folder, as SDL tells it, is the starting point for the search, and the same test
 * accepts a plain folder or an archive.
 */
#include "ResourceLocator.h"

#include <SDL2/SDL.h>
#include <sys/stat.h>

#include "engine/core/ResourceArchive.h"

namespace wexolo {
namespace {

bool isDirectory(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string joined(const std::string& dir, const std::string& name) {
    if (dir.empty() || dir.back() == '/')
        return dir + name;
    return dir + "/" + name;
}

}  // namespace

bool isResourceFolder(const std::string& dir) {
    // A zip archive of the folder serves as well: the engine's file layer reads it.
    struct stat info {};
    if (stat(dir.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        const auto archive = engine::ResourceArchive::open(dir);
        return archive && archive->holdsFolder("images") && archive->holdsFolder("fonts");
    }
    // Folders every launch reads from.
    return isDirectory(joined(dir, "images")) && isDirectory(joined(dir, "fonts"));
}

std::string findResourceFolder(const std::string& programDir) {
    // Joined to an empty folder, "Resources" would be looked up in the working directory instead.
    if (programDir.empty())
        return {};
    // The first match wins, so a build tree goes before an installed copy. From "/usr/bin/" the
    // second candidate is "/usr/bin/../share/wexolo/Resources".
    for (const char* relative : {"Resources", "../share/wexolo/Resources"}) {
        const std::string candidate = joined(programDir, relative);
        if (isResourceFolder(candidate))
            return candidate;
    }
    return {};
}

std::string programFolder() {
    char* base = SDL_GetBasePath();
    if (!base)
        return {};
    // Copied before the free, since the caller of SDL_GetBasePath owns the buffer.
    std::string folder(base);
    SDL_free(base);
    return folder;
}

}  // namespace wexolo
