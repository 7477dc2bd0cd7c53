#include "engine/platform/UserDefault.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/core/FileUtils.h"

namespace engine {

namespace {

constexpr const char* kDefaultFileName = "UserDefault.sqlite";
// Marks the file as ours in the database header ("Wxlo"), so that another program's database is not taken.
constexpr int kApplicationId = 0x57786c6f;
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 2000;
constexpr const char* kCreateTable =
    "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK (type IN "
    "('bool', 'int', 'float', 'double', 'string')), value) WITHOUT ROWID";
constexpr const char* kSelectSql = "SELECT type, value FROM entries WHERE key = ?1";
// Writing what the store already holds changes no page, so the journal grows only by real changes and
// a flush after it has nothing to fold in.
constexpr const char* kUpsertSql =
    "INSERT INTO entries (key, type, value) VALUES (?1, ?2, ?3) ON CONFLICT (key) DO UPDATE SET "
    "type = excluded.type, value = excluded.value WHERE type IS NOT excluded.type OR value IS NOT excluded.value";
constexpr const char* kDeleteSql = "DELETE FROM entries WHERE key = ?1";

std::unique_ptr<UserDefault>& instanceSlot() {
    static std::unique_ptr<UserDefault> instance;
    return instance;
}

std::string& chosenPath() {
    static std::string path;
    return path;
}

bool isDamageCode(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Steps `sql` once; `firstColumn` gets the first column of its first row (empty when there is none).
int querySingle(sqlite3* db, const char* sql, std::string& firstColumn) {
    firstColumn.clear();
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        if (text)
            firstColumn.assign(reinterpret_cast<const char*>(text), sqlite3_column_bytes(statement, 0));
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return rc;
}

bool pathExists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

std::string utcTimestamp() {
    time_t now = time(nullptr);
    struct tm parts;
    gmtime_r(&now, &parts);
    char buffer[32];
    strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &parts);
    return buffer;
}

// Renames the store and its journal to "<path>.corrupt-<timestamp>" (plus "-2", "-3"... when taken), so
// that they stay readable together; the shared-memory index is only a cache and is removed.
bool moveAside(const std::string& path, std::string& aside, std::string& error) {
    const std::string base = path + ".corrupt-" + utcTimestamp();
    aside = base;
    for (int n = 2; pathExists(aside) || pathExists(aside + "-wal"); ++n)
        aside = base + "-" + std::to_string(n);
    if (rename(path.c_str(), aside.c_str()) != 0 && errno != ENOENT) {
        error = strerror(errno);
        return false;
    }
    // A journal left beside a fresh store would be replayed into it, so it must not stay.
    for (const char* suffix : {"-wal", "-journal"}) {
        const std::string from = path + suffix;
        if (!pathExists(from))
            continue;
        if (rename(from.c_str(), (aside + suffix).c_str()) != 0 && unlink(from.c_str()) != 0) {
            error = std::string("cannot remove ") + from + ": " + strerror(errno);
            return false;
        }
    }
    unlink((path + "-shm").c_str());
    return true;
}

// Another program may have written numbers no int or float holds: they saturate.
int storedInt(sqlite3_stmt* row) {
    return static_cast<int>(std::clamp<sqlite3_int64>(sqlite3_column_int64(row, 1), INT_MIN, INT_MAX));
}

float storedFloat(sqlite3_stmt* row) {
    const double number = sqlite3_column_double(row, 1);
    return number == number ? static_cast<float>(std::clamp<double>(number, -FLT_MAX, FLT_MAX)) : 0.0f;
}

// The stored type names match the schema's CHECK constraint.
bool decodeRow(sqlite3_stmt* row, Value& value) {
    const char* type = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    if (!type)
        return false;
    if (strcmp(type, "bool") == 0) {
        value = Value(sqlite3_column_int(row, 1) != 0);
    } else if (strcmp(type, "int") == 0) {
        value = Value(storedInt(row));
    } else if (strcmp(type, "float") == 0) {
        value = Value(storedFloat(row));
    } else if (strcmp(type, "double") == 0) {
        value = Value(sqlite3_column_double(row, 1));
    } else {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
        value = Value(std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(row, 1))));
    }
    return true;
}

void bindValue(sqlite3_stmt* statement, int index, const Value& value) {
    switch (value.getType()) {
        case Value::Type::BOOLEAN:
        case Value::Type::INTEGER:
            sqlite3_bind_int(statement, index, value.asInt());
            break;
        case Value::Type::FLOAT:
        case Value::Type::DOUBLE:
            sqlite3_bind_double(statement, index, value.asDouble());
            break;
        default: {
            const std::string text = value.asString();
            sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            break;
        }
    }
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    std::unique_ptr<UserDefault>& instance = instanceSlot();
    if (!instance)
        instance.reset(new UserDefault(getFilePath()));
    return instance.get();
}

void UserDefault::destroyInstance() {
    instanceSlot().reset();
}

void UserDefault::setFilePath(const std::string& path) {
    destroyInstance();
    chosenPath() = path;
}

std::string UserDefault::getFilePath() {
    if (!chosenPath().empty())
        return chosenPath();
    return FileUtils::getInstance()->getWritablePath() + kDefaultFileName;
}

UserDefault::UserDefault(const std::string& path) : _path(path) {
    open();
}

UserDefault::~UserDefault() {
    close();
}

void UserDefault::open() {
    std::string reason;
    OpenResult result = openFile(reason);
    if (result == OpenResult::Ready)
        return;
    if (result == OpenResult::Damaged) {
        recoverFromDamage(reason);
        return;
    }
    close();
    ENGINE_LOG_ERROR("userdefault: %s: cannot open the store (%s); values last only until exit",
                     _path.c_str(), reason.c_str());
    openInMemory();
}

UserDefault::OpenResult UserDefault::openFile(std::string& reason) {
    auto fail = [&](int code) {
        reason = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(code);
        return isDamageCode(code) ? OpenResult::Damaged : OpenResult::Failed;
    };
    int rc = sqlite3_open_v2(_path.c_str(), &_db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK)
        return fail(rc);
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, kBusyTimeoutMs);

    // Nothing is written before the file is known to be ours: another program's database stays as it was.
    // The full check: the quick one passes a table whose keys are out of order, where a look-up finds
    // another key's row.
    std::string text;
    if ((rc = querySingle(_db, "PRAGMA integrity_check(1)", text)) != SQLITE_OK)
        return fail(rc);
    if (text != "ok") {
        reason = "integrity check failed: " + text;
        return OpenResult::Damaged;
    }
    std::string objects, applicationId;
    if ((rc = querySingle(_db, "SELECT count(*) FROM sqlite_master", objects)) != SQLITE_OK)
        return fail(rc);
    if ((rc = querySingle(_db, "PRAGMA application_id", applicationId)) != SQLITE_OK)
        return fail(rc);
    if (objects == "0" && applicationId == "0") {
        // A new or empty file: the header marks and the table appear together or not at all.
        std::string create = "BEGIN IMMEDIATE; PRAGMA application_id = " + std::to_string(kApplicationId) +
                             "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; " +
                             kCreateTable + "; COMMIT;";
        if ((rc = sqlite3_exec(_db, create.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK)
            return fail(rc);
    } else {
        std::string version, tableSql;
        if ((rc = querySingle(_db, "PRAGMA user_version", version)) != SQLITE_OK)
            return fail(rc);
        if ((rc = querySingle(_db, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'entries'",
                              tableSql)) != SQLITE_OK) {
            return fail(rc);
        }
        if (applicationId != std::to_string(kApplicationId) || version != std::to_string(kSchemaVersion) ||
            tableSql != kCreateTable) {
            reason = "not a settings store of this version";
            return OpenResult::Damaged;
        }
    }

    if ((rc = querySingle(_db, "PRAGMA journal_mode = WAL", text)) != SQLITE_OK)
        return fail(rc);
    if (text != "wal") {
        reason = "the write-ahead journal is not available";
        return OpenResult::Failed;
    }
    // A write-ahead commit then costs no disk flush (a game scene saves its stage on every build);
    // the journal is flushed at each checkpoint.
    if ((rc = sqlite3_exec(_db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc);

    if ((rc = prepareStatements()) != SQLITE_OK)
        return fail(rc);
    return OpenResult::Ready;
}

int UserDefault::prepareStatements() {
    int rc = sqlite3_prepare_v2(_db, kSelectSql, -1, &_select, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(_db, kUpsertSql, -1, &_upsert, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(_db, kDeleteSql, -1, &_delete, nullptr);
    return rc;
}

void UserDefault::openInMemory() {
    if (sqlite3_open(":memory:", &_db) == SQLITE_OK &&
        sqlite3_exec(_db, kCreateTable, nullptr, nullptr, nullptr) == SQLITE_OK &&
        prepareStatements() == SQLITE_OK) {
        return;
    }
    // Without even a memory database every read gives its default and every write does nothing.
    close();
}

void UserDefault::close() {
    for (sqlite3_stmt** statement : {&_select, &_upsert, &_delete}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(_db);
    _db = nullptr;
}

void UserDefault::recoverFromDamage(const std::string& reason) {
    close();
    std::string aside, error;
    if (!moveAside(_path, aside, error)) {
        ENGINE_LOG_ERROR("userdefault: %s: %s; cannot move it aside (%s); values last only until exit",
                         _path.c_str(), reason.c_str(), error.c_str());
        openInMemory();
        return;
    }
    if (openFile(error) != OpenResult::Ready) {
        close();
        ENGINE_LOG_ERROR(
            "userdefault: %s: %s; moved aside to %s, but a fresh store cannot be opened (%s); values "
            "last only until exit",
            _path.c_str(), reason.c_str(), aside.c_str(), error.c_str());
        openInMemory();
        return;
    }
    ENGINE_LOG_ERROR("userdefault: %s: %s; moved aside to %s and started a fresh store", _path.c_str(),
                     reason.c_str(), aside.c_str());
}

bool UserDefault::recoverIfDamaged(int code) {
    if (!isDamageCode(code))
        return false;
    recoverFromDamage(sqlite3_errstr(code));
    return true;
}

bool UserDefault::read(const std::string& key, Value& value) {
    if (!_select)
        return false;
    sqlite3_bind_text(_select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(_select);
    bool found = rc == SQLITE_ROW && decodeRow(_select, value);
    std::string error = rc == SQLITE_ROW || rc == SQLITE_DONE ? "" : sqlite3_errmsg(_db);
    sqlite3_reset(_select);
    sqlite3_clear_bindings(_select);
    if (!error.empty() && !recoverIfDamaged(rc)) {
        ENGINE_LOG_ERROR("userdefault: cannot read '%s': %s", key.c_str(), error.c_str());
    }
    return found;
}

void UserDefault::modify(sqlite3_stmt* UserDefault::*statement, const std::string& key, const char* type,
                         const Value* value) {
    // A change that finds the file damaged goes to the fresh store that replaces it.
    for (int attempt = 0; attempt < 2 && this->*statement; ++attempt) {
        sqlite3_stmt* stmt = this->*statement;
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) {
            sqlite3_bind_text(stmt, 2, type, -1, SQLITE_STATIC);
            bindValue(stmt, 3, *value);
        }
        int rc = sqlite3_step(stmt);
        std::string error = rc == SQLITE_DONE ? "" : sqlite3_errmsg(_db);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (error.empty()) {
            notifyChange();
            return;
        }
        if (!recoverIfDamaged(rc)) {
            ENGINE_LOG_ERROR("userdefault: cannot %s '%s': %s", value ? "write" : "delete", key.c_str(),
                             error.c_str());
            return;
        }
    }
}

bool UserDefault::getBoolForKey(const std::string& key) {
    return getBoolForKey(key, false);
}
bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    Value value;
    return read(key, value) ? value.asBool() : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key) {
    return getIntegerForKey(key, 0);
}
int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    Value value;
    return read(key, value) ? value.asInt() : defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key) {
    return getFloatForKey(key, 0.0f);
}
float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    Value value;
    return read(key, value) ? value.asFloat() : defaultValue;
}

double UserDefault::getDoubleForKey(const std::string& key) {
    return getDoubleForKey(key, 0.0);
}
double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    Value value;
    return read(key, value) ? value.asDouble() : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key) {
    return getStringForKey(key, "");
}
std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    Value value;
    return read(key, value) ? value.asString() : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    write(key, "bool", Value(value));
}
void UserDefault::setIntegerForKey(const std::string& key, int value) {
    write(key, "int", Value(value));
}
void UserDefault::setFloatForKey(const std::string& key, float value) {
    write(key, "float", Value(value));
}
void UserDefault::setDoubleForKey(const std::string& key, double value) {
    write(key, "double", Value(value));
}
void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    write(key, "string", Value(value));
}

void UserDefault::write(const std::string& key, const char* type, const Value& value) {
    modify(&UserDefault::_upsert, key, type, &value);
}

void UserDefault::deleteValueForKey(const std::string& key) {
    modify(&UserDefault::_delete, key, nullptr, nullptr);
}

void UserDefault::flush() {
    if (!_db)
        return;
    int rc = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // Busy only means another connection reads; the journal is folded in on a later flush.
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY && !recoverIfDamaged(rc)) {
        ENGINE_LOG_ERROR("userdefault: cannot fold the journal into %s: %s", _path.c_str(),
                         sqlite3_errmsg(_db));
    }
    notifyChange();
}

void UserDefault::setChangeHook(ChangeHook hook) {
    changeHook() = std::move(hook);
}

UserDefault::ChangeHook& UserDefault::changeHook() {
    static ChangeHook hook;
    return hook;
}

void UserDefault::notifyChange() {
    if (changeHook())
        changeHook()();
}

}  // namespace engine
