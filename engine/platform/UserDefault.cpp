#include "engine/platform/UserDefault.h"

#include <dirent.h>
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
#include <tuple>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/core/FileUtils.h"

namespace engine {

namespace {

constexpr const char* kDefaultFileName = "UserDefault.sqlite";
// Marks the file as ours in the database header ("Wxlo"), so that another program's database is not taken.
constexpr int kApplicationId = 0x57786c6f;
// openFile treats any other number in the file as damage, so raising this without a migration step
// sends existing stores aside.
constexpr int kSchemaVersion = 1;
// How long a statement waits for another connection's lock before it gives up with SQLITE_BUSY.
constexpr int kBusyTimeoutMs = 2000;
// openFile compares this text exactly with the one SQLite recorded, so even a change of spacing
// makes existing stores unrecognised. The value column has no declared type, which lets SQLite
// keep each value as it was bound, without conversion.
constexpr const char* kCreateTable =
    "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK (type IN "
    "('bool', 'int', 'float', 'double', 'string')), value) WITHOUT ROWID";
// decodeRow and its helpers rely on this column order: 0 is the type, 1 the value.
constexpr const char* kSelectSql = "SELECT type, value FROM entries WHERE key = ?1";
// Writing what the store already holds changes no page, so the journal grows only by real changes and
// a flush after it has nothing to fold in.
constexpr const char* kUpsertSql =
    "INSERT INTO entries (key, type, value) VALUES (?1, ?2, ?3) ON CONFLICT (key) DO UPDATE SET "
    "type = excluded.type, value = excluded.value WHERE type IS NOT excluded.type OR value IS NOT excluded.value";
constexpr const char* kDeleteSql = "DELETE FROM entries WHERE key = ?1";

// A function-local static is built on first use, so other static objects may call in during
// start-up without depending on initialisation order.
std::unique_ptr<UserDefault>& instanceSlot() {
    static std::unique_ptr<UserDefault> instance;
    return instance;
}

std::string& chosenPath() {
    static std::string path;
    return path;
}

bool isDamageCode(int code) {
    // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
    // 0xff = 11, which is SQLITE_CORRUPT.
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// The file or its disk refuses writes: the values it holds can still be read.
bool isRefusalCode(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_READONLY || primary == SQLITE_IOERR ||
           primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

// What a player can act on: a full disk is named as such, not as the "disk I/O error" SQLite reports
// when the journal's index cannot grow.
std::string describeFailure(sqlite3* db, int code) {
    const int system = db ? sqlite3_system_errno(db) : 0;
    if ((code & 0xff) == SQLITE_FULL || system == ENOSPC || system == EDQUOT)
        return "the disk is full";
    if (system == EROFS)
        return "the disk is read-only";
    const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    if (system == EACCES || system == EPERM)
        return message + ": " + strerror(system);
    return message;
}

// `path` as the path of a file: URI, each byte that would end or escape it percent-encoded.
std::string fileUri(const std::string& path) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c <= ' ' || c >= 0x7f) {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri;
}

// Steps `sql` once; `firstColumn` gets the first column of its first row (empty when there is none).
int querySingle(sqlite3* db, const char* sql, std::string& firstColumn);

// The file opened for reading only, or null. A folder or disk that cannot be written has no room for
// the journal's index, and then the main file is read as it stands.
sqlite3* openReadOnly(const std::string& path) {
    const std::pair<std::string, int> ways[] = {
        {path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX},
        {fileUri(path) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI},
    };
    for (const auto& way : ways) {
        sqlite3* db = nullptr;
        std::string objects;
        if (sqlite3_open_v2(way.first.c_str(), &db, way.second, nullptr) == SQLITE_OK &&
            querySingle(db, "SELECT count(*) FROM sqlite_master", objects) == SQLITE_OK) {
            return db;
        }
        sqlite3_close(db);
    }
    return nullptr;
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
        // Copied now, because finalising the statement frees the column's memory.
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
    // lstat does not follow links, so a dangling symbolic link also counts as a name already
    // taken.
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

struct DamagedCopy {
    std::string stamp;  // as utcTimestamp writes it
    long number;        // 1, then 2, 3... for copies moved aside in the same second
    std::string name;
    bool operator<(const DamagedCopy& other) const {
        return std::tie(stamp, number, name) < std::tie(other.stamp, other.number, other.name);
    }
};

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// The copies of `path` moved aside, oldest first.
std::vector<DamagedCopy> damagedCopies(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string prefix = path.substr(slash == std::string::npos ? 0 : slash + 1) + ".corrupt-";
    constexpr size_t kStampLength = 16;
    auto endsWith = [](const std::string& name, const char* end) {
        const size_t n = strlen(end);
        return name.size() >= n && name.compare(name.size() - n, n, end) == 0;
    };
    std::vector<DamagedCopy> copies;
    if (DIR* dir = opendir(folderOf(path).c_str())) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.compare(0, prefix.size(), prefix) != 0 || endsWith(name, "-wal") ||
                endsWith(name, "-journal"))
                continue;
            const std::string rest = name.substr(std::min(name.size(), prefix.size() + kStampLength));
            const long number = rest.size() > 1 ? strtol(rest.c_str() + 1, nullptr, 10) : 1;
            copies.push_back({name.substr(prefix.size(), kStampLength), number, name});
        }
        closedir(dir);
    }
    std::sort(copies.begin(), copies.end());
    return copies;
}

// Removes the oldest copies moved aside beyond `kept`, with their journals; names them in `removed`.
void pruneDamagedCopies(const std::string& path, size_t kept, std::string& removed) {
    const std::vector<DamagedCopy> copies = damagedCopies(path);
    for (size_t i = 0; i + kept < copies.size(); ++i) {
        const std::string copy = folderOf(path) + "/" + copies[i].name;
        for (const char* suffix : {"", "-wal", "-journal"})
            unlink((copy + suffix).c_str());
        removed += (removed.empty() ? "" : ", ") + copies[i].name;
    }
}

// Renames the store and its journal to "<path>.corrupt-<timestamp>" (plus "-2", "-3"... after the
// copies of the same second, so that names keep their order), so that they stay readable together;
// the shared-memory index is only a cache and is removed.
bool moveAside(const std::string& path, std::string& aside, std::string& error) {
    const std::string stamp = utcTimestamp();
    const std::string base = path + ".corrupt-" + stamp;
    long last = 0;
    for (const DamagedCopy& copy : damagedCopies(path))
        last = copy.stamp == stamp ? std::max(last, copy.number) : last;
    auto nameFor = [&](long n) { return n == 1 ? base : base + "-" + std::to_string(n); };
    long n = last + 1;
    while (pathExists(nameFor(n)) || pathExists(nameFor(n) + "-wal"))
        ++n;
    aside = nameFor(n);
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
    // For example, 3000000000 becomes INT_MAX, 2147483647.
    return static_cast<int>(std::clamp<sqlite3_int64>(sqlite3_column_int64(row, 1), INT_MIN, INT_MAX));
}

float storedFloat(sqlite3_stmt* row) {
    const double number = sqlite3_column_double(row, 1);
    // The self-comparison is false only for NaN, which becomes 0. Clamping comes before the cast
    // because converting a double outside float's range is undefined; 1e300 gives FLT_MAX.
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
        // Only 'string' is left here, given the constraint. The text is fetched before its byte
        // count, so that the count refers to the UTF-8 form, and the explicit length preserves
        // embedded zero bytes.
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
            // SQLITE_TRANSIENT makes SQLite take its own copy, since the local string is gone
            // before the statement is stepped.
            sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            break;
        }
    }
}

}  // namespace

// Opens the store on first use. The pointer is valid until destroyInstance or setFilePath is
// called.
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
    // Closes the old store first; the next getInstance opens the new path. An empty path brings
    // back the default location.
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

bool UserDefault::open() {
    std::string reason;
    OpenResult result = openFile(reason);
    if (result == OpenResult::Ready) {
        startFileMode();
        return true;
    }
    if (result == OpenResult::Damaged) {
        recoverFromDamage(reason);
        return false;
    }
    close();
    if (result == OpenResult::Newer) {
        if (openCopyInMemory(nullptr)) {
            ENGINE_LOG_ERROR(
                "userdefault: %s: written by a newer version; its values are read and the file is "
                "left untouched: changes will not be kept",
                _path.c_str());
            return false;
        }
        reason = "written by a newer version, in a form this one cannot read";
    } else if (pathExists(_path) && openCopyInMemory(nullptr)) {
        ENGINE_LOG_ERROR(
            "userdefault: %s: cannot be written (%s); its values are read: changes will not be kept",
            _path.c_str(), reason.c_str());
        return false;
    }
    ENGINE_LOG_ERROR("userdefault: %s: cannot open the store (%s); values last only until exit",
                     _path.c_str(), reason.c_str());
    openInMemory();
    return false;
}

UserDefault::OpenResult UserDefault::openFile(std::string& reason) {
    auto fail = [&](int code) {
        reason = describeFailure(_db, code);
        return isDamageCode(code) ? OpenResult::Damaged : OpenResult::Failed;
    };
    int rc = sqlite3_open_v2(_path.c_str(), &_db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK)
        return fail(rc);
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, kBusyTimeoutMs);
    // SQLite opens a file it may not write for reading, without a word.
    if (sqlite3_db_readonly(_db, "main") == 1) {
        reason = access(_path.c_str(), W_OK) != 0 && errno == EROFS ? "the disk is read-only"
                                                                    : "the file is read-only";
        return OpenResult::Failed;
    }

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
        // A later version keeps what it wrote: reading its file must not change it.
        if (applicationId == std::to_string(kApplicationId) && atol(version.c_str()) > kSchemaVersion)
            return OpenResult::Newer;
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
    // A write-ahead commit then costs no disk flush (a game scene saves its stage on every build); the
    // journal is flushed, and folded into the main file, by the background flusher alone.
    if ((rc = sqlite3_exec(_db, "PRAGMA synchronous = NORMAL; PRAGMA wal_autocheckpoint = 0", nullptr,
                           nullptr, nullptr)) != SQLITE_OK) {
        return fail(rc);
    }

    if ((rc = prepareStatements()) != SQLITE_OK)
        return fail(rc);
    return OpenResult::Ready;
}

// Stops at the first error; close finalises whatever was already prepared.
int UserDefault::prepareStatements() {
    int rc = sqlite3_prepare_v2(_db, kSelectSql, -1, &_select, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(_db, kUpsertSql, -1, &_upsert, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(_db, kDeleteSql, -1, &_delete, nullptr);
    return rc;
}

void UserDefault::openInMemory() {
    _mode = Mode::Memory;
    if (sqlite3_open(":memory:", &_db) == SQLITE_OK &&
        sqlite3_exec(_db, kCreateTable, nullptr, nullptr, nullptr) == SQLITE_OK &&
        prepareStatements() == SQLITE_OK) {
        return;
    }
    // Without even a memory database every read gives its default and every write does nothing.
    close();
}

bool UserDefault::openCopyInMemory(sqlite3* source) {
    sqlite3* file = source ? source : openReadOnly(_path);
    if (!file)
        return false;
    sqlite3* memory = nullptr;
    bool copied = sqlite3_open(":memory:", &memory) == SQLITE_OK;
    if (copied) {
        sqlite3_backup* backup = sqlite3_backup_init(memory, "main", file, "main");
        copied = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        copied = sqlite3_backup_finish(backup) == SQLITE_OK && copied;
    }
    std::string check;
    copied = copied && querySingle(memory, "PRAGMA integrity_check(1)", check) == SQLITE_OK && check == "ok";
    // A newer version's table may differ from ours: the values this one knows move into its own table,
    // which every write of this run can use.
    const std::string ownTable =
        std::string("ALTER TABLE entries RENAME TO copied; ") + kCreateTable +
        "; INSERT OR IGNORE INTO entries (key, type, value) SELECT key, type, value FROM "
        "copied WHERE key IS NOT NULL AND type IN ('bool', 'int', 'float', 'double', "
        "'string'); DROP TABLE copied;";
    copied = copied && sqlite3_exec(memory, ownTable.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    if (source)
        close();
    else
        sqlite3_close(file);
    if (!copied) {
        sqlite3_close(memory);
        return false;
    }
    _db = memory;
    _mode = Mode::ReadOnlyCopy;
    if (prepareStatements() != SQLITE_OK) {
        close();
        return false;
    }
    return true;
}

void UserDefault::close() {
    StoreFlusher::dispose(_flusher);
    for (sqlite3_stmt** statement : {&_select, &_upsert, &_delete}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(_db);
    _db = nullptr;
}

void UserDefault::startFileMode() {
    _mode = Mode::File;
    _flusher = std::make_unique<StoreFlusher>(_path);
    _flushGeneration = 0;
    _identity = StoreFileIdentity::of(_path);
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
    std::string removed;
    pruneDamagedCopies(_path, kKeptDamagedCopies, removed);
    const std::string pruned = removed.empty() ? "" : " (the oldest copies removed: " + removed + ")";
    if (openFile(error) != OpenResult::Ready) {
        close();
        ENGINE_LOG_ERROR(
            "userdefault: %s: %s; moved aside to %s%s, but a fresh store cannot be opened (%s); values "
            "last only until exit",
            _path.c_str(), reason.c_str(), aside.c_str(), pruned.c_str(), error.c_str());
        openInMemory();
        return;
    }
    startFileMode();
    ENGINE_LOG_ERROR("userdefault: %s: %s; moved aside to %s%s and started a fresh store", _path.c_str(),
                     reason.c_str(), aside.c_str(), pruned.c_str());
}

bool UserDefault::recoverIfDamaged(int code) {
    if (!isDamageCode(code))
        return false;
    // Damage seen through a file that is no longer there is the old file's, not the new one's.
    if (!reopenIfReplaced())
        recoverFromDamage(sqlite3_errstr(code));
    return true;
}

void UserDefault::continueInMemory(const std::string& reason) {
    if (openCopyInMemory(_db)) {
        ENGINE_LOG_ERROR(
            "userdefault: %s: cannot be written (%s); its values stay in view, but changes from "
            "now on will not be kept",
            _path.c_str(), reason.c_str());
        return;
    }
    close();
    ENGINE_LOG_ERROR("userdefault: %s: cannot be written (%s); values last only until exit", _path.c_str(),
                     reason.c_str());
    openInMemory();
}

bool UserDefault::reopenIfReplaced() {
    // While a checkpoint runs the file changes by this store's own doing: it is looked at again later.
    if (_mode != Mode::File || _replaying || (_flusher && _flusher->busy()))
        return false;
    StoreFileIdentity folded;
    if (_flusher && _flusher->identityAfter(_flushGeneration, folded))
        _identity = folded;
    if (StoreFileIdentity::of(_path) == _identity)
        return false;
    // The journal beside it belongs to the file that was replaced: folded into the new one, it would
    // damage it.
    if (_db)
        sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    close();
    for (const char* suffix : {"-wal", "-shm"})
        unlink((_path + suffix).c_str());
    // A new file that is damaged or cannot be written says so itself, in its one line.
    if (open()) {
        ENGINE_LOG_ERROR("userdefault: %s: replaced while the program ran; the new file is opened and the "
                         "values this run changed (%zu) are written into it",
                         _path.c_str(), _changes.size());
    }
    _replaying = true;
    for (const auto& change : _changes) {
        if (change.second.type)
            modify(&UserDefault::_upsert, change.first, change.second.type, change.second.value.get());
        else
            modify(&UserDefault::_delete, change.first, nullptr, nullptr);
    }
    _replaying = false;
    return true;
}

bool UserDefault::read(const std::string& key, Value& value) {
    for (int attempt = 0; attempt < 2 && _select; ++attempt) {
        sqlite3_bind_text(_select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        int rc = sqlite3_step(_select);
        bool found = rc == SQLITE_ROW && decodeRow(_select, value);
        std::string error = rc == SQLITE_ROW || rc == SQLITE_DONE ? "" : sqlite3_errmsg(_db);
        sqlite3_reset(_select);
        sqlite3_clear_bindings(_select);
        if (error.empty())
            return found;
        if (!recoverIfDamaged(rc)) {
            ENGINE_LOG_ERROR("userdefault: cannot read '%s': %s", key.c_str(), error.c_str());
            return false;
        }
    }
    return false;
}

void UserDefault::modify(sqlite3_stmt* UserDefault::*statement, const std::string& key, const char* type,
                         const Value* value) {
    reopenIfReplaced();
    // A change that finds the file damaged goes to the fresh store that replaces it; one the file
    // refuses goes to the copy in memory that takes its place.
    for (int attempt = 0; attempt < 2 && this->*statement; ++attempt) {
        sqlite3_stmt* stmt = this->*statement;
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) {
            sqlite3_bind_text(stmt, 2, type, -1, SQLITE_STATIC);
            bindValue(stmt, 3, *value);
        }
        int rc = sqlite3_step(stmt);
        std::string error = rc == SQLITE_DONE ? "" : describeFailure(_db, rc);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (error.empty()) {
            if (_mode == Mode::File && !_replaying)
                _changes[key] = Change{type, value ? std::make_unique<Value>(*value) : nullptr};
            if (_flusher)
                _flusher->request();
            notifyChange();
            return;
        }
        if (recoverIfDamaged(rc))
            continue;
        if (_mode == Mode::File && isRefusalCode(rc)) {
            continueInMemory(error);
            continue;
        }
        ENGINE_LOG_ERROR("userdefault: cannot %s '%s': %s", value ? "write" : "delete", key.c_str(),
                         error.c_str());
        return;
    }
}

bool UserDefault::getBoolForKey(const std::string& key) {
    return getBoolForKey(key, false);
}
// The stored type is not compared with the one asked for: a key written as a string is found as
// well, and Value does the conversion. The default applies only when read fails. The other getters
// work alike.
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

// The type names passed by the setters must be among those in the table's CHECK constraint, or the
// insert fails. Writing an existing key with another setter replaces its type too.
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
    // Deleting an absent key touches no row and still finishes as SQLITE_DONE, so it logs nothing.
    modify(&UserDefault::_delete, key, nullptr, nullptr);
}

void UserDefault::flush() {
    if (_flusher)
        _flusher->request();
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

void UserDefault::waitForFlush() {
    if (_flusher)
        _flusher->wait();
}

}  // namespace engine
