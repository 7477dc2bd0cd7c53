#pragma once
// The settings store: typed values by text key, kept in SQLite in the writable directory.
//
// Every set is its own committed transaction (WAL journal, synchronous=NORMAL): once a setter returns,
// the value survives a crash or kill of the process. After every write (and on flush()) a background
// thread folds the journal into the main file with the disk flushes, off the caller's thread; a power
// cut or an operating-system crash may lose the writes since the last such fold, never the store. A value read under another type
// than it was written with converts as engine::Value does ("12abc" as an integer is 12, true is 1, 2.5f
// as text is "2.5").
//
// A file that cannot be used as it is gets one logged line:
// - a file that is not a database, has another schema or is damaged is moved aside to
//   "<name>.corrupt-<timestamp>" (the newest kKeptDamagedCopies of them are kept) and a fresh store
//   takes its place;
// - a store that cannot be written (a read-only folder or disk, a full disk) or that a newer version
//   of the program wrote is read into memory and left untouched: the values show and change for the
//   run, and the changes are not kept;
// - a store replaced or rewritten by someone else while the program runs is found at the next write:
//   the new file is opened and this run's changes are written into it.
// Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/platform/StoreFlusher.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Value;

class UserDefault {
public:
    static constexpr int kKeptDamagedCopies = 3;

    // The store, opened on first use at getFilePath().
    static UserDefault* getInstance();
    // Closes the store; the next getInstance() opens it again.
    static void destroyInstance();
    // The file the next opened store uses; empty restores the default. Closes an open store.
    static void setFilePath(const std::string& path);
    // The chosen file, or by default "UserDefault.sqlite" in FileUtils::getWritablePath().
    static std::string getFilePath();

    // Getters return the default (false, 0, "" or the one given) for a key that was never written.
    bool getBoolForKey(const std::string& key);
    bool getBoolForKey(const std::string& key, bool defaultValue);
    int getIntegerForKey(const std::string& key);
    int getIntegerForKey(const std::string& key, int defaultValue);
    float getFloatForKey(const std::string& key);
    float getFloatForKey(const std::string& key, float defaultValue);
    double getDoubleForKey(const std::string& key);
    double getDoubleForKey(const std::string& key, double defaultValue);
    std::string getStringForKey(const std::string& key);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue);

    // Setters replace the key's value and type. A failed write is logged, not reported.
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);

    // Writes are safe from a killed process when their setter returns; this asks the background thread
    // to fold the journal into the main file, and returns at once.
    void flush();
    // Returns when the folds asked for so far have run.
    void waitForFlush();

    // Called after every committed change and every flush: a host whose files live in memory until it
    // copies them out (a web page's storage) makes them durable there. Null stops it.
    using ChangeHook = std::function<void()>;
    static void setChangeHook(ChangeHook hook);

    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

private:
    enum class OpenResult { Ready, Damaged, Newer, Failed };
    // Where the values live: the file, a copy in memory of a file that must not be written, or memory
    // alone.
    enum class Mode { File, ReadOnlyCopy, Memory };
    struct Change {
        const char* type;  // null: deleted
        std::unique_ptr<Value> value;
    };

    explicit UserDefault(const std::string& path);

    // True when the file opened as it is, without a logged line.
    bool open();
    OpenResult openFile(std::string& reason);
    int prepareStatements();
    void openInMemory();
    // The values of `source` (an open database, or the file when null) copied into memory.
    bool openCopyInMemory(sqlite3* source);
    void close();
    void startFileMode();
    // Moves the damaged file aside and opens a fresh one; one error line says why.
    void recoverFromDamage(const std::string& reason);
    // True when `code` says the file is damaged; then the store has been recovered.
    bool recoverIfDamaged(int code);
    // After a write the file refused: the values go on in memory, with one line that says why.
    void continueInMemory(const std::string& reason);
    // True when the file is no longer the one this store left; then the new one is open with this
    // run's changes in it.
    bool reopenIfReplaced();

    static ChangeHook& changeHook();
    static void notifyChange();
    bool read(const std::string& key, Value& value);
    void write(const std::string& key, const char* type, const Value& value);
    // Runs the upsert (with a type and value) or the delete statement for `key`.
    void modify(sqlite3_stmt* UserDefault::*statement, const std::string& key, const char* type,
                const Value* value);

    std::string _path;
    Mode _mode = Mode::Memory;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _select = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    std::unique_ptr<StoreFlusher> _flusher;
    StoreFileIdentity _identity;    // the file as this store last left it
    uint64_t _flushGeneration = 0;  // the flusher's checkpoints that _identity has taken in
    // Every key this run changed, last change first in mind, for a file found replaced.
    std::map<std::string, Change> _changes;
    bool _replaying = false;
};

}  // namespace engine
