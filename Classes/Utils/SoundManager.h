#pragma once
// The game's single entry to sound: effects and one music track through the engine's audio player,
// gated by the player's switches, which it keeps in the settings store under its own keys (stored
// inverted: true means off). One process-wide instance. Main thread only.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

class SoundManager {
public:
    // Settings-store keys of the switches (booleans, true = off, missing = on).
    static constexpr const char* kSoundStateKey = "sound_state";
    static constexpr const char* kMusicStateKey = "music_state";
    static constexpr const char* kVibrateStateKey = "vibrate_state";

    // --- instance ---
    // Made on first use, reading the three switches from the store.
    static SoundManager* getInstance();
    // Deletes the instance; the next getInstance() makes a new one.
    static void destroyInstance();
    virtual ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // --- effects (pitch 1, pan -1..1, gain 0..1) ---
    // The play's id, remembered as the latest play of `name`; 0 and nothing played while effects are off.
    unsigned int playSound(const std::string& name, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                           float gain = 1.0f);
    // While effects are on: stops the latest play of `name` and forgets it.
    void stopSound(const std::string& name);
    // Stops that play whatever the switch and forgets every entry holding it.
    void stopSound(unsigned int id);
    void pauseAllSound();
    // Only while effects are on.
    void resumeAllSound();
    // The remembered ids stay.
    void stopAllSound();
    void preLoadSound(const std::string& name);
    void setSoundVolume(float volume);
    // Latest play id per effect name (at most one entry per name).
    const std::multimap<std::string, unsigned int>& getPlayingEffects() const { return _playingEffects; }

    // --- music ---
    void preLoadBackgroundMusic(const std::string& name);
    // Starts the music (looping by default) unless music is off.
    void playBackgroundMusic(const std::string& name, bool loop = true);
    void pauseBackgroundMusic();
    // Only while music is on; stopped music stays stopped.
    void resumeBackgroundMusic();
    // Keeps the data loaded.
    void stopBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    void setBackgroundMusicVolume(float volume);

    // --- everything ---
    // Does nothing: vibration is a stored switch only.
    void vibrate() {}
    // Music then effects.
    void pauseAll();
    // Effects then music.
    void resumeAll();
    void stopAll();

    // --- switches ---
    bool isSoundEnable() const { return !_soundOff; }
    bool isBackgroundMusicEnable() const { return !_musicOff; }
    bool isVibrateEnable() const { return !_vibrateOff; }
    // Saves the switch; switching off stops every effect.
    void setSoundEnable(bool on);
    // Saves the switch; switching on resumes paused music and returns whether music plays; switching
    // off pauses playing music and returns false.
    bool setBackgroundMusicEnable(bool on);
    // Saves and flushes the switch.
    void setVibrateEnable(bool on);
    // Write one switch to the store; only the vibrate one flushes.
    void saveSoundState();
    void saveBackgroundMusicState();
    void saveVibrateState();

protected:
    SoundManager();
    // Reads the switches; true.
    virtual bool init();

private:
    using PlayingEffects = std::multimap<std::string, unsigned int>;

    // Removes the entry, keeping it as a spare when there is room; the entry after it.
    PlayingEffects::iterator forget(PlayingEffects::iterator entry);

    // Entries for names not played yet: the first play of a name in play (a first wall hit) then takes
    // nothing from the heap. Made with the manager, as many as the game has effects, with room in the key
    // for a long file name; entries that are forgotten come back here.
    static constexpr size_t kSpareEntries = 8;
    static constexpr size_t kSpareNameLength = 32;

    bool _musicOff = false;
    bool _soundOff = false;
    bool _vibrateOff = false;
    PlayingEffects _playingEffects;
    std::vector<PlayingEffects::node_type> _spareEntries;
};
