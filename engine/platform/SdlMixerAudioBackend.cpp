/*
 * Plays sounds and music through SDL_mixer, using the voice number directly as the mixer channel
 * and vector indices as sound and music handles. Opening starts SDL audio, the decoder and the
 * device in that order, and the destructor takes them down in reverse once playback has stopped.
 * Ends of voices travel through a global array of atomic flags: the mixer's callback sets them and
 * takeEndedVoices collects them. The array and the mixer are process-wide, so two open backends
 * would share them.
 */
#include "engine/platform/internal/SdlMixerAudioBackend.h"

#include <SDL.h>

#include <array>
#include <atomic>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Set by SDL_mixer, from its audio thread or from a halt, when a channel stops; cleared when read.
std::array<std::atomic<bool>, AudioBackend::kVoiceCount> gChannelEnded{};

// May run on the audio thread, so it only sets an atomic flag. Channels outside the voice range
// are ignored.
void onChannelFinished(int channel) {
    if (channel >= 0 && channel < AudioBackend::kVoiceCount)
        gChannelEnded[static_cast<size_t>(channel)] = true;
}

// Maps 0..1 to the mixer's 0..128, rounding to nearest: 0.5 gives 64.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // Without the MP3 decoder other formats still play.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        ENGINE_LOG_ERROR("audio: no MP3 decoder (%s); MP3 files will not play", Mix_GetError());
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
        error = Mix_GetError();
        // Undoes the steps that did succeed, since no object exists yet whose destructor would do
        // it.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kVoiceCount);
    // Flags left by an earlier backend are cleared before the callback is installed, so they are
    // not reported as ends of new voices.
    for (auto& ended : gChannelEnded)
        ended = false;
    Mix_ChannelFinished(onChannelFinished);
    return std::unique_ptr<SdlMixerAudioBackend>(new SdlMixerAudioBackend());
}

// Playback halts before the chunks and tracks it reads are freed, and the device closes after
// that. Slots emptied by unloadSound hold null, which Mix_FreeChunk accepts.
SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_ChannelFinished(nullptr);
    for (Mix_Chunk* chunk : _sounds)
        Mix_FreeChunk(chunk);
    for (const auto& track : _tracks)
        Mix_FreeMusic(track->music);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlMixerAudioBackend::loadSound(const std::string& bytes, std::string& error) {
    // The final 1 makes the mixer close the stream, on failure too. The chunk holds its own
    // samples, so `bytes` need not outlive the call.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!chunk) {
        error = Mix_GetError();
        return -1;
    }
    // An emptied slot is reused first; handles of other sounds never shift.
    for (size_t i = 0; i < _sounds.size(); ++i) {
        if (!_sounds[i]) {
            _sounds[i] = chunk;
            return static_cast<int>(i);
        }
    }
    _sounds.push_back(chunk);
    return static_cast<int>(_sounds.size() - 1);
}

void SdlMixerAudioBackend::unloadSound(int sound) {
    Mix_FreeChunk(_sounds[static_cast<size_t>(sound)]);
    _sounds[static_cast<size_t>(sound)] = nullptr;
}

bool SdlMixerAudioBackend::startVoice(int voice, int sound, bool loop, float pan, float volume,
                                      std::string& error) {
    // Whatever was reported for the voice's previous sound is void now.
    gChannelEnded[static_cast<size_t>(voice)] = false;
    Mix_Volume(voice, mixerVolume(volume));
    // Balance: the far side is attenuated, the centre (255, 255) removes the panning effect.
    auto left = static_cast<Uint8>(std::lround(255 * (pan > 0 ? 1 - pan : 1)));
    auto right = static_cast<Uint8>(std::lround(255 * (pan < 0 ? 1 + pan : 1)));
    Mix_SetPanning(voice, left, right);
    if (Mix_PlayChannel(voice, _sounds[static_cast<size_t>(sound)], loop ? -1 : 0) < 0) {
        error = Mix_GetError();
        return false;
    }
    return true;
}

void SdlMixerAudioBackend::pauseVoice(int voice) {
    Mix_Pause(voice);
}

void SdlMixerAudioBackend::resumeVoice(int voice) {
    Mix_Resume(voice);
}

void SdlMixerAudioBackend::stopVoice(int voice) {
    // Halting a playing channel runs onChannelFinished, so the voice also appears in the next
    // takeEndedVoices unless startVoice clears its flag first.
    Mix_HaltChannel(voice);
}

void SdlMixerAudioBackend::setVoiceVolume(int voice, float volume) {
    Mix_Volume(voice, mixerVolume(volume));
}

AudioBackend::VoiceSet SdlMixerAudioBackend::takeEndedVoices() {
    VoiceSet ended;
    for (size_t voice = 0; voice < gChannelEnded.size(); ++voice) {
        // Reading and clearing are one atomic step, so an end set by the audio thread meanwhile is
        // kept for the next call.
        if (gChannelEnded[voice].exchange(false))
            ended.set(voice);
    }
    return ended;
}

int SdlMixerAudioBackend::loadMusic(std::string&& bytes, std::string& error) {
    auto track = std::make_unique<Track>();
    // The bytes move into the track before their address is taken, because the music streams from
    // them while playing. Each track is a separate heap object, so growth of the vector leaves
    // that address valid.
    track->bytes = std::move(bytes);
    track->music =
        Mix_LoadMUS_RW(SDL_RWFromConstMem(track->bytes.data(), static_cast<int>(track->bytes.size())), 1);
    if (!track->music) {
        error = Mix_GetError();
        return -1;
    }
    _tracks.push_back(std::move(track));
    return static_cast<int>(_tracks.size() - 1);
}

bool SdlMixerAudioBackend::playMusic(int music, bool loop, std::string& error) {
    // Halting first keeps Mix_PlayMusic from waiting on a fade-out.
    Mix_HaltMusic();
    // Here 1 means play once, whereas Mix_PlayChannel counts repeats and takes 0 for that.
    if (Mix_PlayMusic(_tracks[static_cast<size_t>(music)]->music, loop ? -1 : 1) != 0) {
        error = Mix_GetError();
        return false;
    }
    return true;
}

void SdlMixerAudioBackend::pauseMusic() {
    Mix_PauseMusic();
}

void SdlMixerAudioBackend::resumeMusic() {
    Mix_ResumeMusic();
}

void SdlMixerAudioBackend::stopMusic() {
    Mix_HaltMusic();
}

void SdlMixerAudioBackend::setMusicVolume(float volume) {
    Mix_VolumeMusic(mixerVolume(volume));
}

bool SdlMixerAudioBackend::isMusicActive() {
    // Paused music still counts as active.
    return Mix_PlayingMusic() != 0;
}

}  // namespace engine
