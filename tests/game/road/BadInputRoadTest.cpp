// The game given broken files, played from its launch: each case names the file it was given, logs an
// error naming it, keeps the player in a game that still plays, and loses nothing already saved.

#include <climits>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/base/Value.h"
#include "engine/platform/UserDefault.h"
#include "game/road/RoadTestSupport.h"
#include "support/LogCapture.h"

namespace road_test {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, with no error of its own.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
}

// Cases run many to a test, so the fixture can be torn down and set up again in the middle of one.
// The order within a case is fixed: startAfresh, then useResourcesWith or the stored settings,
// then launchGame, because startAfresh wipes both the settings and the resource copy.
class BadInputRoadTest : public RoadTest {
protected:
    // Runs after each test and also at the start of each startAfresh, so the resource root does
    // not stay on a temporary folder that the next case replaces or that a later test knows
    // nothing of.
    void TearDown() override {
        RoadTest::TearDown();
        engine::FileUtils::getInstance()->setResourceRoot(_savedRoot);
    }

    // Each case from a fresh launch: no settings store, the shipped resources.
    void startAfresh() {
        // Ends the SetUp that gtest or the previous case made; the SetUp below is then matched by
        // the next startAfresh or by gtest's own TearDown.
        TearDown();
        for (const fs::directory_entry& entry : fs::directory_iterator(_storeDir.path()))
            fs::remove_all(entry.path());
        // A new, empty folder for each case: create_symlink throws when the link's name is taken,
        // so the last case's links must not be there.
        _resources = std::make_unique<wexolo_test::TempDir>();
        SetUp();
    }

    // Resolves every resource from a copy of the shipped folder in which `name` (relative to the root)
    // holds `bytes`, or is gone when there are none.
    void useResourcesWith(const std::string& name, const std::optional<std::string>& bytes) {
        const fs::path shipped(WEXOLO_RESOURCES_DIR);
        // ASSERT leaves only this function, so after a misspelt name the test records the failure
        // and carries on with the root unchanged.
        ASSERT_TRUE(fs::exists(shipped / name)) << name;
        // The walk yields a folder before its contents, so each parent exists by the time a link
        // is put in it. Folders are made for real and only files are linked: the changed file is
        // then written into the copy, not through a link into the shipped folder. The links hold
        // entry.path() as it stands, so WEXOLO_RESOURCES_DIR has to be absolute; a relative target
        // would be looked up from the link's own folder.
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(shipped)) {
            const fs::path relative = fs::relative(entry.path(), shipped);
            const fs::path copy = fs::path(_resources->path()) / relative;
            if (entry.is_directory())
                fs::create_directories(copy);
            else if (relative != fs::path(name))
                fs::create_symlink(entry.path(), copy);
            else if (bytes)
                std::ofstream(copy.string(), std::ios::binary) << *bytes;
        }
        engine::FileUtils::getInstance()->setResourceRoot(_resources->path());
    }

    // Progress of a player who has come some way: written before the launch, compared after.
    static void saveProgress() {
        // Stage 3 has to be open for its button to lead anywhere. launchGame() keeps this value,
        // since it writes an unlocked stage only when given one above 1.
        PrivateUserDefault::setUnlockedStage(3);
        PrivateUserDefault::setNormalBestScore(1, 98765);
        PrivateUserDefault::setNormalBestScore(2, 4321);
        PrivateUserDefault::setStageStar(1, 3);
        PrivateUserDefault::setPlayCount(4);
    }
    static void expectProgressKept() {
        EXPECT_EQ(PrivateUserDefault::getUnlockedStage(), 3);
        EXPECT_EQ(PrivateUserDefault::getNormalBestScore(1), 98765);
        EXPECT_EQ(PrivateUserDefault::getNormalBestScore(2), 4321);
        EXPECT_EQ(PrivateUserDefault::getStageStar(1), 3);
        EXPECT_EQ(PrivateUserDefault::getPlayCount(), 4);
    }

    // From the launch through stage select into stage 1, played out to its clear screen.
    void playStageOneToItsClear() {
        launchGame();
        ASSERT_NE(toStageSelect(), nullptr);
        touchStage(1);
        GameScene* game = runUntilGame();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->getStageNo(), 1);
        EXPECT_NE(playOut(game, kClearingBomb), nullptr);
    }

    std::unique_ptr<wexolo_test::TempDir> _resources = std::make_unique<wexolo_test::TempDir>();
    // Read when gtest constructs the fixture, before SetUp and so before a case can change the
    // root.
    std::string _savedRoot = engine::FileUtils::getInstance()->getResourceRoot();
};

// An empty string in `bytes` is not the same as none: it gives a file of zero length, while
// std::nullopt leaves the file out.
struct BrokenFile {
    const char* label;
    const char* name;                  // relative to the resource root
    std::optional<std::string> bytes;  // none: the file is missing
    const char* logged;                // what the error line names
};

// `map` with `from` replaced by `to`, which must be there.
std::string edited(const std::string& map, const std::string& from, const std::string& to) {
    // Only the first match is replaced: in "a ball b", "ball" is found at 2, so "a " + "balls" +
    // the rest from 6 gives "a balls b". EXPECT is used because ASSERT needs a function returning
    // void; without a match the text comes back unchanged and the test goes on, already failed.
    const size_t at = map.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? map : map.substr(0, at) + to + map.substr(at + from.size());
}

TEST_F(BadInputRoadTest,
       AStageThatIsMissingMalformedOrCannotBeWonLeavesThePlayerOnStageSelectWithProgressKept) {
    // Stage 3 is not among the maps RoadTest::SetUp writes (1, 2, 10 and 11), so no intact fixture
    // can stand in for the broken file.
    const std::string map = readFile(std::string(WEXOLO_RESOURCES_DIR) + "/data/stage_03.tmx");
    const std::string sheet =
        readFile(std::string(WEXOLO_RESOURCES_DIR) + "/images/main_gameimage_effect.plist");
    // Everything between the two keys gives way to an empty dict, which leaves a well-formed sheet
    // with no frames. Both keys must be in the shipped sheet: substr throws std::out_of_range when
    // the metadata key is not found.
    const std::string emptySheet = sheet.substr(0, sheet.find("<key>frames</key>")) +
                                   "<key>frames</key><dict/>" +
                                   sheet.substr(sheet.find("<key>metadata</key>"));
    // The sheet's own error comes at launch; the refusal names the first frame that is missing.
    const char* const kNoBlast =
        "stage_03.tmx cannot be played: the frame main_effect_blast_1.png is not loaded";
    // Strings with a zero byte inside are built with their length (6 and 10), as the plain
    // conversion from a literal would stop at the first zero. The quotes in "name=\"ball\"" keep
    // the edit off longer names that merely begin with ball.
    const BrokenFile cases[] = {
        {"missing", "data/stage_03.tmx", std::nullopt, "stage_03.tmx"},
        {"cut off", "data/stage_03.tmx", "<map version=\"1.8\" orientation=\"orthogonal\"", "stage_03.tmx"},
        {"not a map", "data/stage_03.tmx", "<tileset name=\"x\"/>", "stage_03.tmx"},
        {"garbage", "data/stage_03.tmx", std::string("\x89\x01\xff\x00zz", 6), "stage_03.tmx"},
        {"no ball", "data/stage_03.tmx", edited(map, "name=\"ball\"", "name=\"balls\""),
         "stage_03.tmx cannot be played: it has no ball"},
        {"no goal", "data/stage_03.tmx", edited(map, "name=\"goal_area\" x=", "name=\"goal_image\" x="),
         "stage_03.tmx cannot be played: it has no goal area"},
        {"a ball outside every area", "data/stage_03.tmx",
         edited(map, "<object id=\"3\" x=\"220\" y=\"120\"", "<object id=\"3\" x=\"20\" y=\"40\""),
         "stage_03.tmx cannot be played: ball 1 at"},
        {"effect sheet without frames", "images/main_gameimage_effect.plist", emptySheet, kNoBlast},
        {"effect sheet cut off", "images/main_gameimage_effect.plist", sheet.substr(0, sheet.size() / 2),
         kNoBlast},
        {"effect sheet missing", "images/main_gameimage_effect.plist", std::nullopt, kNoBlast},
        {"effect sheet picture damaged", "images/main_gameimage_effect.png",
         std::string("\x89PNG\r\n\x1a\n\0\0", 10), kNoBlast},
    };
    for (const BrokenFile& c : cases) {
        SCOPED_TRACE(c.label);
        startAfresh();
        useResourcesWith(c.name, c.bytes);
        saveProgress();
        launchGame();
        StageSelectLayer* select = toStageSelect();
        ASSERT_NE(select, nullptr);
        // Opened only after the launch, so what is found below was logged by touching stage 3 and
        // not while loading.
        wexolo_test::LogCapture log;
        touchStage(3);
        runFrames(120);
        // The same object, not just another stage select: `only` gives null when there is none or
        // more than one, and a rebuilt screen would differ from `select`.
        EXPECT_EQ(only<StageSelectLayer>(), select);
        EXPECT_TRUE(log.contains(c.logged, engine::LogLevel::Error)) << ::testing::PrintToString(log.lines());
        expectProgressKept();
        // Dropping the instance means the second check cannot be met by values that only it held
        // in memory.
        engine::UserDefault::destroyInstance();
        expectProgressKept();
        // Here `sheet` is a flag hiding the text above. For "data/stage_03.tmx" it is false and
        // stage 1 must open; for a file under images/ it is true and runUntilGame must run out its
        // frames and give null, as stage 1 needs the same frames.
        const bool sheet = std::string(c.name).find("images/") == 0;
        touchStage(1);
        EXPECT_EQ(runUntilGame() != nullptr, !sheet) << "stage 1 is refused only without the effect frames";
    }
}

TEST_F(BadInputRoadTest, ABrokenFontParticleOrSoundIsLoggedAndPlayGoesOn) {
    const BrokenFile cases[] = {
        {"font garbage", "fonts/main_font.fnt", "\x01\x02 not a font \xff", "main_font.fnt"},
        {"font page missing", "fonts/main_font.png", std::nullopt, "main_font.png"},
        {"particle garbage", "particle/test_particle_circles.plist", "<plist><dict><key>maxParticles",
         "test_particle_circles.plist"},
        {"particle missing", "particle/ending_particle.plist", std::nullopt, "ending_particle.plist"},
        {"sound missing", "sounds/SE_Goal.mp3", std::nullopt, "SE_Goal.mp3"},
    };
    for (const BrokenFile& c : cases) {
        SCOPED_TRACE(c.label);
        startAfresh();
        useResourcesWith(c.name, c.bytes);
        // Opened before the launch, unlike in the stage test, so an error counts whether the file
        // is read at launch or during play.
        wexolo_test::LogCapture log;
        playStageOneToItsClear();
        EXPECT_TRUE(log.contains(c.logged, engine::LogLevel::Error)) << ::testing::PrintToString(log.lines());
    }
}

TEST_F(BadInputRoadTest, ADamagedSettingsStoreIsMovedAsideAndAFreshGamePlays) {
    // Written before the launch, so the game meets the damage the first time it opens the store.
    std::ofstream(_storeDir.file("store.sqlite"), std::ios::binary) << std::string(4096, '\xa5');
    wexolo_test::LogCapture log;
    playStageOneToItsClear();
    EXPECT_TRUE(log.contains("moved aside", engine::LogLevel::Error))
        << ::testing::PrintToString(log.lines());
    // Clearing stage 1 opened stage 2. Reading that through a new instance shows that the store in
    // use after the damage keeps what is written to it.
    engine::UserDefault::destroyInstance();
    EXPECT_EQ(PrivateUserDefault::getUnlockedStage(), 2);
}

TEST_F(BadInputRoadTest, SettingsOfTheWrongTypeOrRangeStillLetTheGamePlay) {
    // A null `logged` asks nothing of the log; the case then passes on play reaching the clear
    // screen, whether or not an error was written.
    struct Stored {
        const char* label;
        const char* item;
        engine::Value value;
        const char* logged;  // the error that names it, if the game notices
    };
    const Stored cases[] = {
        {"unlocked stage as text", PrivateUserDefault::kUnlockedStage, engine::Value("the first"), nullptr},
        {"unlocked stage negative", PrivateUserDefault::kUnlockedStage, engine::Value(-7),
         "unlocked stage -7"},
        {"unlocked stage past the last", PrivateUserDefault::kUnlockedStage, engine::Value(9999), nullptr},
        {"current stage past the last", PrivateUserDefault::kCurrentStage, engine::Value(500), nullptr},
        {"sound as text", PrivateUserDefault::kSound, engine::Value("maybe"), nullptr},
        {"play count negative", PrivateUserDefault::kPlayCount, engine::Value(-3), nullptr},
        {"selection mode unknown", PrivateUserDefault::kSelectionMode, engine::Value(77), nullptr},
    };
    for (const Stored& c : cases) {
        SCOPED_TRACE(c.label);
        startAfresh();
        // The value goes in under the game's own key but past PrivateUserDefault's setters, which
        // is how text can land where a number belongs. Types other than STRING are written through
        // asInt, so a new case of another type needs a branch of its own.
        const std::string key = PrivateUserDefault::getKeyName(c.item);
        if (c.value.getType() == engine::Value::Type::STRING)
            engine::UserDefault::getInstance()->setStringForKey(key, c.value.asString());
        else
            engine::UserDefault::getInstance()->setIntegerForKey(key, c.value.asInt());
        wexolo_test::LogCapture log;
        playStageOneToItsClear();
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged, engine::LogLevel::Error))
                << ::testing::PrintToString(log.lines());
        }
    }
}

TEST_F(BadInputRoadTest, CountersSavedAtTheirLimitStayThereThroughAPlay) {
    const int cases[] = {INT_MAX, INT_MIN};
    for (int saved : cases) {
        SCOPED_TRACE(saved);
        startAfresh();
        PrivateUserDefault::setPlayCount(saved);
        playStageOneToItsClear();
        // One play adds one to the count. From INT_MIN that gives -2147483647; from INT_MAX the
        // sum would overflow an int, so the count must stay where it is.
        EXPECT_EQ(PrivateUserDefault::getPlayCount(), saved == INT_MAX ? INT_MAX : INT_MIN + 1);
    }
}

}  // namespace
}  // namespace road_test
