// Save data: the key of every item and its default, typed access, the 64-bit conversion, and values
// that a second process reads.

#include <functional>
#include <string>
#include <vector>

#include "Utils/PrivateUserDefault.h"
#include "UtilsFixture.h"

using engine::UserDefault;

namespace utils_test {
namespace {

using SaveDataTest = DirectorTest;

// Checks the save-data facade against the store beneath it. Each table entry pairs a getter and
// setter of the facade with the full key expected in the store, so a test can write through one
// side and read through the other. All values travel as int64_t to let one loop serve both int and
// 64-bit items. The process tests drop the UserDefault instance around each switch, so that values
// have to come from the saved store and not from memory.
struct Item {
    const char* label;
    const char* key;  // full key in the store
    std::function<int64_t()> get;
    std::function<void(int64_t)> set;
    int64_t defaultValue;
};

// Every item of the save table and the facade's extra pairs ("Sound" has its own test).
std::vector<Item> items() {
    using P = PrivateUserDefault;
    // Narrows the table's int64_t for setters that take an int. The setter lambdas capture it by
    // value, since they are called after items() has returned and a reference to this local would
    // dangle.
    auto i32 = [](int64_t v) { return static_cast<int>(v); };
    return {
        {"play count", "Wexolo_playCount", [] { return P::getPlayCount(); },
         [=](int64_t v) { P::setPlayCount(i32(v)); }, 0},
        {"maker's apps date", "Wexolo_LastViewDateMoreApps", [] { return P::getLastViewDateMoreApps(); },
         [=](int64_t v) { P::setLastViewDateMoreApps(i32(v)); }, 0},
        {"normal best 1", "Wexolo_BestScore_Point_1", [] { return P::getNormalBestScore(1); },
         [](int64_t v) { P::setNormalBestScore(1, v); }, 0},
        {"normal best 2", "Wexolo_BestScore_Point_2", [] { return P::getNormalBestScore(2); },
         [](int64_t v) { P::setNormalBestScore(2, v); }, 0},
        {"normal best 3", "Wexolo_BestScore_Point_3", [] { return P::getNormalBestScore(3); },
         [](int64_t v) { P::setNormalBestScore(3, v); }, 0},
        {"premium best 1", "Wexolo_BestScore_Premium_Point_1", [] { return P::getPremiumBestScore(1); },
         [](int64_t v) { P::setPremiumBestScore(1, v); }, 0},
        {"premium best 3", "Wexolo_BestScore_Premium_Point_3", [] { return P::getPremiumBestScore(3); },
         [](int64_t v) { P::setPremiumBestScore(3, v); }, 0},
        {"current stage", "Wexolo_CurrentStageNumber", [] { return P::getCurrentStage(); },
         [=](int64_t v) { P::setCurrentStage(i32(v)); }, 0},
        {"unlocked stage", "Wexolo_UnlockedStageNumber", [] { return P::getUnlockedStage(); },
         [=](int64_t v) { P::setUnlockedStage(i32(v)); }, 0},
        {"ad time", "Wexolo_ShowAdTime", [] { return P::getShowAdTime(); },
         [=](int64_t v) { P::setShowAdTime(i32(v)); }, 0},
        {"selection mode", "Wexolo_SelectionSceneMode", [] { return P::getSelectionMode(); },
         [=](int64_t v) { P::setSelectionMode(i32(v)); }, 0},
        {"stage 12 stars", "Wexolo_StageStar_12", [] { return P::getStageStar(12); },
         [=](int64_t v) { P::setStageStar(12, i32(v)); }, 0},
    };
}

TEST_F(SaveDataTest, FreshStoreReadsEveryDefault) {
    for (const Item& item : items()) {
        SCOPED_TRACE(item.label);
        EXPECT_EQ(item.get(), item.defaultValue);
    }
    EXPECT_TRUE(PrivateUserDefault::getSound());
    // The current score is not in the table, so its key is built and read here. The int64_t zero
    // selects the 64-bit overload.
    EXPECT_EQ(PrivateUserDefault::getValue(PrivateUserDefault::getKeyName(PrivateUserDefault::kCurrentScore),
                                           int64_t{0}),
              0);
}

// Each item writes its own number, 1000 for the first, 1001 for the next and so on. Two items that
// shared a key would be caught when the earlier one is written, because the later one would then
// no longer read its default.
TEST_F(SaveDataTest, EachItemWritesItsOwnKeyOnly) {
    const std::vector<Item> all = items();
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all[i].label);
        const int value = 1000 + static_cast<int>(i);
        all[i].set(value);
        // The fallback of -1 can't be mistaken for a written value, since those start at 1000; a
        // setter using another key would show up as -1.
        EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey(all[i].key, -1), value);
        EXPECT_EQ(all[i].get(), value);
        // The items written after it still read their defaults.
        for (size_t j = i + 1; j < all.size(); ++j)
            EXPECT_EQ(all[j].get(), all[j].defaultValue) << all[j].label;
    }
}

TEST_F(SaveDataTest, SoundIsABooleanDefaultingToTrue) {
    PrivateUserDefault::setSound(false);
    // Read with true as the fallback, so false can only come from a value stored under this exact
    // key.
    EXPECT_FALSE(UserDefault::getInstance()->getBoolForKey("Wexolo_Sound", true));
    EXPECT_FALSE(PrivateUserDefault::getSound());
    PrivateUserDefault::setSound(true);
    EXPECT_TRUE(PrivateUserDefault::getSound());
}

// The prefix goes in front of the name, and a %d in the name is filled with the number:
// StageStar_%d with 12 becomes Wexolo_StageStar_12. Changing either part would orphan values
// already saved under the old key.
TEST_F(SaveDataTest, KeyNamesCarryThePrefixAndTheNumber) {
    struct Case {
        std::string key, expected;
    };
    const Case cases[] = {
        {PrivateUserDefault::getKeyName("playCount"), "Wexolo_playCount"},
        {PrivateUserDefault::getKeyName("BestScore_Point_%d", 2), "Wexolo_BestScore_Point_2"},
        {PrivateUserDefault::getKeyName("StageStar_%d", 12), "Wexolo_StageStar_12"},
        {PrivateUserDefault::getKeyName("StageStar_%d", 7), "Wexolo_StageStar_7"},
        {PrivateUserDefault::getKeyName(""), "Wexolo_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.key, c.expected);
    }
}

// The store holds 32-bit integers, so a 64-bit value loses its upper half and bit 31 becomes the
// sign. 2^32 + 5 leaves 5, 2^31 turns into -2^31, and 2^32 - 1, all ones, turns into -1. A best
// score is therefore kept intact only between -2^31 and 2^31 - 1.
TEST_F(SaveDataTest, SixtyFourBitValuesKeepTheirLowThirtyTwoBits) {
    struct Case {
        const char* label;
        int64_t written;
        int32_t stored;
    };
    // The lowest int is spelled -2147483647 - 1 because 2147483648 alone does not fit an int, so
    // negating it would give a wider type.
    const Case cases[] = {
        {"2^32 + 5", 4294967301LL, 5},  {"2^31", 2147483648LL, -2147483647 - 1},
        {"2^32 - 1", 4294967295LL, -1}, {"small", 42, 42},
        {"negative", -7, -7},           {"below -2^31", -2147483649LL, 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PrivateUserDefault::setNormalBestScore(1, c.written);
        EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("Wexolo_BestScore_Point_1"), c.stored);
        EXPECT_EQ(PrivateUserDefault::getNormalBestScore(1), c.stored);
    }
    // The default goes to the store the same way.
    EXPECT_EQ(PrivateUserDefault::getValue("Wexolo_never_written", int64_t{4294967301LL}), 5);
    EXPECT_EQ(PrivateUserDefault::getValue("Wexolo_never_written", int64_t{2147483648LL}), -2147483647LL - 1);
}

TEST_F(SaveDataTest, TypedValuesRoundTripWithTheirDefaults) {
    using P = PrivateUserDefault;
    EXPECT_EQ(P::getValue("k_text", "fallback"), "fallback");
    // The same key with a different default gives the new default, which shows that the read
    // before it stored nothing.
    EXPECT_EQ(P::getValue("k_text", std::string("other")), "other");
    EXPECT_TRUE(P::getValue("k_bool", true));
    EXPECT_EQ(P::getValue("k_int", 17), 17);
    // 2.5 and 0.25 have exact binary forms, so these floats can be compared for equality after a
    // round trip.
    EXPECT_EQ(P::getValue("k_float", 2.5f), 2.5f);

    // In C++ overload resolution a string literal converts to bool more readily than to
    // std::string. Reading the text back shows that the literal was stored as a string.
    P::setValue("k_text", "hello");
    P::setValue("k_bool", false);
    P::setValue("k_int", -3);
    P::setValue("k_float", 0.25f);
    P::setValue("k_text2", std::string("world"));
    EXPECT_EQ(P::getValue("k_text", "fallback"), "hello");
    EXPECT_EQ(P::getValue("k_text2", ""), "world");
    EXPECT_FALSE(P::getValue("k_bool", true));
    EXPECT_EQ(P::getValue("k_int", 17), -3);
    EXPECT_EQ(P::getValue("k_float", 2.5f), 0.25f);
}

// A second process on the same store sees what a setter wrote, even when the writer ends abruptly
// right after the setter returns.
TEST_F(SaveDataTest, WrittenValuesSurviveInANewProcess) {
    // The child must not start with an instance already loaded by this process.
    UserDefault::destroyInstance();
    ASSERT_TRUE(runInChild([] {
        PrivateUserDefault::setCurrentStage(7);
        PrivateUserDefault::setNormalBestScore(2, 4294967301LL);
        PrivateUserDefault::setSound(false);
        return true;
    }));
    // Dropped again so that the getters below load what the child saved. The score comes back as
    // 5, the low 32 bits of 2^32 + 5, as it would within one process.
    UserDefault::destroyInstance();
    EXPECT_EQ(PrivateUserDefault::getCurrentStage(), 7);
    EXPECT_EQ(PrivateUserDefault::getNormalBestScore(2), 5);
    EXPECT_FALSE(PrivateUserDefault::getSound());

    // And the other way: this process writes, a new one reads.
    PrivateUserDefault::setUnlockedStage(12);
    UserDefault::destroyInstance();
    EXPECT_TRUE(runInChild([] { return PrivateUserDefault::getUnlockedStage() == 12; }));
}

}  // namespace
}  // namespace utils_test
