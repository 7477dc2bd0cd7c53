#pragma once
// The settings store: typed values by text key, kept in SQLite in the writable directory.
//
// Every set is its own committed transaction (WAL journal, synchronous=NORMAL): once a setter returns,
// the value survives a crash or kill of the process; a power cut or an operating-system crash may lose
// the last writes before the journal reaches the disk, never the store itself. A value read under another type than it
// was written with converts as engine::Value does ("12abc" as an integer is 12, true is 1, 2.5f as
// text is "2.5"). A store file that is not a database, has another schema or is damaged is moved
// aside to "<name>.corrupt-<timestamp>" with one logged error, and a fresh store takes its place.
// Main thread only.

#include <functional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Value;

class UserDefault {
public:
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

    // Writes are durable when their setter returns; this also folds the journal into the main file.
    void flush();

    // Called after every committed change and every flush: a host whose files live in memory until it
    // copies them out (a web page's storage) makes them durable there. Null stops it.
    using ChangeHook = std::function<void()>;
    static void setChangeHook(ChangeHook hook);

    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

private:
    enum class OpenResult { Ready, Damaged, Failed };

    explicit UserDefault(const std::string& path);

    void open();
    OpenResult openFile(std::string& reason);
    int prepareStatements();
    void openInMemory();
    void close();
    // Moves the damaged file aside and opens a fresh one; one error line says why.
    void recoverFromDamage(const std::string& reason);
    // True when `code` says the file is damaged; then the store has been recovered.
    bool recoverIfDamaged(int code);

    static ChangeHook& changeHook();
    static void notifyChange();
    bool read(const std::string& key, Value& value);
    void write(const std::string& key, const char* type, const Value& value);
    // Runs the upsert (with a type and value) or the delete statement for `key`.
    void modify(sqlite3_stmt* UserDefault::*statement, const std::string& key, const char* type,
                const Value* value);

    std::string _path;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _select = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
};

}  // namespace engine
