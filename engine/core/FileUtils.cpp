/*
 * Turns resource names into full paths and file contents, taken from loose files or from a zip
 * archive that holds the root, and makes the writable directory. A read goes through
 * fullPathForFilename, which tries the names found before, then the search folders, then the root;
 * entryOf then decides whether the bytes come from the archive or the disk. Lookups share the
 * cache, the root and the archive under _foundLock, and changing the root or the search folders
 * empties the cache, since an old answer could be wrong afterwards.
 */
#include "engine/core/FileUtils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/core/ResourceArchive.h"

namespace engine {

namespace {

bool isRegularFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

// A relative folder taken from the working directory now: the full paths made from it are read again
// later, and a relative one would then be resolved a second time, against the root.
std::string fromWorkingDirectory(const std::string& folder) {
    // Empty stays empty, so setWritablePath("") leads back to the default directory instead of
    // naming the working directory.
    if (folder.empty() || folder[0] == '/')
        return folder;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) {
        ENGINE_LOG_ERROR("files: cannot read the working directory for %s: %s", folder.c_str(),
                         strerror(errno));
        return folder;
    }
    return joinPath(cwd, folder);
}

std::string withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

FileUtils::FileUtils() {
    const char* root = getenv("WEXOLO_RESOURCES");
    setResourceRoot(root ? root : "Resources");
}

void FileUtils::setResourceRoot(const std::string& root) {
    std::string resolved = fromWorkingDirectory(root);
    // Stops at one character so that "/" survives as a root.
    while (resolved.size() > 1 && resolved.back() == '/')
        resolved.pop_back();
    // The archive is the root itself or holds it ("app.apk/assets": a phone app's package).
    std::string file = resolved;
    // Climbs from the root towards the top until a regular file turns up: "/w/app.apk/assets" is
    // none, "/w/app.apk" is. For a plain folder the path shrinks to nothing and no archive is
    // opened.
    while (!file.empty() && !isRegularFile(file)) {
        const size_t slash = file.find_last_of('/');
        file.resize(slash == std::string::npos ? 0 : slash);
    }
    std::shared_ptr<const ResourceArchive> archive;
    if (!file.empty())
        archive = ResourceArchive::open(file);
    // Taken only after the archive is open, so lookups don't wait for its entries to be checked.
    // Root, archive and cache change together, or a lookup could join the new root to the old
    // archive.
    std::lock_guard<std::mutex> lock(_foundLock);
    _resourceRoot = std::move(resolved);
    _archive = std::move(archive);
    _found.clear();
}

bool FileUtils::entryOf(const std::string& path, std::string& entry) const {
    if (!_archive)
        return false;
    const std::string& root = _archive->getPath();
    // The character after the archive's path must be a slash: with "/w/app.apk" open,
    // "/w/app.apk/a.png" gives "a.png", while "/w/app.apk2/a.png" belongs to the disk.
    if (path.size() <= root.size() + 1 || path.compare(0, root.size(), root) != 0 || path[root.size()] != '/')
        return false;
    // Paths made next to other files ("maps/../images/a.png") name the entry after normalising.
    entry = std::filesystem::path(path.substr(root.size() + 1)).lexically_normal().generic_string();
    return true;
}

bool FileUtils::isFile(const std::string& path) const {
    std::string entry;
    // A path inside the archive is answered by the archive alone, with no second try on disk.
    if (entryOf(path, entry))
        return _archive->contains(entry);
    return isRegularFile(path);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(_foundLock);
    _searchPaths = paths;
    _found.clear();
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty())
        return "";
    std::lock_guard<std::mutex> lock(_foundLock);
    // Absolute names bypass the cache and are checked on every call.
    if (filename[0] == '/')
        return isFile(filename) ? filename : "";
    auto found = _found.find(filename);
    if (found != _found.end())
        return found->second;
    // A name not found is looked for again next time: the file may yet be made.
    for (const std::string& folder : _searchPaths) {
        // With root "/w/Resources" and search folder "hd", "a.png" is tried as
        // "/w/Resources/hd/a.png" first and as "/w/Resources/a.png" last.
        std::string base = (!folder.empty() && folder[0] == '/') ? folder : joinPath(_resourceRoot, folder);
        std::string candidate = joinPath(base, filename);
        if (isFile(candidate))
            return _found.emplace(filename, std::move(candidate)).first->second;
    }
    std::string candidate = joinPath(_resourceRoot, filename);
    if (isFile(candidate))
        return _found.emplace(filename, std::move(candidate)).first->second;
    return "";
}

std::string FileUtils::pathRelativeTo(const std::string& base, const std::string& relative) {
    if (relative.empty() || relative[0] == '/')
        return relative;
    size_t slash = base.find_last_of('/');
    if (slash == std::string::npos)
        return relative;
    // Keeps the slash and does not normalise: "maps/one.map" with "../images/a.png" gives
    // "maps/../images/a.png".
    return base.substr(0, slash + 1) + relative;
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !fullPathForFilename(filename).empty();
}

bool FileUtils::getContents(const std::string& filename, std::string& data) const {
    data.clear();
    std::string path = fullPathForFilename(filename);
    if (path.empty())
        return false;
    // This copy keeps the archive open while it is read outside the lock, even if setResourceRoot
    // replaces it meanwhile.
    std::shared_ptr<const ResourceArchive> archive;
    std::string entry;
    {
        std::lock_guard<std::mutex> lock(_foundLock);
        if (entryOf(path, entry))
            archive = _archive;
    }
    if (archive)
        return archive->read(entry, data);
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return false;
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, file)) > 0)
        data.append(buffer, n);
    // fread returns 0 at the end and on an error alike; only ferror tells them apart, and a partly
    // read file is then dropped.
    bool ok = !ferror(file);
    fclose(file);
    if (!ok)
        data.clear();
    return ok;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string data;
    // The result is ignored, so an unreadable file and an empty one both give an empty string.
    getContents(filename, data);
    return data;
}

std::string FileUtils::getWritablePath() const {
    std::string path = _writablePath;
    if (path.empty()) {
        const char* xdg = getenv("XDG_DATA_HOME");
        const char* home = getenv("HOME");
        // A variable set to nothing counts as unset.
        if (xdg && *xdg) {
            path = joinPath(xdg, "wexolo");
        } else {
            path = joinPath(joinPath(home && *home ? home : "/tmp", ".local/share"), "wexolo");
        }
    }
    path = withTrailingSlash(path);
    if (!createDirectories(path))
        ENGINE_LOG_ERROR("files: cannot create the writable directory %s", path.c_str());
    return path;
}

void FileUtils::setWritablePath(const std::string& path) {
    _writablePath = fromWorkingDirectory(path);
}

bool FileUtils::createDirectories(const std::string& path) {
    std::string partial;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        partial = slash == std::string::npos ? path : path.substr(0, slash);
        // "/a/b" makes "/a", then "/a/b". Folders already there report EEXIST, which is no
        // failure.
        if (!partial.empty() && mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    struct stat st;
    // EEXIST is also what a plain file of that name gives, so the last word is whether the path is
    // a directory.
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace engine
