// Opening a damaged settings store (the database file and, when the input carries one, its write-ahead
// journal), reading every value in it back under every type, then writing one and reading it back.

#include <sqlite3.h>

#include <vector>

#include "FuzzSupport.h"
#include "engine/platform/UserDefault.h"

namespace {

// The keys the opened store holds, read beside it the way any other reader of the file would.
std::vector<std::string> storedKeys(const std::string& path) {
    std::vector<std::string> keys;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key FROM entries", -1, &select, nullptr) == SQLITE_OK) {
            while (sqlite3_step(select) == SQLITE_ROW && keys.size() < 1000) {
                const unsigned char* key = sqlite3_column_text(select, 0);
                if (key)
                    keys.emplace_back(reinterpret_cast<const char*>(key),
                                      static_cast<size_t>(sqlite3_column_bytes(select, 0)));
            }
        }
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return keys;
}

}  // namespace

WEXOLO_FUZZ_ENTRY {
    const std::string dir = wexolo_fuzz::scratchDirectory();
    wexolo_fuzz::clearDirectory(dir);
    for (const auto& file : wexolo_fuzz::splitFiles(data, size, "store.sqlite")) {
        if (file.first.rfind("store.sqlite", 0) == 0)
            wexolo_fuzz::writeFile(dir + "/" + file.first, file.second);
    }
    const std::string path = dir + "/store.sqlite";
    engine::UserDefault::setFilePath(path);
    engine::UserDefault* store = engine::UserDefault::getInstance();
    std::vector<std::string> keys = storedKeys(path);
    keys.push_back("missing key");
    for (const std::string& key : keys) {
        store->getBoolForKey(key);
        store->getIntegerForKey(key, 7);
        store->getFloatForKey(key, 0.5f);
        store->getDoubleForKey(key, 0.25);
        store->getStringForKey(key, "none");
    }
    store->setIntegerForKey("fuzz.written", 1234);
    if (store->getIntegerForKey("fuzz.written") != 1234)
        wexolo_fuzz::fail("a value written to the store does not read back");
    engine::UserDefault::destroyInstance();
    engine::UserDefault::setFilePath("");
    return 0;
}
