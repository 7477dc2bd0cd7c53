#pragma once
// Folds a settings store's write-ahead journal into its main file on a thread of its own, so that the
// disk flushes of a checkpoint never fall on the frame that wrote. Its own SQLite connection, opened
// on the first request; the store's file is never created by it.

#include <sys/stat.h>
#include <sys/types.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace engine {

// What tells one file from another at the same path: a file replaced or rewritten by another program
// differs in one of these from what the store last left there.
struct StoreFileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec changed{};  // st_ctim: set by every write and by no one's choice

    static StoreFileIdentity of(const std::string& path);
    bool operator==(const StoreFileIdentity& other) const;
    bool operator!=(const StoreFileIdentity& other) const { return !(*this == other); }
};

class StoreFlusher {
public:
    explicit StoreFlusher(std::string path);
    // Waits for a checkpoint under way, then closes its connection. Only in the process that made it:
    // elsewhere dispose() lets go of it.
    ~StoreFlusher();
    // Destroys the flusher, or in a child forked from its process leaves it be.
    static void dispose(std::unique_ptr<StoreFlusher>& flusher);
    StoreFlusher(const StoreFlusher&) = delete;
    StoreFlusher& operator=(const StoreFlusher&) = delete;

    // Asks for a checkpoint of everything committed so far; returns at once.
    void request();
    // Returns when every checkpoint asked for before the call has run.
    void wait();
    // A checkpoint is asked for or under way.
    bool busy();
    // The file as the last checkpoint left it; false when none has run since `generation`.
    bool identityAfter(uint64_t& generation, StoreFileIdentity& identity);

private:
    void run();
    // One passive checkpoint through `db`, opened on first use; the file as it then is.
    StoreFileIdentity checkpoint(sqlite3*& db);
    static void closeConnection(sqlite3*& db);
    // In a child forked from the process that made it, the thread does not exist and the lock may have
    // been held at the fork: nothing is asked of either there.
    bool forked() const;
    static void beforeFork();
    static void afterFork();

    const std::string _path;
    const pid_t _owner;
    std::mutex _mutex;
    std::condition_variable _changed;
    uint64_t _requested = 0;  // requests so far
    uint64_t _done = 0;       // requests covered by a finished checkpoint
    bool _stopping = false;
    bool _running = false;  // a checkpoint is under way, outside the lock
    StoreFileIdentity _identity;
    std::thread _thread;       // none in a build without threads, where requests run inline
    sqlite3* _inlineDb = nullptr;  // the inline requests' connection
};

}  // namespace engine
