/*
 * Drives the audio engine with short fixture sounds and checks the states, ids, volumes, log lines
 * and trace lines that come back. One set of rules runs on two players, the silent one and
 * SDL_mixer, while further cases use the silent player's hand-moved clock or the device's real
 * time. The engine is one instance for the whole process, so a shared base closes it after each
 * case and restores the silent flag and the search paths. An id from playEffect ties a play to the
 * later pause, stop and state calls; music has no id, since one track plays at a time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <thread>

#include "engine/core/FileUtils.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/internal/SilentAudioBackend.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::AudioBackend;
using engine::AudioEngine;
using engine::FileUtils;
using engine::SilentAudioBackend;
using State = engine::AudioEngine::State;

namespace {

// Measures on the steady clock, so a change of the system's wall time cannot stretch or shrink a
// wait.
double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Sound files are asked for by bare name, found through the search paths as the game finds them.
class AudioTestBase {
protected:
    // The old paths are copied in the initializer list, before the body replaces them. Read any
    // later, they would be the fixture folder, and the destructor would restore that.
    AudioTestBase() : _savedPaths(FileUtils::getInstance()->getSearchPaths()) {
        FileUtils::getInstance()->setSearchPaths({wexolo_test::fixturePath("platform")});
    }
    // Runs even when a failed ASSERT leaves a case early. The engine is closed here in the body,
    // while the members still exist, because the silent player's clock reads `now` from this
    // object. The flag is cleared for the cases that turned it on.
    ~AudioTestBase() {
        AudioEngine::end();
        AudioEngine::setSilent(false);
        FileUtils::getInstance()->setSearchPaths(_savedPaths);
    }
    // Asks for the instance at each call and keeps no pointer, because some cases close the engine
    // midway and go on with the next one.
    static AudioEngine* audio() { return AudioEngine::getInstance(); }

    // The silent player on a clock that moves only when a test moves it.
    void openSilent() {
        // The lambda captures this and reads `now` at each call, so adding 0.1 to `now` is a tenth
        // of a second for the player. The player must therefore not outlive the fixture.
        AudioEngine::initWithBackend(std::make_unique<SilentAudioBackend>([this] { return now; }));
    }

    // Seconds on the silent player's clock. Tests add to it and do not turn it back.
    double now = 1000;

private:
    // Search paths in force before the case; FileUtils is shared by the whole process, so later
    // tests would otherwise inherit the fixture folder.
    std::vector<std::string> _savedPaths;
};

// The parameter of AudioRules: which player a case runs on.
enum class Player { Silent, Device };

// GoogleTest finds this function through the namespace of Player, so the two must stay together.
// Without it a failure would not show the player by name.
void PrintTo(Player player, std::ostream* out) {
    *out << (player == Player::Silent ? "silent" : "sdl_mixer");
}

// The same rules hold for the silent player and for SDL_mixer on SDL's dummy audio driver. Effects
// loop here, so that none ends by itself while a case runs.
class AudioRules : public AudioTestBase, public ::testing::TestWithParam<Player> {
protected:
    // A fatal failure in SetUp keeps GoogleTest from running the case itself, so no rule is
    // checked on a player that did not open.
    void SetUp() override {
        if (GetParam() == Player::Silent) {
            openSilent();
        } else {
            // The backend's name is checked as well as the result, since the silent player can
            // stand in for a device; the rules would then run on the silent player twice.
            ASSERT_TRUE(AudioEngine::init(AudioEngine::Backend::SdlMixer));
            ASSERT_STREQ(audio()->getBackendName(), "sdl_mixer");
        }
    }
};

// Three rounds of ten plays, with the voices given back between rounds while `seen` keeps growing.
// Ids numbered by voice would come round again in the second round and fail the insert; all 30
// must differ.
TEST_P(AudioRules, IdsAreNonZeroDistinctAndNeverReused) {
    std::set<unsigned int> seen;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 10; ++i) {
            // Odd i plays the MP3 and even i the WAVE, so both formats draw ids from the same
            // supply.
            unsigned int id = audio()->playEffect(i % 2 ? "beep.mp3" : "tone.wav", true);
            EXPECT_NE(id, 0u);
            EXPECT_TRUE(seen.insert(id).second) << "id " << id << " handed out twice";
            EXPECT_EQ(audio()->getEffectState(id), State::Playing);
        }
        // Frees the ten voices, so that the next round can get them again under new ids.
        audio()->stopAllEffects();
    }
    // An old id can still be asked about after its voice has served later plays, and answers
    // Stopped instead of the state of a newer play.
    for (unsigned int id : seen)
        EXPECT_EQ(audio()->getEffectState(id), State::Stopped);
}

// Takes two plays of one file through a table of steps. State carries over from row to row, so the
// order of the rows matters: "resume a stopped" tests something only because "stop a" came before.
// Both plays are checked after each step, so an action on one that leaks into the other is seen.
TEST_P(AudioRules, PauseResumeAndStopFollowTheirRules) {
    unsigned int a = audio()->playEffect("beep.mp3", true);
    // The same file as a, so pausing or stopping has to go by id and not by file name.
    unsigned int b = audio()->playEffect("beep.mp3", true, 1.0f, -0.5f, 0.5f);
    struct Step {
        const char* label;
        std::function<void(AudioEngine*)> action;
        // The states both plays must have after the action, the untouched one included.
        State a;
        State b;
    };
    // Repeating a pause, a resume or a stop changes nothing, and neither does an id that names no
    // play. Stopped is final: no later resume revives the play, be it for one id or for all. In
    // the row that pauses and then stops all, a is stopped already and b goes from Playing through
    // Paused to Stopped.
    const Step steps[] = {
        {"pause a", [&](AudioEngine* e) { e->pauseEffect(a); }, State::Paused, State::Playing},
        {"pause a again", [&](AudioEngine* e) { e->pauseEffect(a); }, State::Paused, State::Playing},
        {"resume a", [&](AudioEngine* e) { e->resumeEffect(a); }, State::Playing, State::Playing},
        {"resume a playing", [&](AudioEngine* e) { e->resumeEffect(a); }, State::Playing, State::Playing},
        {"pause b", [&](AudioEngine* e) { e->pauseEffect(b); }, State::Playing, State::Paused},
        {"pause all", [](AudioEngine* e) { e->pauseAllEffects(); }, State::Paused, State::Paused},
        {"resume all", [](AudioEngine* e) { e->resumeAllEffects(); }, State::Playing, State::Playing},
        {"stop a", [&](AudioEngine* e) { e->stopEffect(a); }, State::Stopped, State::Playing},
        {"resume a stopped", [&](AudioEngine* e) { e->resumeEffect(a); }, State::Stopped, State::Playing},
        {"pause a stopped", [&](AudioEngine* e) { e->pauseEffect(a); }, State::Stopped, State::Playing},
        {"stop a again", [&](AudioEngine* e) { e->stopEffect(a); }, State::Stopped, State::Playing},
        {"stop an unknown id", [](AudioEngine* e) { e->stopEffect(987654); }, State::Stopped, State::Playing},
        {"stop id 0", [](AudioEngine* e) { e->stopEffect(0); }, State::Stopped, State::Playing},
        {"pause all, then stop all", [](AudioEngine* e) { e->pauseAllEffects(), e->stopAllEffects(); },
         State::Stopped, State::Stopped},
        {"resume all after stop all", [](AudioEngine* e) { e->resumeAllEffects(); }, State::Stopped,
         State::Stopped},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        step.action(audio());
        EXPECT_EQ(audio()->getEffectState(a), step.a);
        EXPECT_EQ(audio()->getEffectState(b), step.b);
        // Paused counts as not playing, so this is true for Playing alone.
        EXPECT_EQ(audio()->isEffectPlaying(a), step.a == State::Playing);
    }
    // 0 is the value a refused play returns, so callers may ask about it without checking first.
    EXPECT_EQ(audio()->getEffectState(0), State::Stopped);
}

// Fills kVoiceCount voices with looping plays, so none comes free by itself, and one play more
// must be refused with id 0. Stopping ids[5] frees a single voice, and the next play succeeds on
// it.
TEST_P(AudioRules, AStoppedEffectGivesBackItsVoice) {
    std::vector<unsigned int> ids;
    for (int i = 0; i < AudioBackend::kVoiceCount; ++i)
        ids.push_back(audio()->playEffect("beep.mp3", true));
    // Fatal on purpose: if a play had failed here, a voice would still be free and the refusal
    // below would not come.
    for (unsigned int id : ids)
        ASSERT_NE(id, 0u);
    // Starts capturing once the voices are full, so the one error counted belongs to the refused
    // play.
    wexolo_test::LogCapture log;
    EXPECT_EQ(audio()->playEffect("beep.mp3", true), 0u);
    // Fatal, because the next check reads errors()[0].
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("voices are busy"), std::string::npos) << log.errors()[0];
    audio()->stopEffect(ids[5]);
    unsigned int again = audio()->playEffect("beep.mp3", true);
    EXPECT_NE(again, 0u);
    EXPECT_EQ(audio()->getEffectState(again), State::Playing);
    // Only index 5 may have changed. This also shows that the refused play took no voice from a
    // running one, and that the old id does not follow its voice to the new play.
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(audio()->getEffectState(ids[i]), i == 5 ? State::Stopped : State::Playing) << i;
    }
}

// Sends each bad file through three calls, a play, a preload and a music request, and expects one
// error from each, so three lines. An earlier failure with the same file does not silence the
// later ones.
TEST_P(AudioRules, AFileThatCannotBePlayedLogsOneErrorAndPlaysNothing) {
    wexolo_test::TempDir folder;
    std::ofstream(folder.file("noise.mp3"), std::ios::binary) << std::string(3000, '\x5a');
    // The unnamed stream creates the file and closes it at the end of the statement, leaving it
    // with zero bytes.
    std::ofstream(folder.file("empty.wav"), std::ios::binary);
    struct Case {
        const char* label;
        std::string file;
    };
    const Case cases[] = {
        {"bare name not found", "no_such_sound.mp3"},
        {"absolute path not found", folder.file("missing.mp3")},
        {"not sound data", folder.file("noise.mp3")},
        {"empty file", folder.file("empty.wav")},
    };
    // Looping music that runs through all the cases; a request for an unplayable track must not
    // cost the player the track it has.
    audio()->playBackgroundMusic("music.mp3", true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        wexolo_test::LogCapture log;
        EXPECT_EQ(audio()->playEffect(c.file), 0u);
        audio()->preloadEffect(c.file);
        audio()->playBackgroundMusic(c.file, true);
        ASSERT_EQ(log.errors().size(), 3u);
        for (const std::string& line : log.errors()) {
            // rfind from position 0 can match only at the start, so this is a prefix test. The
            // error carries the name as it was asked for, for example "audio: no_such_sound.mp3:
            // ".
            EXPECT_EQ(line.rfind("audio: " + c.file + ": ", 0), 0u) << line;
        }
        // The music that played goes on.
        EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    }
}

// Each row starts from the state the row before left. A preload alone does not start the track, a
// resume works only from Paused, and after a stop the track has to be played again. Playing
// another track replaces the current one without a stop in between.
TEST_P(AudioRules, MusicPlaysPausesResumesAndStops) {
    struct Step {
        const char* label;
        std::function<void(AudioEngine*)> action;
        State expected;
    };
    // The first row does nothing: it reads the state of an engine that has played no music yet.
    const Step steps[] = {
        {"nothing played yet", [](AudioEngine*) {}, State::Stopped},
        {"resume before any play", [](AudioEngine* e) { e->resumeBackgroundMusic(); }, State::Stopped},
        {"preload", [](AudioEngine* e) { e->preloadBackgroundMusic("music.mp3"); }, State::Stopped},
        {"play", [](AudioEngine* e) { e->playBackgroundMusic("music.mp3", true); }, State::Playing},
        {"pause", [](AudioEngine* e) { e->pauseBackgroundMusic(); }, State::Paused},
        {"pause again", [](AudioEngine* e) { e->pauseBackgroundMusic(); }, State::Paused},
        {"resume", [](AudioEngine* e) { e->resumeBackgroundMusic(); }, State::Playing},
        {"stop", [](AudioEngine* e) { e->stopBackgroundMusic(); }, State::Stopped},
        {"resume after stop", [](AudioEngine* e) { e->resumeBackgroundMusic(); }, State::Stopped},
        {"pause after stop", [](AudioEngine* e) { e->pauseBackgroundMusic(); }, State::Stopped},
        {"play the kept data again", [](AudioEngine* e) { e->playBackgroundMusic("music.mp3", true); },
         State::Playing},
        {"play another track over it", [](AudioEngine* e) { e->playBackgroundMusic("tone.wav", true); },
         State::Playing},
        {"effects do not touch music", [](AudioEngine* e) { e->pauseAllEffects(), e->stopAllEffects(); },
         State::Playing},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        step.action(audio());
        EXPECT_EQ(audio()->getBackgroundMusicState(), step.expected);
        EXPECT_EQ(audio()->isBackgroundMusicPlaying(), step.expected == State::Playing);
    }
}

// Music that a host brings in after start: asked for before its file is there, it waits without an
// error, and plays when it arrives in the state the game left it in meanwhile.
TEST_P(AudioRules, LateMusicWaitsForItsFileAndPlaysAsLeft) {
    // What the game does between asking for the track and its arrival, and the state the track
    // must have once it is there.
    struct Case {
        const char* label;
        std::function<void(AudioEngine*)> meanwhile;
        State onArrival;
    };
    const Case cases[] = {
        {"left alone", [](AudioEngine*) {}, State::Playing},
        {"paused", [](AudioEngine* e) { e->pauseBackgroundMusic(); }, State::Paused},
        {"paused and resumed", [](AudioEngine* e) { e->pauseBackgroundMusic(), e->resumeBackgroundMusic(); },
         State::Playing},
        {"stopped", [](AudioEngine* e) { e->stopBackgroundMusic(); }, State::Stopped},
    };
    std::string music;
    {
        // The whole file is read into memory, so that the loop can make it appear at a chosen
        // moment under a new name.
        std::ifstream in(wexolo_test::fixturePath("platform/music.mp3"), std::ios::binary);
        music.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // With no bytes to write, the cases would fail as bad sound data and hide the real cause.
    ASSERT_FALSE(music.empty());
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A name of its own each time: music once loaded stays loaded, and is never late again.
        const std::string late = "late" + std::to_string(round++) + ".mp3";
        wexolo_test::TempDir folder;
        // The fixture folder stays in the list behind the temporary one, because tone.wav is still
        // found there.
        FileUtils::getInstance()->setSearchPaths({folder.path(), wexolo_test::fixturePath("platform")});
        wexolo_test::LogCapture log;
        // Announced before the first request. An absent file otherwise logs an error at once, as
        // the test of unplayable files shows.
        audio()->expectLateMusic(late);
        audio()->preloadBackgroundMusic(late);
        // Other music plays first, so that asking for the late track has something to end: the
        // state must be Stopped at once, although the new track cannot start yet.
        audio()->playBackgroundMusic("tone.wav", true);
        audio()->playBackgroundMusic(late, true);
        EXPECT_EQ(audio()->getBackgroundMusicState(), State::Stopped) << "the music before it plays on";
        c.meanwhile(audio());
        // The unnamed stream is flushed and closed at the semicolon, so the file is complete
        // before musicArrived is called.
        std::ofstream(folder.file(late), std::ios::binary) << music;
        audio()->musicArrived(late);
        EXPECT_EQ(audio()->getBackgroundMusicState(), c.onArrival);
        // GoogleTest builds the message only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(log.errors().empty()) << log.errors().front();
        // The engine lives on from case to case, so the track is ended here and does not carry
        // over into the next round.
        audio()->stopBackgroundMusic();
    }
}

// A value outside 0 to 1 moves to the nearer end: 1.5 gives 1 and -0.5 gives 0. NaN compares false
// with every number and can slip through a clamp made of two comparisons, so it has a row of its
// own and must give 0.
TEST_P(AudioRules, VolumesAreClampedToZeroToOne) {
    struct Case {
        const char* label;
        float set;
        float expected;
    };
    const Case cases[] = {
        {"inside", 0.25f, 0.25f}, {"one", 1.0f, 1.0f},       {"above one", 1.5f, 1.0f},
        {"zero", 0.0f, 0.0f},     {"negative", -0.5f, 0.0f}, {"not a number", std::nanf(""), 0.0f},
    };
    EXPECT_EQ(audio()->getEffectsVolume(), 1.0f);
    EXPECT_EQ(audio()->getBackgroundMusicVolume(), 1.0f);
    // The volumes are set while an effect and music play, so the setters also run with active
    // sounds.
    audio()->playEffect("beep.mp3", true);
    audio()->playBackgroundMusic("music.mp3", true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        audio()->setEffectsVolume(c.set);
        audio()->setBackgroundMusicVolume(c.set);
        // Exact comparison holds here, since 0, 0.25 and 1 have exact float values.
        EXPECT_EQ(audio()->getEffectsVolume(), c.expected);
        EXPECT_EQ(audio()->getBackgroundMusicVolume(), c.expected);
    }
}

// Unloading goes by file name and ends the play of that file, while a play of another file goes
// on. The name stays usable: the next play loads it again under a new id.
TEST_P(AudioRules, UnloadingAnEffectStopsItsPlays) {
    unsigned int beep = audio()->playEffect("beep.mp3", true);
    unsigned int tone = audio()->playEffect("tone.wav", true);
    audio()->unloadEffect("beep.mp3");
    EXPECT_EQ(audio()->getEffectState(beep), State::Stopped);
    EXPECT_EQ(audio()->getEffectState(tone), State::Playing);
    unsigned int again = audio()->playEffect("beep.mp3", true);
    EXPECT_NE(again, 0u);
    EXPECT_EQ(audio()->getEffectState(again), State::Playing);
}

// What is decoded is known by removing the files: a decoded effect still plays, one that waits does not.
TEST_P(AudioRules, PreloadingWhenIdleDecodesOneQueuedEffectAtATime) {
    // The queue is asked for first, missing, second, played and first again. The first turn
    // decodes first; played is then decoded out of turn by a play; the second turn meets missing
    // and the third decodes second. Nothing is left for a fourth, as played and the repeated first
    // are decoded already.
    wexolo_test::TempDir folder;
    const std::string beep = wexolo_test::fixturePath("platform/beep.mp3");
    const std::string first = folder.file("first.mp3"), second = folder.file("second.mp3"),
                      played = folder.file("played.mp3"), missing = folder.file("missing.mp3");
    for (const std::string& copy : {first, second, played}) {
        std::ifstream in(beep, std::ios::binary);
        std::ofstream(copy, std::ios::binary) << in.rdbuf();
    }
    // From here on preloadEffect only queues a file, so even the missing one brings no error yet.
    audio()->setPreloadingWhenIdle(true);
    wexolo_test::LogCapture log;
    for (const std::string& file : {first, missing, second, played, first})
        audio()->preloadEffect(file);
    EXPECT_TRUE(log.errors().empty()) << "a queued file is not read yet";

    // One call handles one queued file and returns true when there was one.
    ASSERT_TRUE(audio()->preloadWaitingEffect());
    EXPECT_NE(audio()->playEffect(played, true), 0u) << "a play decodes its queued file at once";
    // Both files are decoded by now, first by its turn and played by its play. The file of second
    // must stay until its own turn, two turns later.
    std::remove(first.c_str());
    std::remove(played.c_str());
    EXPECT_NE(audio()->playEffect(first, true), 0u) << "the oldest was decoded";
    EXPECT_TRUE(log.errors().empty());

    // A turn whose file fails still returns true: the file has left the queue, and the ones behind
    // it are not held up.
    ASSERT_TRUE(audio()->preloadWaitingEffect());
    ASSERT_EQ(log.errors().size(), 1u) << "the missing file's error comes with its turn";
    EXPECT_EQ(log.errors()[0].rfind("audio: " + missing + ": ", 0), 0u) << log.errors()[0];
    ASSERT_TRUE(audio()->preloadWaitingEffect());
    std::remove(second.c_str());
    // Both files are gone from disk, so these plays can come only from decoded data.
    EXPECT_NE(audio()->playEffect(second, true), 0u);
    EXPECT_NE(audio()->playEffect(played, true), 0u);
    EXPECT_FALSE(audio()->preloadWaitingEffect()) << "decoded files are not decoded twice";
    EXPECT_EQ(log.errors().size(), 1u);
}

// Runs each AudioRules case once per player. The lambda supplies the end of the test's name, where
// GoogleTest takes only letters, digits and underscores and needs each name to be different.
INSTANTIATE_TEST_SUITE_P(Players, AudioRules, ::testing::Values(Player::Silent, Player::Device),
                         [](const ::testing::TestParamInfo<Player>& info) {
                             return info.param == Player::Silent ? "Silent" : "SdlMixerDummyDriver";
                         });

// Cases that depend on exact times, run on the silent player alone because only its clock can be
// moved by hand.
class SilentPlayer : public AudioTestBase, public ::testing::Test {
protected:
    void SetUp() override { openSilent(); }
};

// At 0.24 s once still plays, being at least 0.25 s long; at 0.34 s it is over. The paused play
// had 0.1 s before its pause, so 0.14 s after resuming it stands at 0.24 s and plays, and 0.1 s
// later it has ended.
TEST_F(SilentPlayer, AnEffectEndsWhenItsSoundWouldHaveEnded) {
    // beep.mp3 plays 0.25 s plus the encoder's padding (under 0.32 s).
    unsigned int once = audio()->playEffect("beep.mp3");
    unsigned int looped = audio()->playEffect("beep.mp3", true);
    unsigned int paused = audio()->playEffect("beep.mp3");
    now += 0.1;
    audio()->pauseEffect(paused);
    now += 0.14;
    EXPECT_EQ(audio()->getEffectState(once), State::Playing);
    now += 0.1;
    EXPECT_EQ(audio()->getEffectState(once), State::Stopped);
    EXPECT_EQ(audio()->getEffectState(looped), State::Playing);
    // Time spent paused does not count.
    now += 60;
    EXPECT_EQ(audio()->getEffectState(paused), State::Paused);
    audio()->resumeEffect(paused);
    now += 0.14;
    EXPECT_EQ(audio()->getEffectState(paused), State::Playing);
    now += 0.1;
    EXPECT_EQ(audio()->getEffectState(paused), State::Stopped);
    EXPECT_EQ(audio()->getEffectState(looped), State::Playing);
}

// Each call gives one line with its arguments written out, defaults included: the plain call for
// absent.mp3 is traced with false, 1, 0, 1.
TEST_F(SilentPlayer, EveryCallThatReachesThePlayerIsTraced) {
    std::vector<std::string> lines;
    // The hook holds a reference to `lines` and is removed further down, before `lines` goes away.
    // No ASSERT stands in between, so the case cannot return early with the hook still set.
    AudioEngine::setTraceHook([&lines](const std::string& line) { lines.push_back(line); });
    const unsigned int id = audio()->playEffect("beep.mp3", true, 1.5f, -0.25f, 0.1f);
    audio()->pauseEffect(id);
    audio()->resumeEffect(id);
    audio()->stopEffect(id);
    // A file that cannot be played is traced all the same: the call reached the player.
    audio()->playEffect("absent.mp3");
    audio()->pauseAllEffects();
    audio()->resumeAllEffects();
    audio()->stopAllEffects();
    audio()->setEffectsVolume(0.5f);
    audio()->playBackgroundMusic("music.mp3", true);
    audio()->pauseBackgroundMusic();
    audio()->resumeBackgroundMusic();
    audio()->stopBackgroundMusic();
    audio()->setBackgroundMusicVolume(0.3f);
    // Adds a caller's own text to the trace, under the same "sound: " prefix as the engine's
    // calls.
    AudioEngine::traceNote("setSoundEnable(false)");
    // Preloading plays nothing and is not traced; nor is anything once the hook is gone.
    audio()->preloadEffect("beep.mp3");
    AudioEngine::setTraceHook(nullptr);
    audio()->playEffect("beep.mp3");
    AudioEngine::traceNote("setSoundEnable(true)");
    // Ids are not reused when a player is reopened, so the number depends on the tests that ran
    // before; the expected text is built from the id returned.
    const std::string idText = std::to_string(id);
    const std::vector<std::string> expected = {
        "sound: playEffect(\"beep.mp3\", true, 1.5, -0.25, 0.1)",
        "sound: pauseEffect(" + idText + ")",
        "sound: resumeEffect(" + idText + ")",
        "sound: stopEffect(" + idText + ")",
        "sound: playEffect(\"absent.mp3\", false, 1, 0, 1)",
        "sound: pauseAllEffects()",
        "sound: resumeAllEffects()",
        "sound: stopAllEffects()",
        "sound: setEffectsVolume(0.5)",
        "sound: playBackgroundMusic(\"music.mp3\", true)",
        "sound: pauseBackgroundMusic()",
        "sound: resumeBackgroundMusic()",
        "sound: stopBackgroundMusic()",
        "sound: setBackgroundMusicVolume(0.3)",
        "sound: setSoundEnable(false)",
    };
    // Comparing the whole list checks the order too, and that no extra line slipped in.
    EXPECT_EQ(lines, expected);
}

// The track lasts a little over one second: it plays at 0.9 s and has ended at 1.1 s. A track that
// ended by itself cannot be resumed, just like a stopped one. Looped, it still plays after 30 s.
TEST_F(SilentPlayer, MusicThatDoesNotLoopEndsAfterItsLength) {
    audio()->playBackgroundMusic("music.mp3", false);
    now += 0.9;
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    now += 0.2;
    EXPECT_EQ(audio()->getBackgroundMusicState(), State::Stopped);
    audio()->resumeBackgroundMusic();
    EXPECT_EQ(audio()->getBackgroundMusicState(), State::Stopped);
    audio()->playBackgroundMusic("music.mp3", true);
    now += 30;
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
}

// A game may hold an id across a restart of the player. If numbering began again, that old id
// would name a new play, and stopping it would stop the wrong sound.
TEST_F(SilentPlayer, IdsStayUniqueAcrossAReopenedPlayer) {
    unsigned int before = audio()->playEffect("beep.mp3", true);
    AudioEngine::end();
    openSilent();
    unsigned int after = audio()->playEffect("beep.mp3", true);
    EXPECT_NE(after, 0u);
    EXPECT_NE(after, before);
    EXPECT_EQ(audio()->getEffectState(before), State::Stopped);
}

TEST_F(SilentPlayer, SetSilentChoosesThePlayerOfTheNextInstance) {
    AudioEngine::end();
    AudioEngine::setSilent(true);
    EXPECT_TRUE(AudioEngine::isSilent());
    EXPECT_STREQ(audio()->getBackendName(), "silent");
    EXPECT_NE(audio()->playEffect("beep.mp3"), 0u);
    // This switch is made while the silent instance is alive and with no end() before it; the next
    // getInstance must give the device player all the same.
    AudioEngine::setSilent(false);
    EXPECT_STREQ(audio()->getBackendName(), "sdl_mixer");
}

// Opens no player in a SetUp, because one of its cases has to change the environment before init
// runs.
class DevicePlayer : public AudioTestBase, public ::testing::Test {};

TEST_F(DevicePlayer, PlaysMp3ToTheEndAndClosesAtOnce) {
    ASSERT_TRUE(AudioEngine::init(AudioEngine::Backend::SdlMixer));
    ASSERT_STREQ(audio()->getBackendName(), "sdl_mixer");
    // The dummy driver consumes sound in real time, so a play lasts about as long as its sound.
    auto start = std::chrono::steady_clock::now();
    unsigned int id = audio()->playEffect("beep.mp3");
    ASSERT_NE(id, 0u);
    audio()->playBackgroundMusic("music.mp3", false);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    // Polls, since the play ends at the device's own pace. The limit of 10 s turns a play that
    // never ends into a failed check instead of a hang.
    while (audio()->getEffectState(id) != State::Stopped && secondsSince(start) < 10) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    double effectSeconds = secondsSince(start);
    EXPECT_EQ(audio()->getEffectState(id), State::Stopped);
    // Only a lower bound, with some slack: the sound lasts at least 0.25 s, while a busy machine
    // can make the wait longer by any amount.
    EXPECT_GE(effectSeconds, 0.2);
    while (audio()->isBackgroundMusicPlaying() && secondsSince(start) < 10) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Counted from the same start as the effect, so the time spent waiting for the effect is part
    // of it.
    double musicSeconds = secondsSince(start);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_GE(musicSeconds, 0.9);

    // Both loop, so nothing but the closing can end them.
    audio()->playEffect("beep.mp3", true);
    audio()->playBackgroundMusic("music.mp3", true);
    // Closing halts what plays instead of letting it drain: no stall at exit.
    auto closing = std::chrono::steady_clock::now();
    AudioEngine::end();
    EXPECT_LT(secondsSince(closing), 1.0);
}

// The driver's name is a process-wide variable that later tests depend on. It is put back right
// after init and before the first check, so no failed ASSERT can leave the false name behind.
TEST_F(DevicePlayer, WithoutADeviceTheSilentPlayerStandsIn) {
    const char* saved = getenv("SDL_AUDIODRIVER");
    // Copied, because setenv may invalidate the text that getenv returned.
    std::string driver = saved ? saved : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    wexolo_test::LogCapture log;
    bool opened = AudioEngine::init(AudioEngine::Backend::SdlMixer);
    if (saved) {
        setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    // init reports false and still leaves a working engine: the silent player is in place, with
    // one error logged, and plays get ids as usual.
    EXPECT_FALSE(opened);
    EXPECT_STREQ(audio()->getBackendName(), "silent");
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("using the silent player"), std::string::npos) << log.errors()[0];
    unsigned int id = audio()->playEffect("beep.mp3", true);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(audio()->getEffectState(id), State::Playing);
}

}  // namespace
