#pragma once
// A zip archive read as the resource folder (a phone app ships its assets inside its package, which is
// one). Every entry is checked when the archive opens, and every read is held to what the archive
// says of the entry, so that a damaged or hostile archive meets the same refusal as a damaged file.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace engine {

class ResourceArchive {
public:
    // No resource is larger; an entry that says it is, is refused.
    static constexpr uint64_t kMaxEntryBytes = 64u << 20;

    // False in a build without zip support: open() then refuses every archive.
    static bool isSupported();
    // Null and one error line when the file is not a readable zip archive (a truncated central
    // directory, say). Entries no reader should take are left out, one error line each: a name that
    // leaves the archive (absolute, "..", a backslash, an empty part), a name held twice (neither copy
    // is read), an entry larger than kMaxEntryBytes or encrypted.
    static std::unique_ptr<ResourceArchive> open(const std::string& path);
    ~ResourceArchive();
    ResourceArchive(const ResourceArchive&) = delete;
    ResourceArchive& operator=(const ResourceArchive&) = delete;

    // `name` relative to the archive's root, with "/" between folders.
    bool contains(const std::string& name) const;
    // True when some file lies under `folder` ("images" holds "images/a.png").
    bool holdsFolder(const std::string& folder) const;
    // The whole entry; false, with empty data and one error line, when it cannot be read or is not what
    // the archive says of it (more or fewer bytes, another CRC). Safe from any thread.
    bool read(const std::string& name, std::string& data) const;
    const std::string& getPath() const { return _path; }

private:
    ResourceArchive() = default;

    std::string _path;
    void* _zip = nullptr;                                // zip_t
    std::unordered_map<std::string, uint64_t> _entries;  // name -> index, files only
    mutable std::mutex _readLock;                        // one zip_t reads one entry at a time
};

}  // namespace engine
