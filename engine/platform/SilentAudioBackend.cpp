/*
 * Keeps the timing of sounds and music without playing anything. Loading reads only a file's
 * duration into a table, and the index returned is the handle that later calls use. Playback is
 * arithmetic on the clock: start, pause and resume record times, and no timer or callback runs. An
 * end is therefore noticed only when takeEndedVoices or isMusicActive is called.
 */
#include "engine/platform/internal/SilentAudioBackend.h"

#include <chrono>

#include "engine/platform/internal/SoundFileInfo.h"

namespace engine {

namespace {

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// An empty clock falls back to the steady one, which never jumps backwards. Only differences
// between readings matter, so its origin is free.
SilentAudioBackend::SilentAudioBackend(Clock clock)
    : _clock(clock ? std::move(clock) : Clock(steadySeconds)) {}

// A negative duration marks a free slot, and the first is reused so that other handles keep their
// index: storing 1.0 into {2.0, -1, 3.5} returns 1.
int SilentAudioBackend::store(std::vector<double>& durations, double duration) {
    for (size_t i = 0; i < durations.size(); ++i) {
        if (durations[i] < 0) {
            durations[i] = duration;
            return static_cast<int>(i);
        }
    }
    durations.push_back(duration);
    return static_cast<int>(durations.size() - 1);
}

int SilentAudioBackend::loadSound(const std::string& bytes, std::string& error) {
    double duration = 0;
    if (!SoundFileInfo::readDuration(bytes, duration)) {
        error = "not an MP3, WAVE or Ogg Vorbis file";
        return -1;
    }
    return store(_soundDurations, duration);
}

void SilentAudioBackend::unloadSound(int sound) {
    // A voice already playing copied its duration at the start, so it still ends on time.
    _soundDurations[static_cast<size_t>(sound)] = -1;
}

void SilentAudioBackend::start(Playback& playback, double duration, bool loop) {
    playback = Playback{};
    playback.active = true;
    playback.loop = loop;
    playback.duration = duration;
    playback.resumedAt = _clock();
}

void SilentAudioBackend::pause(Playback& playback) {
    if (!playback.active || playback.paused)
        return;
    // Started at 10, paused at 13 and resumed at 20, a playback has 3 seconds banked; at 22
    // hasEnded counts 3 + 2 = 5.
    playback.playedBeforeResume += _clock() - playback.resumedAt;
    playback.paused = true;
}

void SilentAudioBackend::resume(Playback& playback) {
    if (!playback.active || !playback.paused)
        return;
    playback.resumedAt = _clock();
    playback.paused = false;
}

bool SilentAudioBackend::hasEnded(const Playback& playback) const {
    if (!playback.active || playback.loop)
        return false;
    double played = playback.playedBeforeResume + (playback.paused ? 0 : _clock() - playback.resumedAt);
    return played >= playback.duration;
}

bool SilentAudioBackend::startVoice(int voice, int sound, bool loop, float, float, std::string&) {
    start(_voices[static_cast<size_t>(voice)], _soundDurations[static_cast<size_t>(sound)], loop);
    // A stop not yet collected belongs to the previous sound; left set, it would report the new
    // one as ended.
    _stopped.reset(static_cast<size_t>(voice));
    return true;
}

void SilentAudioBackend::pauseVoice(int voice) {
    pause(_voices[static_cast<size_t>(voice)]);
}

void SilentAudioBackend::resumeVoice(int voice) {
    resume(_voices[static_cast<size_t>(voice)]);
}

void SilentAudioBackend::stopVoice(int voice) {
    Playback& playback = _voices[static_cast<size_t>(voice)];
    if (!playback.active)
        return;
    playback.active = false;
    _stopped.set(static_cast<size_t>(voice));
}

AudioBackend::VoiceSet SilentAudioBackend::takeEndedVoices() {
    VoiceSet ended = _stopped;
    _stopped.reset();
    for (size_t voice = 0; voice < _voices.size(); ++voice) {
        if (hasEnded(_voices[voice])) {
            // Deactivating the voice keeps the next call from reporting the same end again.
            _voices[voice].active = false;
            ended.set(voice);
        }
    }
    return ended;
}

int SilentAudioBackend::loadMusic(std::string&& bytes, std::string& error) {
    double duration = 0;
    if (!SoundFileInfo::readDuration(bytes, duration)) {
        error = "not an MP3, WAVE or Ogg Vorbis file";
        return -1;
    }
    return store(_musicDurations, duration);
}

bool SilentAudioBackend::playMusic(int music, bool loop, std::string&) {
    start(_music, _musicDurations[static_cast<size_t>(music)], loop);
    return true;
}

void SilentAudioBackend::pauseMusic() {
    pause(_music);
}

void SilentAudioBackend::resumeMusic() {
    resume(_music);
}

void SilentAudioBackend::stopMusic() {
    _music.active = false;
}

bool SilentAudioBackend::isMusicActive() {
    // Music has no set of ended voices: its natural end is recorded here, when asked.
    if (hasEnded(_music))
        _music.active = false;
    return _music.active;
}

}  // namespace engine
