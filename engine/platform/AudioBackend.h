#pragma once
// What the audio player needs of a sound device: decoded effects played on numbered voices, and one
// music stream. Implemented over SDL_mixer (SdlMixerAudioBackend) and as a silent player
// (SilentAudioBackend) that keeps time without sound. Volumes are 0..1, pan is -1 (left) to 1 (right).

#include <bitset>
#include <string>

namespace engine {

class AudioBackend {
public:
    // Effects that can sound at once.
    static constexpr int kVoiceCount = 32;
    using VoiceSet = std::bitset<kVoiceCount>;

    virtual ~AudioBackend() = default;
    virtual const char* getName() const = 0;
    // True for a player that makes no sound.
    virtual bool isSilent() const { return false; }

    // Decodes an effect from a whole file; a handle >= 0, or -1 with `error` set.
    virtual int loadSound(const std::string& bytes, std::string& error) = 0;
    // No voice may still be playing the sound.
    virtual void unloadSound(int sound) = 0;

    // Starts `sound` on `voice`, which is free: never started, or reported ended since it last started.
    virtual bool startVoice(int voice, int sound, bool loop, float pan, float volume, std::string& error) = 0;
    virtual void pauseVoice(int voice) = 0;
    virtual void resumeVoice(int voice) = 0;
    virtual void stopVoice(int voice) = 0;
    virtual void setVoiceVolume(int voice, float volume) = 0;
    // The voices that ended, by themselves or stopped, since the last call.
    virtual VoiceSet takeEndedVoices() = 0;

    // Music is decoded while it plays, so the backend keeps the file's bytes; a handle >= 0, or -1.
    virtual int loadMusic(std::string&& bytes, std::string& error) = 0;
    // Replaces any music that plays.
    virtual bool playMusic(int music, bool loop, std::string& error) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
    // True from playMusic until the music is stopped or ends by itself; paused music is still active.
    virtual bool isMusicActive() = 0;
};

}  // namespace engine
