// SoundManager over the silent audio player: the switches gate effects and music, the latest id per
// effect name, the saved switches, and the CommonFunction wrappers.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Utils/CommonFunction.h"
#include "Utils/SoundManager.h"
#include "UtilsFixture.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/internal/SilentAudioBackend.h"

using engine::AudioEngine;
using engine::UserDefault;
using State = engine::AudioEngine::State;

namespace utils_test {
namespace {

constexpr const char* kEnter = "SE_Enter.mp3";
constexpr const char* kGoal = "SE_Goal.mp3";
constexpr const char* kMusic = "BGM_Title.mp3";

// The silent player on a clock that stands still, counting the effects it starts.
class CountingBackend : public engine::SilentAudioBackend {
public:
    // As no time passes, an unlooped effect does not run out during a test and stays Playing until
    // something stops or pauses it. The counter is a pointer because the engine takes ownership of
    // the backend, while the test still has to read the number.
    explicit CountingBackend(int* starts) : SilentAudioBackend([] { return 0.0; }), _starts(starts) {}
    bool startVoice(int voice, int sound, bool loop, float pan, float volume, std::string& error) override {
        // Counted before the call is passed on, so this is the number of start requests, including
        // one the silent player might refuse.
        ++*_starts;
        return SilentAudioBackend::startVoice(voice, sound, loop, pan, volume, error);
    }

private:
    int* _starts;
};

class SoundManagerTest : public DirectorTest {
protected:
    // The engine gets its backend before a manager can be created. Dropping the manager last makes
    // the first sound() call in a test build a new one, which reads the saved switches at that
    // moment.
    void SetUp() override {
        DirectorTest::SetUp();
        AudioEngine::initWithBackend(std::make_unique<CountingBackend>(&_starts));
        SoundManager::destroyInstance();
    }
    // Reverse order of SetUp: the manager goes before the engine it plays through, and the
    // director last.
    void TearDown() override {
        SoundManager::destroyInstance();
        AudioEngine::end();
        DirectorTest::TearDown();
    }

    // Fetched on each call instead of being kept in a member, so that after relaunch the tests
    // reach the new instance.
    static SoundManager* sound() { return SoundManager::getInstance(); }
    static AudioEngine* audio() { return AudioEngine::getInstance(); }
    // A new instance, as in the next launch.
    static SoundManager* relaunch() {
        // Pointers to the old manager, and references to its getPlayingEffects map, must not be
        // used after this.
        SoundManager::destroyInstance();
        return SoundManager::getInstance();
    }

    int _starts = 0;
};

// The switches are saved inverted, so a key that was never written, read as false, means on.
TEST_F(SoundManagerTest, FreshInstallHasEffectsAndMusicOn) {
    EXPECT_TRUE(sound()->isSoundEnable());
    EXPECT_TRUE(sound()->isBackgroundMusicEnable());
    EXPECT_TRUE(sound()->isVibrateEnable());
}

// Three plays under two names leave two entries. The full argument list in the second call must
// file its id under the same name as the short form does.
TEST_F(SoundManagerTest, PlayingANameTwiceRemembersOnlyTheSecondId) {
    const unsigned int first = sound()->playSound(kEnter);
    const unsigned int second = sound()->playSound(kEnter, false, 1.0f, 0.0f, 1.0f);
    const unsigned int goal = sound()->playSound(kGoal);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(_starts, 3);
    const auto& playing = sound()->getPlayingEffects();
    ASSERT_EQ(playing.count(kEnter), 1u);
    EXPECT_EQ(playing.find(kEnter)->second, second);
    EXPECT_EQ(playing.find(kGoal)->second, goal);
    EXPECT_EQ(playing.size(), 2u);
    // The first play is only forgotten, not stopped.
    EXPECT_EQ(audio()->getEffectState(first), State::Playing);
}

TEST_F(SoundManagerTest, EffectsOffPlaysNothingAndResumesNothingButStillPauses) {
    sound()->setSoundEnable(false);
    // An id of 0 means that nothing was started. The start count confirms that the request did not
    // reach the player at all.
    EXPECT_EQ(sound()->playSound(kEnter), 0u);
    EXPECT_EQ(CommonFunction::myEffectPlayWithFile(kEnter), 0u);
    EXPECT_EQ(_starts, 0);
    EXPECT_TRUE(sound()->getPlayingEffects().empty());

    // Effects played past the manager: pausing still reaches them, resuming does not.
    const unsigned int id = audio()->playEffect(kEnter, true);
    sound()->pauseAllSound();
    EXPECT_EQ(audio()->getEffectState(id), State::Paused);
    sound()->resumeAllSound();
    EXPECT_EQ(audio()->getEffectState(id), State::Paused);
    // resumeAll covers music as well, but its effects half must obey the same switch.
    sound()->resumeAll();
    EXPECT_EQ(audio()->getEffectState(id), State::Paused);

    sound()->setSoundEnable(true);
    // The same call that did nothing above now works, so the effect was held back by the switch
    // and not lost.
    sound()->resumeAllSound();
    EXPECT_EQ(audio()->getEffectState(id), State::Playing);
}

TEST_F(SoundManagerTest, SwitchingEffectsOffStopsEveryEffectAtOnce) {
    const unsigned int a = sound()->playSound(kEnter, true);
    const unsigned int b = sound()->playSound(kGoal, true);
    // Played past the manager, so it is not in the map. That it stops as well shows that switching
    // off acts on the whole engine rather than walking the remembered ids.
    const unsigned int direct = audio()->playEffect(kEnter, true);
    sound()->setSoundEnable(false);
    EXPECT_EQ(audio()->getEffectState(a), State::Stopped);
    EXPECT_EQ(audio()->getEffectState(b), State::Stopped);
    EXPECT_EQ(audio()->getEffectState(direct), State::Stopped);
    // Stopping all keeps the remembered ids.
    EXPECT_EQ(sound()->getPlayingEffects().size(), 2u);
}

// Both overloads stop the play and also remove its entry. Stopping by id therefore has to find the
// name that holds the id.
TEST_F(SoundManagerTest, StopByNameAndById) {
    const unsigned int enter = sound()->playSound(kEnter, true);
    const unsigned int goal = sound()->playSound(kGoal, true);

    sound()->stopSound(std::string(kEnter));
    EXPECT_EQ(audio()->getEffectState(enter), State::Stopped);
    EXPECT_EQ(audio()->getEffectState(goal), State::Playing);
    EXPECT_EQ(sound()->getPlayingEffects().count(kEnter), 0u);

    sound()->stopSound(goal);
    EXPECT_EQ(audio()->getEffectState(goal), State::Stopped);
    EXPECT_TRUE(sound()->getPlayingEffects().empty());
}

// More names than the manager keeps entries ready for, forgotten and played again in turns.
TEST_F(SoundManagerTest, NamesPlayedAfterOthersWereForgottenKeepTheirLatestIds) {
    const std::vector<std::string> names = {
        "SE_Bound.mp3", "SE_Clear.mp3", "SE_Coin.mp3",    "SE_Enter.mp3",   "SE_Explo.mp3", "SE_GameOver.mp3",
        "SE_Goal.mp3",  "SE_Jump.mp3",  "BGM_InGame.mp3", "BGM_Result.mp3", "BGM_Title.mp3"};
    std::map<std::string, unsigned int> expected;
    for (const std::string& name : names)
        expected[name] = sound()->playSound(name, true);
    // Indexes 0, 4 and 8 are stopped by name and 2, 6 and 10 by id, so both ways of forgetting are
    // mixed. The five odd indexes stay remembered.
    for (size_t i = 0; i < names.size(); i += 2) {
        if (i % 4 == 0)
            sound()->stopSound(names[i]);
        else
            sound()->stopSound(expected[names[i]]);
        // Erased only after the stop, since the branch above still reads the id from this map.
        expected.erase(names[i]);
    }
    // Runs from index 10 down to 0; the test before the decrement keeps the unsigned index from
    // wrapping inside the body. Indexes 10, 7, 4 and 1 are skipped, so 4 and 10 stay forgotten, 1
    // and 7 keep their first ids, and 3, 5 and 9 are replaced by newer ones. Nine names are
    // expected at the end.
    for (size_t i = names.size(); i-- > 0;) {
        if (i % 3 != 1)
            expected[names[i]] = sound()->playSound(names[i], true);
    }
    const auto& playing = sound()->getPlayingEffects();
    EXPECT_EQ(playing.size(), expected.size());
    // Copied into an ordered map so that the comparison covers names and ids but not the order in
    // which the manager stores them.
    const std::map<std::string, unsigned int> remembered(playing.begin(), playing.end());
    EXPECT_EQ(remembered, expected);
    for (const auto& entry : expected)
        EXPECT_EQ(audio()->getEffectState(entry.second), State::Playing) << entry.first;
}

TEST_F(SoundManagerTest, StopByNameNeedsEffectsOnButStopByIdDoesNot) {
    const unsigned int enter = sound()->playSound(kEnter, true);
    const unsigned int goal = sound()->playSound(kGoal, true);
    // Switched off behind the manager's back, so that the plays go on: only the saved switch is read.
    UserDefault::getInstance()->setBoolForKey(SoundManager::kSoundStateKey, true);
    // The saved value true means off, and it is read only when a manager is created, hence the new
    // instance. The plays belong to the engine and go on while the manager is replaced.
    SoundManager* off = relaunch();
    off->stopSound(std::string(kEnter));
    EXPECT_EQ(audio()->getEffectState(enter), State::Playing);
    off->stopSound(goal);
    EXPECT_EQ(audio()->getEffectState(goal), State::Stopped);
}

TEST_F(SoundManagerTest, MusicSwitchPausesAndResumesWhereItWas) {
    sound()->playBackgroundMusic(kMusic);
    EXPECT_TRUE(sound()->isBackgroundMusicPlaying());

    // The result is not the new switch state. In these tests it is true only when switching on
    // resumes paused music; switching off, or switching on with nothing paused, gives false.
    EXPECT_FALSE(sound()->setBackgroundMusicEnable(false));
    EXPECT_EQ(audio()->getBackgroundMusicState(), State::Paused);
    // Resuming is gated while music is off.
    sound()->resumeBackgroundMusic();
    EXPECT_EQ(audio()->getBackgroundMusicState(), State::Paused);

    EXPECT_TRUE(sound()->setBackgroundMusicEnable(true));
    EXPECT_EQ(audio()->getBackgroundMusicState(), State::Playing);
}

// A request made while music is off is dropped, not kept for later, whether it comes through the
// manager or the wrapper. So there is nothing to resume when the switch goes on.
TEST_F(SoundManagerTest, MusicOffStartsNothingAndSwitchingOnResumesNothing) {
    EXPECT_FALSE(sound()->setBackgroundMusicEnable(false));
    sound()->playBackgroundMusic(kMusic);
    CommonFunction::myBackgroundMusicPlayWithFile(kMusic, false);
    EXPECT_EQ(audio()->getBackgroundMusicState(), State::Stopped);
    EXPECT_FALSE(sound()->setBackgroundMusicEnable(true));
    EXPECT_EQ(audio()->getBackgroundMusicState(), State::Stopped);
}

// Stopped differs from paused: the switch resumes only what was paused and does not restart the
// last track.
TEST_F(SoundManagerTest, StoppedMusicStaysStoppedWhenSwitchedOn) {
    sound()->playBackgroundMusic(kMusic);
    sound()->stopBackgroundMusic();
    EXPECT_FALSE(sound()->setBackgroundMusicEnable(true));
    EXPECT_FALSE(sound()->isBackgroundMusicPlaying());
}

TEST_F(SoundManagerTest, PauseAllAndResumeAllCoverMusicAndEffects) {
    sound()->playBackgroundMusic(kMusic);
    const unsigned int id = sound()->playSound(kEnter, true);
    sound()->pauseAll();
    EXPECT_EQ(audio()->getBackgroundMusicState(), State::Paused);
    EXPECT_EQ(audio()->getEffectState(id), State::Paused);
    sound()->resumeAll();
    EXPECT_EQ(audio()->getBackgroundMusicState(), State::Playing);
    EXPECT_EQ(audio()->getEffectState(id), State::Playing);
    sound()->stopAll();
    EXPECT_EQ(audio()->getBackgroundMusicState(), State::Stopped);
    EXPECT_EQ(audio()->getEffectState(id), State::Stopped);
}

TEST_F(SoundManagerTest, SwitchesAreSavedInvertedUnderTheirOwnKeys) {
    struct Case {
        const char* label;
        const char* key;
        // Plain function pointers cannot capture a manager, so the setters look up the current
        // instance. That matters because each row replaces the instance twice.
        void (*setOn)(bool);
        bool (*isOn)(SoundManager*);
    };
    const Case cases[] = {
        {"effects", "sound_state", [](bool on) { SoundManager::getInstance()->setSoundEnable(on); },
         [](SoundManager* s) { return s->isSoundEnable(); }},
        {"music", "music_state", [](bool on) { SoundManager::getInstance()->setBackgroundMusicEnable(on); },
         [](SoundManager* s) { return s->isBackgroundMusicEnable(); }},
        {"vibrate", "vibrate_state", [](bool on) { SoundManager::getInstance()->setVibrateEnable(on); },
         [](SoundManager* s) { return s->isVibrateEnable(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.setOn(false);
        // The default passed is the opposite of the expected value, here and in the check after
        // switching on, so a key that was not written fails instead of passing by chance.
        EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey(c.key, false));
        // Asking a new manager shows that the state came from storage and not from a member of the
        // old one.
        EXPECT_FALSE(c.isOn(relaunch()));
        c.setOn(true);
        EXPECT_FALSE(UserDefault::getInstance()->getBoolForKey(c.key, true));
        EXPECT_TRUE(c.isOn(relaunch()));
    }
    // No save-data prefix.
    EXPECT_FALSE(UserDefault::getInstance()->getBoolForKey("Wexolo_sound_state", false));
}

// The keys are spelled out rather than taken from the class, because renaming one would lose the
// choices players have already saved. The vibrate key is left unwritten and must still read as on.
TEST_F(SoundManagerTest, SavedSwitchesAreReadAtCreation) {
    UserDefault::getInstance()->setBoolForKey("sound_state", true);
    UserDefault::getInstance()->setBoolForKey("music_state", true);
    SoundManager* s = relaunch();
    EXPECT_FALSE(s->isSoundEnable());
    EXPECT_FALSE(s->isBackgroundMusicEnable());
    EXPECT_TRUE(s->isVibrateEnable());
}

// Playing through the wrapper is gated by the switches and recorded in the map. Stopping through
// it goes straight to the engine, so the entry stays behind with the id of a stopped play.
TEST_F(SoundManagerTest, WrappersPlayThroughTheManagerAndStopPastIt) {
    const unsigned int id = CommonFunction::myEffectPlayWithFile(kEnter, true);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(sound()->getPlayingEffects().find(kEnter)->second, id);
    CommonFunction::stopEffect(id);
    EXPECT_EQ(audio()->getEffectState(id), State::Stopped);
    // The manager still remembers it.
    EXPECT_EQ(sound()->getPlayingEffects().count(kEnter), 1u);

    const unsigned int other = CommonFunction::myEffectPlayWithFile(kGoal);
    CommonFunction::stopAllMyEffects();
    EXPECT_EQ(audio()->getEffectState(other), State::Stopped);

    CommonFunction::myBackgroundMusicPlayWithFile(kMusic);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    CommonFunction::stopBackPlayMusic();
    EXPECT_EQ(audio()->getBackgroundMusicState(), State::Stopped);

    CommonFunction::myEffectSetVolume(0.25f);
    CommonFunction::myBackgroundMusicSetVolume(0.5f);
    EXPECT_EQ(audio()->getEffectsVolume(), 0.25f);
    EXPECT_EQ(audio()->getBackgroundMusicVolume(), 0.5f);
    // The manager and the wrappers set the same engine volumes, so the later call wins. The values
    // are exact in binary, which allows comparing floats for equality.
    sound()->setSoundVolume(0.75f);
    sound()->setBackgroundMusicVolume(1.0f);
    EXPECT_EQ(audio()->getEffectsVolume(), 0.75f);
    EXPECT_EQ(audio()->getBackgroundMusicVolume(), 1.0f);
}

}  // namespace
}  // namespace utils_test
