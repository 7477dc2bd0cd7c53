// Rows another program wrote with numbers beyond what the getter's type holds read back saturated.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cfloat>
#include <climits>

#include "engine/platform/UserDefault.h"
#include "support/TempDir.h"

namespace {

using engine::UserDefault;

TEST(UserDefaultRange, NumbersBeyondTheirTypeSaturate) {
    wexolo_test::TempDir dir;
    const std::string path = dir.file("UserDefault.sqlite");
    UserDefault::setFilePath(path);
    // Lets the store create its own file and entries table, then closes it before a second
    // connection writes there.
    UserDefault::getInstance()->setIntegerForKey("big", 1);
    UserDefault::destroyInstance();

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // 'big' exists already and needs OR REPLACE. 1099511627776 is 2^40, beyond INT_MAX
    // (2147483647), and 1e300 is beyond FLT_MAX (about 3.4e38), so each number must stop at the
    // limit on its own side of zero.
    const char* rows =
        "INSERT OR REPLACE INTO entries VALUES ('big', 'int', 1099511627776);"
        "INSERT INTO entries VALUES ('small', 'int', -1099511627776);"
        "INSERT INTO entries VALUES ('huge', 'float', 1e300);"
        "INSERT INTO entries VALUES ('tiny', 'float', -1e300);";
    ASSERT_EQ(sqlite3_exec(db, rows, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);

    UserDefault* store = UserDefault::getInstance();
    EXPECT_EQ(store->getIntegerForKey("big"), INT_MAX);
    EXPECT_EQ(store->getIntegerForKey("small"), INT_MIN);
    EXPECT_EQ(store->getFloatForKey("huge"), FLT_MAX);
    EXPECT_EQ(store->getFloatForKey("tiny"), -FLT_MAX);
    // The store is closed before dir is destroyed with the test's locals.
    UserDefault::destroyInstance();
    UserDefault::setFilePath("");
}

}  // namespace
