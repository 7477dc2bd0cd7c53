/*
 * Reads whole files out of a zip archive through libzip. Opening it builds a map from entry name
 * to index that holds only the entries that pass the checks, and this map decides what the archive
 * contains from then on. It does not change after open, so lookups in it take no lock; read takes
 * one, because all reads share a single zip handle. The object owns that handle and gives it up in
 * its destructor.
 */
#include "engine/core/ResourceArchive.h"

#include <zip.h>

#include <unordered_set>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Names as a folder would hold them: relative, "/" between non-empty parts, none of them "." or "..".
bool staysInside(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos)
        return false;
    size_t start = 0;
    // The "<=" lets a name that ends in a slash yield one last empty part, so "a/" is refused just
    // as "a//b" is.
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        const size_t end = slash == std::string::npos ? name.size() : slash;
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return true;
}

std::string zipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // Copied into a string first, because zip_error_fini releases the text.
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

}  // namespace

bool ResourceArchive::isSupported() {
    return true;
}

std::unique_ptr<ResourceArchive> ResourceArchive::open(const std::string& path) {
    int code = 0;
    // Not ZIP_CHECKCONS: common writers (libarchive's streaming entries) fail it. Each entry is
    // checked below, and each read against its size and CRC.
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!zip) {
        ENGINE_LOG_ERROR("zip: %s: cannot open the archive: %s", path.c_str(), zipErrorText(code).c_str());
        return nullptr;
    }
    std::unique_ptr<ResourceArchive> archive(new ResourceArchive());
    // Two readers of a name held twice could see two different files: neither copy is read.
    std::unordered_set<std::string> twice;
    archive->_path = path;
    // From here the destructor closes the handle, whichever way the function is left.
    archive->_zip = zip;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // The raw flag gives names as the bytes stored in the archive, without conversion, and
        // lookups must match those bytes. An entry whose name or size is unknown can't be checked,
        // so it is skipped.
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &stat) != 0 ||
            !(stat.valid & ZIP_STAT_NAME) || !(stat.valid & ZIP_STAT_SIZE)) {
            ENGINE_LOG_ERROR("zip: %s: entry %lld cannot be read: %s", path.c_str(),
                             static_cast<long long>(i), zip_strerror(zip));
            continue;
        }
        const std::string name = stat.name;
        if (!name.empty() && name.back() == '/')
            continue;  // a folder
        if (!staysInside(name)) {
            ENGINE_LOG_ERROR("zip: %s: entry \"%s\" names a place outside the archive; left out",
                             path.c_str(), name.c_str());
            continue;
        }
        // Bounds the buffer that read later allocates from the entry's stated size.
        if (stat.size > kMaxEntryBytes) {
            ENGINE_LOG_ERROR("zip: %s: %s says it holds %llu bytes, more than %llu; left out", path.c_str(),
                             name.c_str(), static_cast<unsigned long long>(stat.size),
                             static_cast<unsigned long long>(kMaxEntryBytes));
            continue;
        }
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
            ENGINE_LOG_ERROR("zip: %s: %s is encrypted; left out", path.c_str(), name.c_str());
            continue;
        }
        // Needed from the third copy on: the second one erased the name from the map, so a third
        // would be entered as if it were new.
        if (twice.count(name))
            continue;
        if (!archive->_entries.emplace(name, static_cast<uint64_t>(i)).second) {
            ENGINE_LOG_ERROR("zip: %s: %s is in the archive twice; neither is read", path.c_str(),
                             name.c_str());
            archive->_entries.erase(name);
            twice.insert(name);
        }
    }
    return archive;
}

ResourceArchive::~ResourceArchive() {
    // Closes without writing anything back; the archive was opened read-only.
    if (_zip)
        zip_discard(static_cast<zip_t*>(_zip));
}

bool ResourceArchive::contains(const std::string& name) const {
    return _entries.count(name) > 0;
}

bool ResourceArchive::holdsFolder(const std::string& folder) const {
    // The slash keeps "images" from matching "images2/a.png". The search walks the entries one by
    // one, so its cost grows with the archive.
    const std::string prefix = folder + "/";
    for (const auto& entry : _entries) {
        if (entry.first.compare(0, prefix.size(), prefix) == 0)
            return true;
    }
    return false;
}

bool ResourceArchive::read(const std::string& name, std::string& data) const {
    data.clear();
    auto found = _entries.find(name);
    // A name that is not in the map fails without an error line; the failures below each log one.
    if (found == _entries.end())
        return false;
    // Held until the entry is closed, so reads from several threads run one after another.
    std::lock_guard<std::mutex> lock(_readLock);
    auto* zip = static_cast<zip_t*>(_zip);
    zip_stat_t stat;
    if (zip_stat_index(zip, found->second, 0, &stat) != 0) {
        ENGINE_LOG_ERROR("zip: %s: %s: %s", _path.c_str(), name.c_str(), zip_strerror(zip));
        return false;
    }
    zip_file_t* file = zip_fopen_index(zip, found->second, 0);
    if (!file) {
        ENGINE_LOG_ERROR("zip: %s: %s cannot be opened: %s", _path.c_str(), name.c_str(), zip_strerror(zip));
        return false;
    }
    // One byte more than the entry says it holds: data that goes on past its size is a lie (the way a
    // zip bomb gets past a size check), and reading on to the end lets libzip check the CRC.
    data.resize(static_cast<size_t>(stat.size) + 1);
    size_t done = 0;
    bool failed = false;
    // zip_fread may return less than asked, so it is called until it gives 0 or the buffer is
    // full. An entry stated as 10 bytes gets a buffer of 11: a good one stops at 10, and an
    // eleventh byte exposes one that is too long.
    while (done < data.size()) {
        const zip_int64_t n = zip_fread(file, &data[done], data.size() - done);
        if (n < 0) {
            failed = true;
            break;
        }
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    // The text belongs to the open file, so it is taken before zip_fclose.
    std::string error = failed ? zip_file_strerror(file) : "";
    zip_fclose(file);
    if (!failed && done != stat.size) {
        error = done > stat.size ? "holds more than the " + std::to_string(stat.size) + " bytes it says"
                                 : "holds " + std::to_string(done) + " of the " + std::to_string(stat.size) +
                                       " bytes it says";
        failed = true;
    }
    if (failed) {
        ENGINE_LOG_ERROR("zip: %s: %s: %s; not read", _path.c_str(), name.c_str(), error.c_str());
        // Bytes already read are dropped, so a caller never sees part of an entry.
        data.clear();
        return false;
    }
    // Takes off the spare byte.
    data.resize(done);
    return true;
}

}  // namespace engine
