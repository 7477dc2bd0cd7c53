#pragma once
// The silent player: no device and no sound, but every effect and the music last as long as their
// files play (measured by SoundFileInfo), so ids and states behave as with a real device.

#include <array>
#include <functional>
#include <vector>

#include "engine/platform/AudioBackend.h"

namespace engine {

class SilentAudioBackend : public AudioBackend {
public:
    // Monotonic time in seconds; the default is the steady clock. Tests pass their own.
    using Clock = std::function<double()>;
    explicit SilentAudioBackend(Clock clock = {});

    const char* getName() const override { return "silent"; }
    bool isSilent() const override { return true; }
    int loadSound(const std::string& bytes, std::string& error) override;
    void unloadSound(int sound) override;
    bool startVoice(int voice, int sound, bool loop, float pan, float volume, std::string& error) override;
    void pauseVoice(int voice) override;
    void resumeVoice(int voice) override;
    void stopVoice(int voice) override;
    void setVoiceVolume(int, float) override {}
    VoiceSet takeEndedVoices() override;

    int loadMusic(std::string&& bytes, std::string& error) override;
    bool playMusic(int music, bool loop, std::string& error) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void setMusicVolume(float) override {}
    bool isMusicActive() override;

private:
    // Time played is counted only while not paused.
    struct Playback {
        bool active = false;
        bool loop = false;
        bool paused = false;
        double duration = 0;
        double playedBeforeResume = 0;
        double resumedAt = 0;
    };

    static int store(std::vector<double>& durations, double duration);
    void start(Playback& playback, double duration, bool loop);
    void pause(Playback& playback);
    void resume(Playback& playback);
    bool hasEnded(const Playback& playback) const;

    Clock _clock;
    std::vector<double> _soundDurations;  // by handle; negative once unloaded
    std::vector<double> _musicDurations;
    std::array<Playback, kVoiceCount> _voices{};
    VoiceSet _stopped;
    Playback _music;
};

}  // namespace engine
