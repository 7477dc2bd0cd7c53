/*
 * Tests a key-value store kept in an SQLite file: typed values, reopening, damaged or replaced
 * files and a process killed while writing. The usual path is to write through the single
 * instance, drop it so that the next call opens the file again, and read. Several cases reach the
 * file behind the store's back, with plain file calls or a second SQLite connection, so they first
 * close the store or wait for its background flusher. Logged errors are counted, since a fault
 * must be reported once and not at each call.
 */
#include <dirent.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <vector>

#include "engine/base/Value.h"
#include "engine/platform/UserDefault.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::UserDefault;
using engine::Value;

namespace {

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
}

// Truncates and rewrites the file in place, so a store that has it open will meet the new bytes.
// The unnamed stream is closed before the function returns.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Names in `folder` that start with `prefix`.
std::vector<std::string> filesStartingWith(const std::string& folder, const std::string& prefix) {
    // readdir gives no fixed order, so callers may not take the first name for the oldest. A
    // folder that cannot be opened gives an empty list.
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name.rfind(prefix, 0) == 0)
                names.push_back(name);
        }
        closedir(dir);
    }
    return names;
}

// Gives each case a folder and a store file of its own. TearDown turns the store away from that
// file while `dir` still exists, since members are destroyed after it has run.
class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override { UserDefault::setFilePath(storePath()); }
    void TearDown() override { UserDefault::setFilePath(""); }

    std::string storePath() const { return dir.file("UserDefault.sqlite"); }
    // Fetches the instance at each call; a pointer kept across reopen() would refer to a destroyed
    // store.
    static UserDefault* store() { return UserDefault::getInstance(); }
    // Only destroys the instance. The next store() call opens the file again, so what is read
    // after it comes from disk and not from the old instance's memory.
    static void reopen() { UserDefault::destroyInstance(); }

    wexolo_test::TempDir dir;
};

// Keys not yet written give the type's zero, or the default the caller passes. Then the same keys
// are written and read twice, once before and once after reopening.
TEST_F(UserDefaultTest, DefaultsThenTypedRoundTripsThatSurviveReopening) {
    EXPECT_FALSE(store()->getBoolForKey("b"));
    EXPECT_TRUE(store()->getBoolForKey("b", true));
    EXPECT_EQ(store()->getIntegerForKey("i"), 0);
    EXPECT_EQ(store()->getIntegerForKey("i", -5), -5);
    EXPECT_EQ(store()->getFloatForKey("f"), 0.0f);
    EXPECT_EQ(store()->getFloatForKey("f", 1.5f), 1.5f);
    EXPECT_EQ(store()->getDoubleForKey("d"), 0.0);
    EXPECT_EQ(store()->getDoubleForKey("d", 2.25), 2.25);
    EXPECT_EQ(store()->getStringForKey("s"), "");
    EXPECT_EQ(store()->getStringForKey("s", "none"), "none");

    store()->setBoolForKey("b", true);
    // The two ends of the 32-bit range, where a narrower or unsigned column conversion would show.
    store()->setIntegerForKey("i", INT32_MIN);
    store()->setIntegerForKey("i2", INT32_MAX);
    store()->setFloatForKey("f", 0.1f);
    store()->setDoubleForKey("d", 0.1);
    // The length is given because the text holds a NUL: 4 + 1 + 3 + 1 + 3 = 12 bytes. Without it
    // the constructor would stop after "nul", and the test would not cover the rest.
    store()->setStringForKey("s", std::string("line\nnul\0end", 12));
    // The first pass reads from the instance that wrote, the second from one opened afresh. The
    // defaults passed differ from the stored values, so a lost key cannot pass for a kept one.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "same instance" : "reopened");
        EXPECT_TRUE(store()->getBoolForKey("b", false));
        EXPECT_EQ(store()->getIntegerForKey("i", 0), INT32_MIN);
        EXPECT_EQ(store()->getIntegerForKey("i2", 0), INT32_MAX);
        EXPECT_EQ(store()->getFloatForKey("f", 0), 0.1f);
        EXPECT_EQ(store()->getDoubleForKey("d", 0), 0.1);
        EXPECT_EQ(store()->getStringForKey("s", ""), std::string("line\nnul\0end", 12));
        reopen();
    }
}

// A key holds one value whatever its type, so the text replaces the number. Deleting a key that
// does not exist is allowed, and a deletion has to survive reopening like a write.
TEST_F(UserDefaultTest, ReplacingAndDeletingAValue) {
    store()->setIntegerForKey("k", 3);
    store()->setStringForKey("k", "text now");
    EXPECT_EQ(store()->getStringForKey("k"), "text now");
    store()->deleteValueForKey("k");
    store()->deleteValueForKey("never written");
    EXPECT_EQ(store()->getIntegerForKey("k", 9), 9);
    reopen();
    EXPECT_EQ(store()->getStringForKey("k", "gone"), "gone");
}

TEST_F(UserDefaultTest, ReadsUnderAnotherTypeConvertAsAValueDoes) {
    struct Case {
        const char* label;
        Value written;
        int asInt;
        float asFloat;
        double asDouble;
        bool asBool;
        const char* asString;
    };
    const Case cases[] = {
        {"text with a leading number", Value("12abc"), 12, 12.0f, 12.0, true, "12abc"},
        {"text false", Value("false"), 0, 0.0f, 0.0, false, "false"},
        {"text fraction", Value("3.75"), 3, 3.75f, 3.75, true, "3.75"},
        {"bool true", Value(true), 1, 1.0f, 1.0, true, "true"},
        {"bool false", Value(false), 0, 0.0f, 0.0, false, "false"},
        {"int", Value(-42), -42, -42.0f, -42.0, true, "-42"},
        {"zero", Value(0), 0, 0.0f, 0.0, false, "0"},
        // A float keeps its type: its text is the float's shortest, not the double's.
        {"float", Value(0.1f), 0, 0.1f, static_cast<double>(0.1f), true, "0.1"},
        {"float truncates toward zero", Value(-2.75f), -2, -2.75f, -2.75, true, "-2.75"},
        {"double", Value(1e-3), 0, 1e-3f, 1e-3, true, "0.001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Writes through the setter that matches the value's own type, so the stored type is the
        // one under test. Only strings reach the default branch.
        switch (c.written.getType()) {
            case Value::Type::BOOLEAN:
                store()->setBoolForKey(c.label, c.written.asBool());
                break;
            case Value::Type::INTEGER:
                store()->setIntegerForKey(c.label, c.written.asInt());
                break;
            case Value::Type::FLOAT:
                store()->setFloatForKey(c.label, c.written.asFloat());
                break;
            case Value::Type::DOUBLE:
                store()->setDoubleForKey(c.label, c.written.asDouble());
                break;
            default:
                store()->setStringForKey(c.label, c.written.asString());
                break;
        }
    }
    reopen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // 99 is no row's expected number, so a missing key shows as a mismatch.
        EXPECT_EQ(store()->getIntegerForKey(c.label, 99), c.asInt);
        EXPECT_EQ(store()->getFloatForKey(c.label, 99), c.asFloat);
        EXPECT_EQ(store()->getDoubleForKey(c.label, 99), c.asDouble);
        // A bool has no spare value to stand for "missing", so the default is the opposite of what
        // is expected.
        EXPECT_EQ(store()->getBoolForKey(c.label, !c.asBool), c.asBool);
        EXPECT_EQ(store()->getStringForKey(c.label, "default"), c.asString);
    }
}

// Holds keys that would end, change or widen an SQL statement if they were pasted into its text,
// along with an empty key and keys with a NUL inside. Each gets its own number, 100 plus its
// index, so two keys that fall together show as a wrong value.
TEST_F(UserDefaultTest, KeysAreTakenLiterallyWhateverTheyHold) {
    const std::string keys[] = {
        "plain",
        "it's",
        "\"double\"",
        "x'); DROP TABLE entries; --",
        "' OR '1'='1",
        "%",
        "_",
        "",
        "?1",
        "日本語のキー",
        "tab\tand\nnewline",
        std::string("nul\0inside", 10),
        std::string("nul\0other", 9),
    };
    for (size_t i = 0; i < std::size(keys); ++i)
        store()->setIntegerForKey(keys[i], static_cast<int>(i) + 100);
    reopen();
    for (size_t i = 0; i < std::size(keys); ++i) {
        SCOPED_TRACE(testing::PrintToString(keys[i]));
        EXPECT_EQ(store()->getIntegerForKey(keys[i], -1), static_cast<int>(i) + 100);
    }
    // Keys are not cut at a NUL: the two that begin with "nul" stay apart, and plain "nul" was
    // never written. Nor does the key "?1" answer for "1".
    EXPECT_EQ(store()->getIntegerForKey("nul", -1), -1);
    EXPECT_EQ(store()->getIntegerForKey("1", -1), -1);
}

// Uses the bytes of SQLite's write-ahead journal to see whether anything was written. The flusher
// works in the background and can change that file, so each reading waits for it first.
TEST_F(UserDefaultTest, WritingWhatIsStoredLeavesTheJournalAsItIs) {
    store()->setStringForKey("same", "value");
    store()->waitForFlush();
    const std::string journal = storePath() + "-wal";
    const std::string written = readFile(journal);
    // A missing journal reads as empty, and two empty strings would compare equal below and prove
    // nothing.
    ASSERT_FALSE(written.empty());
    for (int i = 0; i < 20; ++i)
        store()->setStringForKey("same", "value");
    store()->waitForFlush();
    // Compared inside EXPECT_TRUE, so a failure does not print two binary files.
    EXPECT_TRUE(readFile(journal) == written) << "writing the stored value again changed the journal";
    // The same text under another type is a change.
    store()->setIntegerForKey("same", 7);
    store()->setStringForKey("same", "7");
    store()->waitForFlush();
    EXPECT_FALSE(readFile(journal) == written);
    store()->setStringForKey("same", "other");
    reopen();
    EXPECT_EQ(store()->getStringForKey("same", "missing"), "other");
}

// A value may still sit in the journal after it is set. flush() starts folding it into the main
// file, and the wait is needed before copying because the work can go on in the background.
TEST_F(UserDefaultTest, FlushFoldsTheJournalIntoTheMainFile) {
    store()->setStringForKey("saved", "yes");
    store()->flush();
    store()->waitForFlush();
    // The main file alone, without its journal, must hold the value now.
    std::string copy = dir.file("copy.sqlite");
    // Only the main file is copied. A value still held by the journal alone would read as
    // "missing" from the copy.
    writeFile(copy, readFile(storePath()));
    UserDefault::setFilePath(copy);
    EXPECT_EQ(store()->getStringForKey("saved", "missing"), "yes");
}

// One way to spoil a store file. `apply` gets the path of a closed store and changes the file on
// disk.
struct Damage {
    const char* label;
    std::function<void(const std::string& path)> apply;
};

// Every way a store file is found damaged, each applied to a store of several pages.
const std::vector<Damage>& storeDamages() {
    static const std::vector<Damage> damages = {
        {"garbage bytes",
         [](const std::string& path) {
             // A fixed seed, so each run writes the same bytes and a failure can be repeated.
             std::mt19937 random(7);
             std::string bytes(8192, '\0');
             for (char& c : bytes)
                 c = static_cast<char>(random());
             writeFile(path, bytes);
         }},
        {"text file", [](const std::string& path) { writeFile(path, "stage=7\nsound=on\n"); }},
        {"truncated database",
         [](const std::string& path) {
             // Keeps the front half, so the header still describes a database larger than the
             // file.
             std::string bytes = readFile(path);
             writeFile(path, bytes.substr(0, bytes.size() / 2));
         }},
        {"header only", [](const std::string& path) { writeFile(path, readFile(path).substr(0, 100)); }},
        {"overwritten page",
         [](const std::string& path) {
             std::string bytes = readFile(path);
             // Overwrites the second page, counting pages of 4096 bytes. The first page, with the
             // header, stays whole, so the file still looks like a database.
             for (size_t i = 4096; i < 8192 && i < bytes.size(); ++i)
                 bytes[i] = static_cast<char>(0xa5);
             writeFile(path, bytes);
         }},
        {"another program's database",
         [](const std::string& path) {
             // Removed first, so that SQLite creates a new file instead of opening the store. The
             // result is a sound database that simply lacks the store's table.
             unlink(path.c_str());
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE scores (name TEXT, points INTEGER)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    return damages;
}

// Each round fills a store, closes it, damages the file and then opens it with a read. The damaged
// bytes must end up unchanged under another name, while the original path gets an empty store that
// works.
TEST_F(UserDefaultTest, ADamagedFileIsMovedAsideWithOneErrorAndAFreshStoreStarts) {
    for (const Damage& damage : storeDamages()) {
        SCOPED_TRACE(damage.label);
        // A folder for each kind of damage, so that the copies set aside in one round are not
        // counted in the next.
        wexolo_test::TempDir folder;
        const std::string path = folder.file("UserDefault.sqlite");
        UserDefault::setFilePath(path);
        // Enough values to fill several pages, so that damage lands inside the data.
        for (int i = 0; i < 400; ++i)
            store()->setStringForKey("key" + std::to_string(i), std::string(40, 'v'));
        store()->setIntegerForKey("stage", 7);
        // Closed before the damage, so no open connection or cached page can hide what happens to
        // the file.
        UserDefault::destroyInstance();
        damage.apply(path);
        // Taken before the store opens, because opening moves the file away from this path.
        const std::string damaged = readFile(path);

        wexolo_test::LogCapture log;
        // The first use since the damage: this read opens the file, finds the fault and still
        // answers with the default.
        EXPECT_EQ(store()->getIntegerForKey("stage", -1), -1);
        EXPECT_EQ(store()->getStringForKey("key1", "default"), "default");
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find("userdefault: " + path), std::string::npos) << log.errors()[0];
        EXPECT_NE(log.errors()[0].find("moved aside"), std::string::npos) << log.errors()[0];

        std::vector<std::string> aside = filesStartingWith(folder.path(), "UserDefault.sqlite.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        // The copy must be exact, since it is all that remains of the player's old data.
        EXPECT_TRUE(readFile(folder.file(aside[0])) == damaged)
            << "the file moved aside differs from the damaged one";

        // The fresh store is a real one: its value survives reopening, and no second error is
        // logged.
        store()->setIntegerForKey("stage", 8);
        UserDefault::destroyInstance();
        EXPECT_EQ(store()->getIntegerForKey("stage", -1), 8);
        EXPECT_EQ(log.errors().size(), 1u);
        // Leaves this round's folder before it is destroyed at the end of the loop body.
        UserDefault::setFilePath(storePath());
    }
}

// A damaged store whose first use is a write: the write that finds the damage goes to the fresh store,
// as the game writes (set, then flush), and nothing else of the old store comes back.
TEST_F(UserDefaultTest, TheWriteThatFindsTheDamageIsKeptInTheFreshStore) {
    for (const Damage& damage : storeDamages()) {
        SCOPED_TRACE(damage.label);
        wexolo_test::TempDir folder;
        const std::string path = folder.file("UserDefault.sqlite");
        UserDefault::setFilePath(path);
        for (int i = 0; i < 400; ++i)
            store()->setStringForKey("key" + std::to_string(i), std::string(40, 'v'));
        store()->setIntegerForKey("stage", 7);
        UserDefault::destroyInstance();
        damage.apply(path);

        wexolo_test::LogCapture log;
        // 8 differs from the 7 in the old store, so reading 8 later shows that the new write was
        // kept and not the old value recovered.
        store()->setIntegerForKey("stage", 8);
        store()->flush();
        UserDefault::destroyInstance();
        EXPECT_EQ(store()->getIntegerForKey("stage", -1), 8);
        // key1 was in the damaged file; the default shows that the fresh store began empty.
        EXPECT_EQ(store()->getStringForKey("key1", "default"), "default");
        EXPECT_EQ(log.errors().size(), 1u);
        EXPECT_EQ(filesStartingWith(folder.path(), "UserDefault.sqlite.corrupt-").size(), 1u);
        UserDefault::setFilePath(storePath());
    }
}

// Damage that comes while the store is open (another program, the disk) passed the check on opening:
// the next write is the first to meet it, and that write must reach the fresh store that replaces it.
TEST_F(UserDefaultTest, AWriteThatMeetsDamageOfAnOpenStoreIsKeptInTheFreshStore) {
    wexolo_test::TempDir folder;
    const std::string path = folder.file("UserDefault.sqlite");
    UserDefault::setFilePath(path);
    for (int i = 0; i < 400; ++i)
        store()->setStringForKey("key" + std::to_string(i), std::string(40, 'v'));
    store()->flush();
    // A checkpoint refuses to start while another runs: the store's background flusher is let finish.
    store()->waitForFlush();
    // Another connection empties the journal, so the store reads the main file again; then the
    // file's data pages are overwritten.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // Waits up to five seconds for a lock instead of failing at once when the store holds one.
    sqlite3_busy_timeout(other, 5000);
    // Copies the whole journal into the main file and cuts the journal to zero length, so no
    // intact pages are left there for the store to read.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    std::string bytes = readFile(path);
    // More than four pages of 4096 bytes, so the overwriting below is sure to reach pages that
    // hold values.
    ASSERT_GT(bytes.size(), 16384u);
    // Begins after the first page and runs to the end. The header survives, so the fault is met
    // only when a data page is read.
    for (size_t i = 4096; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(0xa5);
    writeFile(path, bytes);

    wexolo_test::LogCapture log;
    store()->setIntegerForKey("stage", 8);
    store()->flush();
    // Checked while the same instance is still open: the damage has to be noticed by the write or
    // the flush, not by the next opening.
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("moved aside"), std::string::npos) << log.errors()[0];
    UserDefault::destroyInstance();
    EXPECT_EQ(store()->getIntegerForKey("stage", -1), 8);
    EXPECT_EQ(log.errors().size(), 1u);
    UserDefault::setFilePath(storePath());
}

// Two faults can follow each other within moments, so the names given to the copies must not
// collide, or the second would overwrite the first. The text differs by round to tell them apart.
TEST_F(UserDefaultTest, AStoreDamagedTwiceKeepsBothCopiesAside) {
    for (int round = 0; round < 2; ++round) {
        writeFile(storePath(), "not a database, round " + std::to_string(round));
        wexolo_test::LogCapture log;
        EXPECT_EQ(store()->getIntegerForKey("k", -1), -1);
        EXPECT_EQ(log.errors().size(), 1u);
        // Closes the fresh store, so the next round's bad file is found on opening and not under a
        // running store.
        reopen();
    }
    std::vector<std::string> aside = filesStartingWith(dir.path(), "UserDefault.sqlite.corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_NE(readFile(dir.file(aside[0])), readFile(dir.file(aside[1])));
}

// Runs two rounds more than the limit, so the copies of rounds 0 and 1 have to go. With a limit of
// 3, for example, five rounds run and rounds 2, 3 and 4 remain.
TEST_F(UserDefaultTest, OnlyTheNewestDamagedCopiesAreKeptAndTheRemovedOnesAreNamed) {
    const int rounds = UserDefault::kKeptDamagedCopies + 2;
    std::vector<std::string> lines;
    for (int round = 0; round < rounds; ++round) {
        writeFile(storePath(), "not a database, round " + std::to_string(round));
        wexolo_test::LogCapture log;
        EXPECT_EQ(store()->getIntegerForKey("k", -1), -1);
        ASSERT_EQ(log.errors().size(), 1u);
        lines.push_back(log.errors()[0]);
        reopen();
    }
    std::vector<std::string> aside = filesStartingWith(dir.path(), "UserDefault.sqlite.corrupt-");
    ASSERT_EQ(aside.size(), static_cast<size_t>(UserDefault::kKeptDamagedCopies));
    std::vector<std::string> kept;
    for (const std::string& name : aside)
        kept.push_back(readFile(dir.file(name)));
    for (int round = 0; round < rounds; ++round) {
        const bool newest = round >= rounds - UserDefault::kKeptDamagedCopies;
        const std::string bytes = "not a database, round " + std::to_string(round);
        // Copies are matched by content, since the listing has no order.
        EXPECT_EQ(std::count(kept.begin(), kept.end(), bytes), newest ? 1 : 0) << "round " << round;
    }
    // `lines` is indexed by round. The error at index limit - 1 belongs to the round that just
    // reaches the limit, so it names no removal; the next round is the first to exceed it and must
    // name the file it removed.
    EXPECT_EQ(lines[UserDefault::kKeptDamagedCopies - 1].find("removed"), std::string::npos);
    EXPECT_NE(
        lines[UserDefault::kKeptDamagedCopies].find("the oldest copies removed: UserDefault.sqlite.corrupt-"),
        std::string::npos)
        << lines[UserDefault::kKeptDamagedCopies];
}

// A store file written as this program writes it, holding `values`, with its header's user_version.
void makeStore(const std::string& path, const std::vector<std::pair<std::string, int>>& values, int version) {
    // Leaves the store's path set to this file, so the caller must set the path it wants
    // afterwards. The store is closed before SQLite opens the file directly. A failed ASSERT in
    // here returns from this function only, and the calling test runs on.
    UserDefault::setFilePath(path);
    for (const auto& value : values)
        UserDefault::getInstance()->setIntegerForKey(value.first, value.second);
    UserDefault::destroyInstance();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, ("PRAGMA user_version = " + std::to_string(version)).c_str(), nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

// Version 2 counts as newer, while the stores in the replacement test carry 1. Such a file can be
// read, but its bytes must stay as they are, and it is not treated as damaged: no copy is set
// aside.
TEST_F(UserDefaultTest, AStoreOfANewerVersionIsReadAndLeftUntouched) {
    makeStore(storePath(), {{"unlocked", 12}, {"best", 900}}, 2);
    UserDefault::setFilePath(storePath());
    // Read before the store opens the file, so a change made by merely opening it would show as
    // well.
    const std::string before = readFile(storePath());
    wexolo_test::LogCapture log;
    EXPECT_EQ(store()->getIntegerForKey("unlocked", -1), 12);
    EXPECT_EQ(store()->getIntegerForKey("best", -1), 900);
    // Changes hold for the run.
    store()->setIntegerForKey("unlocked", 13);
    store()->flush();
    EXPECT_EQ(store()->getIntegerForKey("unlocked", -1), 13);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("newer version"), std::string::npos) << log.errors()[0];
    EXPECT_NE(log.errors()[0].find("changes will not be kept"), std::string::npos) << log.errors()[0];
    reopen();
    EXPECT_TRUE(readFile(storePath()) == before) << "the newer version's file was changed";
    EXPECT_TRUE(filesStartingWith(dir.path(), "UserDefault.sqlite.corrupt-").empty());
    // 13 was held for the run only; the reopened store shows what the file has held all along.
    EXPECT_EQ(store()->getIntegerForKey("unlocked", -1), 12);
}

// One way another program can replace the file while the store has it open. `bytes` is the content
// of the new file.
struct Replacement {
    const char* label;
    std::function<void(const std::string& path, const std::string& bytes)> apply;
};

// The old file holds unlocked = 4 and the new one unlocked = 2 and sound = 0, while this run sets
// unlocked to 5. After the next write the file has to hold 5, plus sound = 0 from the new file, so
// the run's own changes are laid over what arrived.
TEST_F(UserDefaultTest, AStoreReplacedWhileInUseGetsThisRunsChangesAtTheNextWrite) {
    const Replacement replacements[] = {
        {"renamed over it",
         [](const std::string& path, const std::string& bytes) {
             writeFile(path + ".new", bytes);
             // The rename swaps the file in one step, and the open store keeps the old one, which
             // no longer has a name. In the next row the file stays the same and only its bytes
             // change.
             ASSERT_EQ(rename((path + ".new").c_str(), path.c_str()), 0);
         }},
        {"rewritten in place",
         [](const std::string& path, const std::string& bytes) { writeFile(path, bytes); }},
        {"deleted", [](const std::string& path, const std::string&) { unlink(path.c_str()); }},
    };
    for (const Replacement& replacement : replacements) {
        SCOPED_TRACE(replacement.label);
        wexolo_test::TempDir folder;
        const std::string path = folder.file("UserDefault.sqlite");
        const std::string other = folder.file("other.sqlite");
        makeStore(other, {{"unlocked", 2}, {"sound", 0}}, 1);
        makeStore(path, {{"unlocked", 4}}, 1);
        UserDefault::setFilePath(path);

        wexolo_test::LogCapture log;
        store()->setIntegerForKey("unlocked", 5);
        // Lets the flusher finish, so that it does not touch the file while it is being replaced.
        store()->waitForFlush();
        replacement.apply(path, readFile(other));
        // This write discovers the replacement. It has to carry along the earlier change to
        // unlocked, which went into the old file, and not only its own key.
        store()->setIntegerForKey("cleared", 5);
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find("replaced while the program ran"), std::string::npos)
            << log.errors()[0];
        EXPECT_EQ(store()->getIntegerForKey("unlocked", -1), 5);
        UserDefault::destroyInstance();

        EXPECT_EQ(store()->getIntegerForKey("unlocked", -1), 5);
        EXPECT_EQ(store()->getIntegerForKey("cleared", -1), 5);
        // A deleted file brings no values of its own, so sound is missing and gives the default
        // -1. In the other two cases the new file's 0 is kept.
        const bool kept = std::string(replacement.label) != "deleted";
        EXPECT_EQ(store()->getIntegerForKey("sound", -1), kept ? 0 : -1);
        EXPECT_EQ(log.errors().size(), 1u);
        UserDefault::setFilePath(storePath());
    }
}

// The store's own writes and its flusher change the file too and must not be taken for a
// replacement. The waits at i = 0, 10, 20, 30 and 40 put finished flushes between the writes.
TEST_F(UserDefaultTest, WritesThatFindNothingReplacedAreNotReported) {
    wexolo_test::LogCapture log;
    for (int i = 0; i < 50; ++i) {
        store()->setIntegerForKey("n", i);
        if (i % 10 == 0)
            store()->waitForFlush();
    }
    reopen();
    EXPECT_EQ(store()->getIntegerForKey("n", -1), 49);
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
}

// SQLite creates a missing file but no missing folders, so opening fails. The value is then held
// in memory, and the write and the read together log a single error.
TEST_F(UserDefaultTest, AStoreThatCannotBeOpenedKeepsValuesForTheRun) {
    UserDefault::setFilePath(dir.file("no/such/folder/UserDefault.sqlite"));
    wexolo_test::LogCapture log;
    store()->setIntegerForKey("k", 5);
    EXPECT_EQ(store()->getIntegerForKey("k", -1), 5);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("cannot open the store"), std::string::npos) << log.errors()[0];
}

// Runs in a forked child. Only SQLite and the allocator are used there, which no other thread of
// this process (a Java VM's, an audio thread) can be holding, glibc's allocator being fork-safe.
// A writer, killed at some moment: writes "v<i>" = 3i + 1, then "n" = i, reporting each write that
// returned as one 32-bit record (2i for v<i>, 2i + 1 for n). It goes on from the stored "n".
[[noreturn]] void runWriter(const std::string& path, int reportFd) {
    // Has the kernel kill the child when its parent dies, so an aborted test leaves no writer
    // behind.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    UserDefault::setFilePath(path);
    UserDefault* store = UserDefault::getInstance();
    // An empty store gives -1 + 1 = 0. Later rounds continue after the last stored n, so no number
    // is skipped.
    int first = store->getIntegerForKey("n", -1) + 1;
    for (int i = first; i < first + 100000; ++i) {
        store->setIntegerForKey("v" + std::to_string(i), 3 * i + 1);
        // For i = 5 the writer stores v5 = 16 and reports 10, then stores n = 5 and reports 11. A
        // report goes out only after its write has returned, so the parent does not expect a value
        // that was still on its way.
        int32_t record = 2 * i;
        // A pipe takes a write this small whole or not at all, so a kill cannot leave half a
        // record.
        if (write(reportFd, &record, sizeof record) != sizeof record)
            _exit(2);
        // Stored after v<i>, so whoever reads n = i may rely on v<i> being there.
        store->setIntegerForKey("n", i);
        record = 2 * i + 1;
        if (write(reportFd, &record, sizeof record) != sizeof record)
            _exit(2);
    }
    // _exit skips the exit handlers and the output buffers copied from the parent, which would
    // otherwise run or be printed twice.
    _exit(0);
}

// Reads whole records from `fd` until `count` have arrived (or end of file when count < 0).
void readRecords(int fd, std::vector<int32_t>& records, long count) {
    // Holds the bytes of a record that a read has cut in two, until the rest arrives.
    std::string pending;
    // `count` is a minimum: one read can bring more records than asked for, and all of them are
    // kept. With 0 the loop does not run.
    while (count < 0 || static_cast<long>(records.size()) < count) {
        pollfd ready{fd, POLLIN, 0};
        // Five seconds of silence, or an error, ends the reading without a word; the caller then
        // has fewer records.
        if (poll(&ready, 1, 5000) <= 0)
            return;
        char buffer[4096];
        ssize_t n = read(fd, buffer, sizeof buffer);
        // 0 means end of file, which comes only when all copies of the write end are closed, the
        // parent's included.
        if (n <= 0)
            return;
        pending.append(buffer, static_cast<size_t>(n));
        while (pending.size() >= sizeof(int32_t)) {
            int32_t record;
            memcpy(&record, pending.data(), sizeof record);
            records.push_back(record);
            pending.erase(0, sizeof record);
        }
    }
}

// Each round forks a writer, kills it at a random moment, opens the store and compares it with
// what the writer had reported. The store file carries over, so values from early rounds are
// checked again after each later kill.
TEST_F(UserDefaultTest, EveryWriteThatReturnedSurvivesAKilledProcess) {
    // The seed is in the trace, so the random choices of a failed run can be repeated, though not
    // the exact timing.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Entry i is true once a write of v<i> was reported in any round.
    std::vector<bool> reportedValues;
    int reportedN = -1;
    wexolo_test::LogCapture log;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Closed before the fork, because an SQLite connection must not be carried into a child
        // process.
        UserDefault::destroyInstance();
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            close(fds[0]);
            // Does not return, so the child cannot run on into the parent's code below.
            runWriter(storePath(), fds[1]);
        }
        // The parent's own write end has to go, or the last readRecords would wait for an end of
        // file that does not come.
        close(fds[1]);
        // Kill after a random number of returned writes (0 lands in the opening), a random instant later.
        std::vector<int32_t> records;
        readRecords(fds[0], records, std::uniform_int_distribution<long>(0, 12)(random));
        usleep(std::uniform_int_distribution<unsigned>(0, 400)(random));
        kill(writer, SIGKILL);
        int status = 0;
        // Waits until the writer is gone, so its file locks are released before the store is
        // opened here.
        waitpid(writer, &status, 0);
        // A writer that exited by itself had a failed report or ran out of numbers, and the round
        // would then test no kill.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself with status " << status;
        // Collects reports that were still in the pipe when the writer died; those writes had
        // returned too and must be found.
        readRecords(fds[0], records, -1);
        close(fds[0]);

        for (int32_t record : records) {
            // Undoes the writer's numbering: 10 is v5, and 11 is n = 5.
            int i = record / 2;
            if (record % 2 == 1) {
                reportedN = i;
            } else {
                if (static_cast<size_t>(i) >= reportedValues.size())
                    reportedValues.resize(static_cast<size_t>(i) + 1);
                reportedValues[static_cast<size_t>(i)] = true;
            }
        }
        // Opens the file as the killed writer left it, so SQLite has to recover from the journal
        // first.
        UserDefault* store = UserDefault::getInstance();
        for (size_t i = 0; i < reportedValues.size(); ++i) {
            if (reportedValues[i]) {
                ASSERT_EQ(store->getIntegerForKey("v" + std::to_string(i), -1), 3 * static_cast<int>(i) + 1)
                    << "v" << i;
            }
        }
        // "n" may be one ahead of its last report (committed, then killed before reporting), never
        // behind, and its value was written before it.
        int n = store->getIntegerForKey("n", -1);
        ASSERT_GE(n, reportedN);
        ASSERT_LE(n, reportedN + 1);
        // n is still -1 while no writer has got as far as storing it, and there is no v-1 to look
        // for.
        if (n >= 0) {
            ASSERT_EQ(store->getIntegerForKey("v" + std::to_string(n), -1), 3 * n + 1);
        }
        // Seen on disk now, so it counts as returned; the next writer goes on from it.
        reportedN = n;
        ASSERT_TRUE(log.errors().empty()) << log.errors()[0];
    }
    // A round waits for 6 reports on average, which is 3 steps of n, so 200 rounds come to about
    // 600 and the bound leaves wide room.
    EXPECT_GT(reportedN, 200) << "too few writes returned before the kills to show anything";
}

}  // namespace
