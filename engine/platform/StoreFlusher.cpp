#include "engine/platform/StoreFlusher.h"

#include <pthread.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace engine {

namespace {

// A page without threads folds the journal in as it is asked, on the caller's thread.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kOwnThread = false;
#else
constexpr bool kOwnThread = true;
#endif

// Never destroyed: a store closed by a static destructor at exit still finds them.
std::mutex& liveMutex() {
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

std::vector<StoreFlusher*>& live() {
    static auto* flushers = new std::vector<StoreFlusher*>;
    return *flushers;
}

}  // namespace

// A fork waits until no flusher is inside SQLite, whose locks the child would find held for ever, and
// keeps them from starting until it is done; the child's copies of the locks are its own again.
void StoreFlusher::beforeFork() {
    liveMutex().lock();
    for (StoreFlusher* flusher : live()) {
        std::unique_lock<std::mutex> lock(flusher->_mutex);
        flusher->_changed.wait(lock, [flusher] { return !flusher->_running; });
        lock.release();
    }
}

void StoreFlusher::afterFork() {
    for (StoreFlusher* flusher : live())
        flusher->_mutex.unlock();
    liveMutex().unlock();
}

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

StoreFlusher::StoreFlusher(std::string path) : _path(std::move(path)), _owner(getpid()) {
    static const int registered = pthread_atfork(beforeFork, afterFork, afterFork);
    (void)registered;
    std::lock_guard<std::mutex> lock(liveMutex());
    live().push_back(this);
    if (kOwnThread)
        _thread = std::thread([this] { run(); });
}

bool StoreFlusher::forked() const {
    return getpid() != _owner;
}

void StoreFlusher::dispose(std::unique_ptr<StoreFlusher>& flusher) {
    if (!flusher || !flusher->forked()) {
        flusher.reset();
        return;
    }
    // In a child forked from the process that made it, its thread is gone and its condition variable
    // still counts that thread's wait, which destroying it would wait for: it is left as it is.
    StoreFlusher* orphan = flusher.release();
    std::lock_guard<std::mutex> lock(liveMutex());
    live().erase(std::find(live().begin(), live().end(), orphan));
    if (orphan->_thread.joinable())
        orphan->_thread.detach();
}

StoreFlusher::~StoreFlusher() {
    {
        std::lock_guard<std::mutex> lock(liveMutex());
        live().erase(std::find(live().begin(), live().end(), this));
    }
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    if (_thread.joinable())
        _thread.join();
    else
        closeConnection(_inlineDb);
}

void StoreFlusher::request() {
    if (forked())
        return;
    if (!kOwnThread) {
        _identity = checkpoint(_inlineDb);
        _done = ++_requested;
        return;
    }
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
        _running = true;
        lock.unlock();
        const StoreFileIdentity identity = checkpoint(db);
        lock.lock();
        _identity = identity;
        _done = covered;
        _running = false;
        _changed.notify_all();
    }
    lock.unlock();
    closeConnection(db);
}

StoreFileIdentity StoreFlusher::checkpoint(sqlite3*& db) {
    // A connection finds the file in WAL mode only once it has read it: before that a checkpoint
    // does nothing.
    if (!db && (sqlite3_open_v2(_path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
                    SQLITE_OK ||
                sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)) {
        sqlite3_close(db);
        db = nullptr;
    }
    // A checkpoint that cannot run now (the disk full, a reader in the way) leaves the commits in the
    // journal, where they are as safe from a killed process; a later one folds them in.
    if (db)
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return StoreFileIdentity::of(_path);
}

void StoreFlusher::closeConnection(sqlite3*& db) {
    // This connection must not fold the journal in as it closes: the store's own connection decides that.
    if (db)
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db);
    db = nullptr;
}

}  // namespace engine
