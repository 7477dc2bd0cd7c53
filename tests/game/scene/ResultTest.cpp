// The result of an attempt, one second after its end: the score is the stage number when cleared, the
// next stage unlocks, the ranking hears the score, the mode's top three take it below equal scores
// (and the store is written only when they change), then the clear screen shows it.

#include <array>
#include <fstream>
#include <iterator>

#include "SceneTestSupport.h"
#include "Screens/ClearLayer.h"
#include "Utils/BestScores.h"

namespace scene_test {
namespace {

using Best = std::array<int64_t, 3>;

// Drives attempts to their end and checks what the result leaves behind: the top three, the
// unlocked stage, the host's calls and the clear screen. The helpers turn a mode's three ranks
// into one array and back, so a test can set a list, play an attempt and compare the whole list at
// once.
class ResultTest : public SceneTest {
protected:
    static void setBest(GameMode mode, const Best& best) {
        // Ranks count from 1 and the array from 0, so best[0] is rank 1, the highest score.
        for (int rank = 1; rank <= 3; ++rank)
            BestScores::set(mode, rank, best[rank - 1]);
    }
    static Best best(GameMode mode) {
        return {BestScores::get(mode, 1), BestScores::get(mode, 2), BestScores::get(mode, 3)};
    }
    // The settings store as it lies on disk: the database and its write-ahead journal.
    std::string storeBytes() const {
        std::string bytes;
        // Both files are read because SQLite in write-ahead mode puts a commit in the -wal file
        // first and may leave the main file untouched until a checkpoint. A file that is not there
        // adds no bytes.
        for (const char* suffix : {"", "-wal"}) {
            std::ifstream in(_storeDir.file("store.sqlite") + suffix, std::ios::binary);
            bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            // Closes each file's part even when it is empty, so bytes moving from one file to the
            // other still give a different string.
            bytes += '|';
        }
        return bytes;
    }
    // Plays stage `stage` of `mode` to an end with `isClear` and runs up to the frame in which the
    // result is settled; the scene, or null.
    GameScene* endAttempt(int stage, bool isClear, GameMode mode = GameMode::Normal) {
        provideStage(stage);
        GameScene* scene = runStage(stage, false, mode);
        if (!scene)
            return nullptr;
        startPlay();
        // The wait below ends at the first rankingReportScore on record, so a report left from an
        // earlier attempt in the same test would end it at once.
        _hostCalls.clear();
        scene->gameEnd(isClear);
        const int frames = runUntil([&] { return !hostCallsOf("rankingReportScore").empty(); }, 120);
        // One second at 60 frames per second, give or take a frame. A miss is recorded as a
        // failure, but the scene is still returned.
        EXPECT_GE(frames, 59);
        EXPECT_LE(frames, 61);
        return scene;
    }
};

TEST_F(ResultTest, TheScoreEntersTheTopThreeBelowEqualScores) {
    struct Case {
        const char* label;
        Best before;
        int stage;
        bool isClear;
        Best after;
        int64_t reported;
    };
    // A cleared stage scores its number, a failed one 0. With 5,3,1 and a score of 3, the 5 and
    // the equal 3 keep their ranks, the new 3 becomes third and the 1 drops out. A failure's 0
    // goes through the same comparison: it beats none of 5,3,1 but does replace a third of -1.
    const Case cases[] = {
        {"5,3,1 and stage 3 cleared", {5, 3, 1}, 3, true, {5, 3, 3}, 3},
        {"4,2,0 and stage 6 cleared", {4, 2, 0}, 6, true, {6, 4, 2}, 6},
        {"3,3,3 and stage 3 cleared", {3, 3, 3}, 3, true, {3, 3, 3}, 3},
        {"empty list and stage 1 cleared", {0, 0, 0}, 1, true, {1, 0, 0}, 1},
        {"failed with 5,3,1", {5, 3, 1}, 4, false, {5, 3, 1}, 0},
        {"failed with a negative third", {5, 3, -1}, 4, false, {5, 3, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        setBest(GameMode::Normal, c.before);
        // Different values in the other mode's list, so that a write to the wrong mode would show.
        setBest(GameMode::Premium, {9, 8, 7});
        GameScene* scene = endAttempt(c.stage, c.isClear);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->getScore(), c.reported);
        EXPECT_EQ(best(GameMode::Normal), c.after);
        EXPECT_EQ(best(GameMode::Premium), (Best{9, 8, 7}));
        EXPECT_EQ(
            hostCallsOf("rankingReportScore"),
            std::vector<std::string>{"host: rankingReportScore(" + std::to_string(c.reported) + ", 1)"});
    }
}

TEST_F(ResultTest, OnlyTheRanksWhoseValueChangesAreWritten) {
    struct Case {
        const char* label;
        Best before;
        int64_t score;
        Best after;
        int written;
    };
    // The count is of ranks whose value differs afterwards, not of entries that moved. Putting 6
    // into 5,5,1 gives 6,5,5: the second rank receives a 5 where a 5 already stood, so only the
    // first and third count.
    const Case cases[] = {
        {"a new first over two equal ones", {5, 5, 1}, 6, {6, 5, 5}, 2},
        {"a new second over an equal third", {7, 5, 5}, 6, {7, 6, 5}, 1},
        {"every rank moves", {4, 2, 0}, 6, {6, 4, 2}, 3},
        {"equal to all three", {3, 3, 3}, 3, {3, 3, 3}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        setBest(GameMode::Normal, c.before);
        EXPECT_EQ(BestScores::insert(GameMode::Normal, c.score), c.written);
        EXPECT_EQ(best(GameMode::Normal), c.after);
    }
}

TEST_F(ResultTest, TheStoreIsWrittenOnlyWhenTheTopThreeChange) {
    struct Case {
        const char* label;
        Best before;
        bool written;
    };
    const Case cases[] = {{"3,3,3: unchanged", {3, 3, 3}, false},
                          {"3,3,2: the third changes", {3, 3, 2}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        setBest(GameMode::Normal, c.before);
        // An unlocked stage beyond 3, so that nothing else is written either.
        PrivateUserDefault::setUnlockedStage(9);
        provideStage(3);
        GameScene* scene = runStage(3);
        ASSERT_NE(scene, nullptr);
        startPlay();
        _hostCalls.clear();
        scene->gameEnd(true);
        // Taken after the end of play but before the result is settled, so the comparison covers
        // only what settling writes. This is why the test does not use endAttempt, which returns
        // when that moment has passed.
        const std::string stored = storeBytes();
        runUntil([&] { return !hostCallsOf("rankingReportScore").empty(); }, 120);
        // Without a settled result the store would be unchanged anyway, and the first case would
        // pass for nothing.
        ASSERT_FALSE(hostCallsOf("rankingReportScore").empty());
        EXPECT_EQ(storeBytes() != stored, c.written);
        EXPECT_EQ(PrivateUserDefault::getUnlockedStage(), 9);
    }
}

TEST_F(ResultTest, AClearUnlocksTheNextStageUnlessAHigherOneIsOpen) {
    struct Case {
        const char* label;
        int unlocked;
        bool isClear;
        int after;
    };
    // Clearing stage 7 offers stage 8, which is taken over 7 but not over 9.
    const Case cases[] = {
        {"cleared the newest", 7, true, 8},
        {"cleared an older one", 9, true, 9},
        {"failed the newest", 7, false, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PrivateUserDefault::setUnlockedStage(c.unlocked);
        ASSERT_NE(endAttempt(7, c.isClear), nullptr);
        EXPECT_EQ(PrivateUserDefault::getUnlockedStage(), c.after);
    }
}

TEST_F(ResultTest, TheSameStageClearedThreeTimesFillsTheList) {
    setBest(GameMode::Normal, {0, 0, 0});
    // Equal scores add up rather than merge: 12,0,0, then 12,12,0, then 12,12,12. The repeated
    // clears leave the unlocked stage at 13.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_NE(endAttempt(12, true), nullptr);
    }
    EXPECT_EQ(best(GameMode::Normal), (Best{12, 12, 12}));
    EXPECT_EQ(PrivateUserDefault::getUnlockedStage(), 13);
}

TEST_F(ResultTest, EachModeKeepsItsOwnList) {
    setBest(GameMode::Normal, {1, 1, 1});
    setBest(GameMode::Premium, {1, 1, 1});
    ASSERT_NE(endAttempt(5, true, GameMode::Premium), nullptr);
    EXPECT_EQ(best(GameMode::Premium), (Best{5, 1, 1}));
    EXPECT_EQ(best(GameMode::Normal), (Best{1, 1, 1}));
    // A mode without a table reads nothing and writes nothing.
    const auto other = static_cast<GameMode>(7);
    BestScores::set(other, 1, 30);
    EXPECT_EQ(BestScores::get(other, 1), 0);
    // The 30 has not landed in the normal mode's list either.
    EXPECT_EQ(best(GameMode::Normal), (Best{1, 1, 1}));
}

TEST_F(ResultTest, TheResultFreezesTheSceneAndFadesToTheClearScreen) {
    provideStage(4);
    GameScene* scene = runStage(4);
    ASSERT_NE(scene, nullptr);
    startPlay();
    // A looping effect never ends by itself.
    SoundManager::getInstance()->playSound("SE_Bound.mp3", true);
    scene->gameEnd(true);
    EXPECT_TRUE(effectSounding("SE_Clear.mp3"));
    EXPECT_FALSE(SoundManager::getInstance()->isBackgroundMusicPlaying());
    runUntil([&] { return !hostCallsOf("rankingReportScore").empty(); }, 120);
    EXPECT_TRUE(scene->getIsGameOver());
    EXPECT_FALSE(scene->getPauseMenu()->isEnabled());
    EXPECT_FALSE(scene->getInputLayer()->isTouchEnabled());
    // Since the loop cannot run out, its silence shows that settling the result stopped it.
    EXPECT_FALSE(effectSounding("SE_Bound.mp3"));
    // A 0.3-s fade into the clear screen, which shows this result.
    const int toClear = runUntil(
        [&] {
            // The clear layer is looked for as a direct child of the running scene, so the wait
            // lasts until the scene that holds it is the running one.
            engine::Scene* running = director()->getRunningScene();
            return running && dynamic_cast<ClearLayer*>(running->getChildByTag(ClearLayer::kTagInScene));
        },
        60);
    // 0.3 s is 18 frames at 60 per second, with up to three more allowed for the change of scene.
    EXPECT_GE(toClear, 18);
    EXPECT_LE(toClear, 21);
    auto* clear =
        dynamic_cast<ClearLayer*>(director()->getRunningScene()->getChildByTag(ClearLayer::kTagInScene));
    ASSERT_NE(clear, nullptr);
    // Stage 4 was cleared, so the score shown is 4.
    EXPECT_EQ(clear->getScorePoint(), 4);
    EXPECT_TRUE(clear->getIsClear());
    EXPECT_EQ(clear->getGameMode(), GameMode::Normal);
}

}  // namespace
}  // namespace scene_test
