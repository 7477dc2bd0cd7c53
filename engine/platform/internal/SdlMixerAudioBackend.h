#pragma once
// Sound through SDL_mixer on the default audio device (or whichever SDL_AUDIODRIVER names):
// 44100 Hz stereo, 1024-frame buffer (23.2 ms), one mixer channel per voice, MP3 through Mix_Init.
// Pitch is not offered by SDL_mixer; the player plays every effect at its own pitch. Private to
// the audio player.

#include <SDL_mixer.h>

#include <memory>
#include <vector>

#include "engine/platform/AudioBackend.h"

namespace engine {

class SdlMixerAudioBackend : public AudioBackend {
public:
    static constexpr int kFrequency = 44100;
    static constexpr int kBufferFrames = 1024;

    // Opens the device; null with `error` set when there is none. Only one may be open at a time.
    static std::unique_ptr<SdlMixerAudioBackend> open(std::string& error);
    // Halts everything before closing the device, so that closing never waits for sound to drain.
    ~SdlMixerAudioBackend() override;

    const char* getName() const override { return "sdl_mixer"; }
    int loadSound(const std::string& bytes, std::string& error) override;
    void unloadSound(int sound) override;
    bool startVoice(int voice, int sound, bool loop, float pan, float volume, std::string& error) override;
    void pauseVoice(int voice) override;
    void resumeVoice(int voice) override;
    void stopVoice(int voice) override;
    void setVoiceVolume(int voice, float volume) override;
    VoiceSet takeEndedVoices() override;

    int loadMusic(std::string&& bytes, std::string& error) override;
    bool playMusic(int music, bool loop, std::string& error) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;
    bool isMusicActive() override;

private:
    struct Track {
        std::string bytes;  // read by the decoder for as long as the music exists
        Mix_Music* music = nullptr;
    };

    SdlMixerAudioBackend() = default;

    std::vector<Mix_Chunk*> _sounds;  // by handle; null once unloaded
    std::vector<std::unique_ptr<Track>> _tracks;
};

}  // namespace engine
