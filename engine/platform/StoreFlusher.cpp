#include "engine/platform/StoreFlusher.h"

#include <sqlite3.h>
#include <unistd.h>

namespace engine {

StoreFileIdentity StoreFileIdentity::of(const std::string& path) {
    StoreFileIdentity identity;
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return identity;
    identity.exists = true;
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    identity.size = info.st_size;
    identity.changed = info.st_ctim;
    return identity;
}

bool StoreFileIdentity::operator==(const StoreFileIdentity& other) const {
    return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
           changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
}

StoreFlusher::StoreFlusher(std::string path)
    : _path(std::move(path)), _owner(getpid()), _thread([this] { run(); }) {}

bool StoreFlusher::forked() const {
    return getpid() != _owner;
}

StoreFlusher::~StoreFlusher() {
    if (forked()) {
        _thread.detach();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    _thread.join();
}

void StoreFlusher::request() {
    if (forked())
        return;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        ++_requested;
    }
    _changed.notify_all();
}

void StoreFlusher::wait() {
    if (forked())
        return;
    std::unique_lock<std::mutex> lock(_mutex);
    const uint64_t wanted = _requested;
    _changed.wait(lock, [&] { return _done >= wanted; });
}

bool StoreFlusher::busy() {
    if (forked())
        return false;
    std::lock_guard<std::mutex> lock(_mutex);
    return _done < _requested;
}

bool StoreFlusher::identityAfter(uint64_t& generation, StoreFileIdentity& identity) {
    if (forked())
        return false;
    std::lock_guard<std::mutex> lock(_mutex);
    if (_done == generation)
        return false;
    generation = _done;
    identity = _identity;
    return true;
}

void StoreFlusher::run() {
    sqlite3* db = nullptr;
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _changed.wait(lock, [&] { return _stopping || _done < _requested; });
        if (_done == _requested)
            break;
        const uint64_t covered = _requested;
        lock.unlock();
        // A connection finds the file in WAL mode only once it has read it: before that a checkpoint
        // does nothing.
        if (!db && (sqlite3_open_v2(_path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                                    nullptr) != SQLITE_OK ||
                    sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) !=
                        SQLITE_OK)) {
            sqlite3_close(db);
            db = nullptr;
        }
        // A checkpoint that cannot run now (the disk full, a reader in the way) leaves the commits in the
        // journal, where they are as safe from a killed process; a later one folds them in.
        if (db)
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        const StoreFileIdentity identity = StoreFileIdentity::of(_path);
        lock.lock();
        _identity = identity;
        _done = covered;
        _changed.notify_all();
    }
    lock.unlock();
    // This connection must not fold the journal in as it closes: the store's own connection decides that.
    if (db)
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db);
}

}  // namespace engine
