#pragma once
// Finds resource files by name and owns the writable directory.

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class ResourceArchive;

class FileUtils {
public:
    static FileUtils* getInstance();

    // The folder that relative names resolve against last; defaults to "Resources" in the working directory.
    // A relative folder is taken from the working directory when it is set. A zip archive (a file, not a
    // folder) stands for the folder it holds: "<archive>/<entry>" are its files' full paths, and an
    // archive that cannot be opened (one error line) holds none. A folder inside an archive serves too
    // ("app.apk/assets": a phone app's package).
    void setResourceRoot(const std::string& root);
    const std::string& getResourceRoot() const { return _resourceRoot; }

    // Folders relative to the resource root (or absolute), searched in order before the root itself.
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }

    // The full path of an existing file: absolute names as they are, otherwise the first search folder
    // holding it, then the root. Empty when nothing is found. A relative name once found keeps its path
    // until the root or the search folders change: resources are not expected to move while the game
    // runs, and every scene asks again for the same few files.
    std::string fullPathForFilename(const std::string& filename) const;
    // `relative` resolved next to the file `base` (for paths inside maps, sheets and fonts).
    static std::string pathRelativeTo(const std::string& base, const std::string& relative);
    bool isFileExist(const std::string& filename) const;

    // The whole file, resolved as above; false and empty data when it cannot be read.
    bool getContents(const std::string& filename, std::string& data) const;
    std::string getStringFromFile(const std::string& filename) const;

    // Desktop default: $XDG_DATA_HOME/wexolo (or ~/.local/share/wexolo), created on demand; ends with '/'.
    std::string getWritablePath() const;
    // A relative folder is taken from the working directory when it is set.
    void setWritablePath(const std::string& path);

    static bool createDirectories(const std::string& path);

private:
    FileUtils();

    // True when the file exists: in the archive when the path lies inside it, on disk otherwise. With
    // _foundLock held, as the next.
    bool isFile(const std::string& path) const;
    // The archive's entry name of a path inside it; false for any other path.
    bool entryOf(const std::string& path, std::string& entry) const;

    std::string _resourceRoot;
    std::shared_ptr<const ResourceArchive> _archive;  // when the root is a zip archive
    std::vector<std::string> _searchPaths;
    std::string _writablePath;
    // Relative names found so far, by name; the lock keeps lookups (and the archive) safe from any thread.
    mutable std::mutex _foundLock;
    mutable std::unordered_map<std::string, std::string> _found;
};

}  // namespace engine
