#pragma once
// The audio player: short effects, each play with its own id, and one background-music track.
//
// Files are found through FileUtils (bare names through the search paths) and decoded once. A missing
// or unreadable file logs one error and plays nothing. Two backends: SDL_mixer on the audio device
// (44100 Hz, 1024-frame buffer: 23.2 ms), or the silent player of no-render mode, which hands out ids
// and keeps every state (an effect ends when its sound would) without sound. When no device opens, the
// silent player stands in, with one log line. SDL_mixer has no pitch control: a pitch other than 1 is
// accepted and ignored. Main thread only.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/platform/AudioBackend.h"

namespace engine {

class AudioEngine {
public:
    enum class Backend { SdlMixer, Silent };
    enum class State { Stopped, Playing, Paused };

    // Lifetime
    // The player, opened on first use: silent after setSilent(true), otherwise on the device.
    static AudioEngine* getInstance();
    // Closes any open player and opens `backend`; false when the device did not open and the silent
    // player stands in.
    static bool init(Backend backend);
    // Closes any open player and plays through `backend` (tests pass a silent player with their clock).
    static void initWithBackend(std::unique_ptr<AudioBackend> backend);
    // Stops every sound and closes the device at once; the next getInstance() opens it again.
    static void end();
    // Whether getInstance() opens the silent player; switching closes an open player of the other kind.
    static void setSilent(bool silent);
    static bool isSilent();
    // Tracing: the hook receives "sound: name(args)" for every call that reaches the player (plays with
    // their file, loop, pitch, pan and gain; pauses, resumes, stops; volumes), made or not, so that
    // what is heard can be checked from outside. Null stops it. Texts are quoted, numbers written as
    // the shortest text that reads back the same.
    using TraceHook = std::function<void(const std::string& line)>;
    static void setTraceHook(TraceHook hook);
    // Adds "sound: `call`" to the trace: for the callers' own switches that decide what reaches the
    // player. Nothing without a hook.
    static void traceNote(std::string_view call);

    // "sdl_mixer" or "silent".
    const char* getBackendName() const { return _backend->getName(); }

    // Effects
    // Plays `file`; pan -1 (left) to 1 (right), gain 0..1 (times the effects volume), pitch ignored.
    // Returns the play's id, never 0 and never reused, or 0 when the file cannot be played.
    unsigned int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                            float gain = 1.0f);
    // Ids that are unknown or whose play has ended are ignored.
    void pauseEffect(unsigned int id);
    void resumeEffect(unsigned int id);
    void stopEffect(unsigned int id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    // Stopped once the play has ended by itself or was stopped, and for ids never handed out.
    State getEffectState(unsigned int id);
    bool isEffectPlaying(unsigned int id) { return getEffectState(id) == State::Playing; }
    // Decodes `file` now, or with preloading when idle queues it.
    void preloadEffect(const std::string& file);
    // Preloading when idle, for a host with one thread, where decoding every effect ahead would delay
    // the first frame: preloadEffect() only queues its file, and preloadWaitingEffect() (the host's, once
    // a frame after the first) decodes the oldest file still waiting. A play decodes its file at once.
    // Off by default; the queue stays when it is turned off.
    void setPreloadingWhenIdle(bool enabled) { _preloadingWhenIdle = enabled; }
    // Decodes one queued effect that is not decoded yet; false when none was waiting.
    bool preloadWaitingEffect();
    // Stops the plays of `file` and frees its data.
    void unloadEffect(const std::string& file);
    // 0..1 (clamped), default 1; applies to the effects already playing.
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return _effectsVolume; }

    // Music
    void preloadBackgroundMusic(const std::string& file);
    // Replaces the music that plays; a file that cannot be played leaves it as it is.
    void playBackgroundMusic(const std::string& file, bool loop = false);
    void pauseBackgroundMusic();
    // Resumes paused music only; stopped music stays stopped.
    void resumeBackgroundMusic();
    // Keeps the data loaded for the next play.
    void stopBackgroundMusic();
    // Playing and not paused.
    bool isBackgroundMusicPlaying() { return getBackgroundMusicState() == State::Playing; }
    // Stopped once non-looping music has played to its end.
    State getBackgroundMusicState();
    // 0..1 (clamped), default 1.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return _musicVolume; }

    // Music whose file a host brings in after start (a web page loads it after the first frame, so that
    // the game draws sooner): preloading it does nothing yet, and playing it stops what plays and waits;
    // musicArrived(file) then plays it if it is still the music asked for (paused if it was paused).
    void expectLateMusic(const std::string& file);
    void musicArrived(const std::string& file);

    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

private:
    // A voice is free, sounds an effect, or has been stopped and waits for the backend to release it.
    enum class Slot { Free, Playing, Paused, Releasing };
    struct Voice {
        Slot slot = Slot::Free;
        unsigned int id = 0;
        int sound = -1;
        float gain = 1.0f;
    };

    explicit AudioEngine(std::unique_ptr<AudioBackend> backend);

    void releaseEndedVoices();
    Voice* findVoice(unsigned int id);
    void stopVoice(int voice);
    int soundFor(const std::string& file);
    int musicFor(const std::string& file);
    // The music calls' work, without their trace.
    void startMusic(const std::string& file, bool loop);
    void pauseMusic();
    void haltMusic();

    std::unique_ptr<AudioBackend> _backend;
    Voice _voices[AudioBackend::kVoiceCount];
    std::unordered_map<std::string, int> _sounds;  // by the name played
    std::unordered_map<std::string, int> _musics;
    float _effectsVolume = 1.0f;
    float _musicVolume = 1.0f;
    State _musicState = State::Stopped;
    bool _preloadingWhenIdle = false;
    std::deque<std::string> _waitingEffects;     // queued by preloadEffect, oldest first
    std::unordered_set<std::string> _lateMusic;  // by the name played
    std::string _waitingMusic;                   // asked for before it arrived; empty for none
    bool _waitingLoop = false;
    bool _waitingPaused = false;
};

}  // namespace engine
