#pragma once
// Writes small zip archives for the tests, entry by entry, with what each header says under the test's
// control: a damaged or hostile archive is made as easily as a sound one.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wexolo_test {

class ZipWriter {
public:
    struct Entry {
        std::string name;
        std::string data;
        bool deflate = false;
        // What the headers say instead of the truth.
        std::optional<uint32_t> declaredSize;
        std::optional<uint32_t> declaredCrc;
    };

    void add(Entry entry) { _entries.push_back(std::move(entry)); }
    void add(const std::string& name, const std::string& data) {
        add(Entry{name, data, false, std::nullopt, std::nullopt});
    }
    // The whole archive: local headers and data, then the central directory and its end record.
    std::string bytes() const;
    // Writes bytes() to `path`; false when it cannot.
    bool write(const std::string& path) const;

private:
    std::vector<Entry> _entries;
};

}  // namespace wexolo_test
