/*
 * Plays short effects on a fixed set of voices and one music track, through the SDL_mixer device
 * or a silent backend. Files are decoded into handles cached by name; a play claims a free voice
 * and returns an id that later calls look up. Voices also end on their own, so the effect calls
 * collect the ended ones before they act on _voices. A stopped voice stays Releasing until the
 * backend reports its end. The trace hook, silent setting and id counter belong to the process and
 * outlive end(); voices, caches and volumes go with the player.
 */
#include "engine/platform/AudioEngine.h"

#include "engine/base/Log.h"
#include "engine/base/NumberText.h"
#include "engine/core/FileUtils.h"
#ifndef ENGINE_NO_AUDIO_DEVICE
#include "engine/platform/internal/SdlMixerAudioBackend.h"
#endif
#include "engine/platform/internal/SilentAudioBackend.h"

namespace engine {

namespace {

AudioEngine::TraceHook gTraceHook;

void appendValue(std::string& line, float value) {
    line += shortestText(value);
}
// Text must reach trace() as std::string: a plain char pointer would convert to bool and pick this
// overload.
void appendValue(std::string& line, bool value) {
    line += value ? "true" : "false";
}
void appendValue(std::string& line, unsigned int value) {
    line += std::to_string(value);
}
void appendValue(std::string& line, const std::string& value) {
    line += '"';
    line += value;
    line += '"';
}

template <typename... Args>
void trace(const char* name, const Args&... args) {
    // Checked before any text is built, so a call without a hook costs no formatting. With one,
    // stopEffect(7) gives "sound: stopEffect(7)" and a call without arguments gives empty
    // parentheses.
    if (!gTraceHook)
        return;
    std::string line = "sound: ";
    line += name;
    line += '(';
    bool first = true;
    ((line += first ? "" : ", ", appendValue(line, args), first = false), ...);
    (void)first;
    line += ')';
    gTraceHook(line);
}

}  // namespace

void AudioEngine::setTraceHook(TraceHook hook) {
    gTraceHook = std::move(hook);
}

void AudioEngine::traceNote(std::string_view call) {
    if (gTraceHook)
        gTraceHook("sound: " + std::string(call));
}

namespace {

std::unique_ptr<AudioEngine>& instanceSlot() {
    // A function-local static is built on first use, so the slot is ready even for a caller that
    // runs during static initialization.
    static std::unique_ptr<AudioEngine> instance;
    return instance;
}

bool gSilent = false;
// Process-wide, so that an id kept across end() and a new player never names a later play.
unsigned int gLastEffectId = 0;

unsigned int nextEffectId() {
    // Id 0 means "no play" to callers and marks a free voice, so the counter steps over it when it
    // wraps: after the largest value comes 1.
    if (++gLastEffectId == 0)
        ++gLastEffectId;
    return gLastEffectId;
}

// NaN goes to the low end.
float clampUnit(float value) {
    return value > 0 ? (value < 1 ? value : 1) : 0;
}
// Written so that NaN, which fails both outer comparisons, lands on 0, the centre; -3 gives -1 and
// 3 gives 1.
float clampPan(float value) {
    return value > -1 ? (value < 1 ? value : 1) : (value <= -1 ? -1 : 0);
}

bool readSoundFile(const std::string& file, std::string& bytes) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        ENGINE_LOG_ERROR("audio: %s: file not found", file.c_str());
        return false;
    }
    if (!FileUtils::getInstance()->getContents(path, bytes)) {
        ENGINE_LOG_ERROR("audio: %s: cannot read %s", file.c_str(), path.c_str());
        return false;
    }
    return true;
}

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    // init() fills the slot even when the device fails to open, so the result is never null and
    // its return value can be ignored here.
    if (!instanceSlot())
        init(gSilent ? Backend::Silent : Backend::SdlMixer);
    return instanceSlot().get();
}

bool AudioEngine::init(Backend backend) {
    // The old player goes first, so that its device is closed before another one is opened.
    end();
    if (backend == Backend::SdlMixer) {
        std::string error;
#ifdef ENGINE_NO_AUDIO_DEVICE
        error = "built without a sound device";
#else
        std::unique_ptr<SdlMixerAudioBackend> device = SdlMixerAudioBackend::open(error);
        if (device) {
            instanceSlot().reset(new AudioEngine(std::move(device)));
            return true;
        }
#endif
        ENGINE_LOG_ERROR("audio: cannot open the audio device (%s); using the silent player", error.c_str());
    }
    instanceSlot().reset(new AudioEngine(std::make_unique<SilentAudioBackend>()));
    // Reached for a request for Silent, which succeeded, and for a device that did not open, which
    // reports false although a silent player now runs.
    return backend == Backend::Silent;
}

void AudioEngine::initWithBackend(std::unique_ptr<AudioBackend> backend) {
    end();
    instanceSlot().reset(new AudioEngine(std::move(backend)));
}

void AudioEngine::end() {
    instanceSlot().reset();
}

void AudioEngine::setSilent(bool silent) {
    gSilent = silent;
    // Compares with what is really open, not with the old setting: setSilent(false) also closes a
    // silent player that stood in for a failed device, so the next getInstance() tries the device
    // again.
    if (instanceSlot() && instanceSlot()->_backend->isSilent() != silent)
        end();
}

bool AudioEngine::isSilent() {
    return gSilent;
}

AudioEngine::AudioEngine(std::unique_ptr<AudioBackend> backend) : _backend(std::move(backend)) {}

AudioEngine::~AudioEngine() = default;

// The one place where a voice becomes Free again: the reset also clears its id and its sound.
// Callers run it first, so that they don't act on a play that has already ended.
void AudioEngine::releaseEndedVoices() {
    AudioBackend::VoiceSet ended = _backend->takeEndedVoices();
    if (ended.none())
        return;
    for (int voice = 0; voice < AudioBackend::kVoiceCount; ++voice) {
        if (ended.test(static_cast<size_t>(voice)))
            _voices[voice] = Voice{};
    }
}

AudioEngine::Voice* AudioEngine::findVoice(unsigned int id) {
    if (id == 0)
        return nullptr;
    releaseEndedVoices();
    for (Voice& voice : _voices) {
        // A Releasing voice still holds its id, so the slot is checked too; a stopped play is thus
        // no longer found.
        if (voice.id == id && (voice.slot == Slot::Playing || voice.slot == Slot::Paused))
            return &voice;
    }
    return nullptr;
}

// The voice is not free yet: playEffect() must not take it before the backend has reported its
// end. Clearing the sound keeps unloadEffect() from stopping the same voice a second time.
void AudioEngine::stopVoice(int voice) {
    _backend->stopVoice(voice);
    _voices[voice].slot = Slot::Releasing;
    _voices[voice].sound = -1;
}

// Returns the cached handle or loads the file, -1 on failure. A failure is not cached, so the next
// call reads the file again. The key is the name as given: two names for one file are loaded
// twice.
int AudioEngine::soundFor(const std::string& file) {
    auto found = _sounds.find(file);
    if (found != _sounds.end())
        return found->second;
    std::string bytes, error;
    if (!readSoundFile(file, bytes))
        return -1;
    int sound = _backend->loadSound(bytes, error);
    if (sound < 0) {
        ENGINE_LOG_ERROR("audio: %s: cannot decode (%s)", file.c_str(), error.c_str());
        return -1;
    }
    _sounds.emplace(file, sound);
    return sound;
}

int AudioEngine::musicFor(const std::string& file) {
    auto found = _musics.find(file);
    if (found != _musics.end())
        return found->second;
    std::string bytes, error;
    if (!readSoundFile(file, bytes))
        return -1;
    int music = _backend->loadMusic(std::move(bytes), error);
    if (music < 0) {
        ENGINE_LOG_ERROR("audio: %s: cannot decode (%s)", file.c_str(), error.c_str());
        return -1;
    }
    _musics.emplace(file, music);
    return music;
}

unsigned int AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    trace("playEffect", file, loop, pitch, pan, gain);
    static bool pitchNoted = false;
    if (pitch != 1.0f && !pitchNoted) {
        pitchNoted = true;
        ENGINE_LOG_WARNING("audio: pitch is not supported; effects play at their own pitch");
    }
    // Decoding comes before the search for a voice, so a file that fails takes neither a voice nor
    // an id.
    int sound = soundFor(file);
    if (sound < 0)
        return 0;
    releaseEndedVoices();
    int voice = 0;
    while (voice < AudioBackend::kVoiceCount && _voices[voice].slot != Slot::Free)
        ++voice;
    if (voice == AudioBackend::kVoiceCount) {
        ENGINE_LOG_ERROR("audio: %s: all %d voices are busy", file.c_str(), AudioBackend::kVoiceCount);
        return 0;
    }
    gain = clampUnit(gain);
    std::string error;
    // The voice is marked only after the backend has started it; on failure it stays Free and
    // playEffect() returns 0.
    if (!_backend->startVoice(voice, sound, loop, clampPan(pan), gain * _effectsVolume, error)) {
        ENGINE_LOG_ERROR("audio: %s: cannot play (%s)", file.c_str(), error.c_str());
        return 0;
    }
    Voice& started = _voices[voice];
    started.slot = Slot::Playing;
    started.id = nextEffectId();
    started.sound = sound;
    // The gain is kept without the effects volume, so that setEffectsVolume() can work out the
    // product anew: gain 0.5 at volume 0.5 sounds at 0.25, and at 0.5 once the volume is back to
    // 1.
    started.gain = gain;
    return started.id;
}

void AudioEngine::pauseEffect(unsigned int id) {
    trace("pauseEffect", id);
    Voice* voice = findVoice(id);
    if (!voice || voice->slot != Slot::Playing)
        return;
    // findVoice() points into _voices, so the difference is the backend's voice number.
    _backend->pauseVoice(static_cast<int>(voice - _voices));
    voice->slot = Slot::Paused;
}

void AudioEngine::resumeEffect(unsigned int id) {
    trace("resumeEffect", id);
    Voice* voice = findVoice(id);
    if (!voice || voice->slot != Slot::Paused)
        return;
    _backend->resumeVoice(static_cast<int>(voice - _voices));
    voice->slot = Slot::Playing;
}

void AudioEngine::stopEffect(unsigned int id) {
    trace("stopEffect", id);
    if (Voice* voice = findVoice(id))
        stopVoice(static_cast<int>(voice - _voices));
}

void AudioEngine::pauseAllEffects() {
    trace("pauseAllEffects");
    releaseEndedVoices();
    for (int voice = 0; voice < AudioBackend::kVoiceCount; ++voice) {
        if (_voices[voice].slot != Slot::Playing)
            continue;
        _backend->pauseVoice(voice);
        _voices[voice].slot = Slot::Paused;
    }
}

// Resumes every paused voice, including those paused one by one through pauseEffect().
void AudioEngine::resumeAllEffects() {
    trace("resumeAllEffects");
    releaseEndedVoices();
    for (int voice = 0; voice < AudioBackend::kVoiceCount; ++voice) {
        if (_voices[voice].slot != Slot::Paused)
            continue;
        _backend->resumeVoice(voice);
        _voices[voice].slot = Slot::Playing;
    }
}

void AudioEngine::stopAllEffects() {
    trace("stopAllEffects");
    releaseEndedVoices();
    for (int voice = 0; voice < AudioBackend::kVoiceCount; ++voice) {
        if (_voices[voice].slot == Slot::Playing || _voices[voice].slot == Slot::Paused)
            stopVoice(voice);
    }
}

AudioEngine::State AudioEngine::getEffectState(unsigned int id) {
    const Voice* voice = findVoice(id);
    if (!voice)
        return State::Stopped;
    return voice->slot == Slot::Paused ? State::Paused : State::Playing;
}

void AudioEngine::preloadEffect(const std::string& file) {
    if (!_preloadingWhenIdle) {
        soundFor(file);
        return;
    }
    // The same file can be queued twice before it is decoded; preloadWaitingEffect() skips the
    // second entry.
    if (_sounds.find(file) == _sounds.end())
        _waitingEffects.push_back(file);
}

// Decodes at most one file a call, to keep a frame short. With a, a, b queued, the first call
// decodes a, the second drops the other a and decodes b, and the third returns false. A file that
// fails to decode still counts as the call's work and returns true.
bool AudioEngine::preloadWaitingEffect() {
    while (!_waitingEffects.empty()) {
        const std::string file = std::move(_waitingEffects.front());
        _waitingEffects.pop_front();
        if (_sounds.find(file) != _sounds.end())
            continue;
        soundFor(file);
        return true;
    }
    return false;
}

void AudioEngine::unloadEffect(const std::string& file) {
    auto found = _sounds.find(file);
    if (found == _sounds.end())
        return;
    releaseEndedVoices();
    for (int voice = 0; voice < AudioBackend::kVoiceCount; ++voice) {
        // The plays are stopped before their data is freed. Free and Releasing voices hold -1 and
        // never match a loaded handle.
        if (_voices[voice].sound == found->second)
            stopVoice(voice);
    }
    _backend->unloadSound(found->second);
    _sounds.erase(found);
}

void AudioEngine::setEffectsVolume(float volume) {
    trace("setEffectsVolume", volume);
    _effectsVolume = clampUnit(volume);
    releaseEndedVoices();
    for (int voice = 0; voice < AudioBackend::kVoiceCount; ++voice) {
        if (_voices[voice].slot == Slot::Playing || _voices[voice].slot == Slot::Paused) {
            _backend->setVoiceVolume(voice, _voices[voice].gain * _effectsVolume);
        }
    }
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    if (!_lateMusic.count(file))
        musicFor(file);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    trace("playBackgroundMusic", file, loop);
    if (_lateMusic.count(file)) {
        // The earlier music stops at once, although the new one can't start yet. While
        // _waitingMusic is set, _musicState is therefore Stopped, and a pause or resume changes
        // just _waitingPaused.
        haltMusic();
        _waitingMusic = file;
        _waitingLoop = loop;
        _waitingPaused = false;
        return;
    }
    // Forgets an earlier wait; otherwise that file's arrival would replace the music started here.
    _waitingMusic.clear();
    startMusic(file, loop);
}

void AudioEngine::startMusic(const std::string& file, bool loop) {
    int music = musicFor(file);
    // Leaves before the backend is touched, so the music that plays goes on. A failure in
    // playMusic() below leaves the state Stopped instead.
    if (music < 0)
        return;
    std::string error;
    _backend->setMusicVolume(_musicVolume);
    if (!_backend->playMusic(music, loop, error)) {
        ENGINE_LOG_ERROR("audio: %s: cannot play (%s)", file.c_str(), error.c_str());
        _musicState = State::Stopped;
        return;
    }
    _musicState = State::Playing;
}

void AudioEngine::pauseBackgroundMusic() {
    trace("pauseBackgroundMusic");
    if (!_waitingMusic.empty())
        _waitingPaused = true;
    pauseMusic();
}

void AudioEngine::pauseMusic() {
    if (getBackgroundMusicState() != State::Playing)
        return;
    _backend->pauseMusic();
    _musicState = State::Paused;
}

void AudioEngine::resumeBackgroundMusic() {
    trace("resumeBackgroundMusic");
    if (!_waitingMusic.empty())
        _waitingPaused = false;
    if (getBackgroundMusicState() != State::Paused)
        return;
    _backend->resumeMusic();
    _musicState = State::Playing;
}

void AudioEngine::stopBackgroundMusic() {
    trace("stopBackgroundMusic");
    _waitingMusic.clear();
    haltMusic();
}

void AudioEngine::haltMusic() {
    if (_musicState == State::Stopped)
        return;
    _backend->stopMusic();
    _musicState = State::Stopped;
}

// Music that ran to its end is noticed here, when somebody asks, so pause and resume go through
// this call. The backend has to count paused music as active, or a pause would read as Stopped.
AudioEngine::State AudioEngine::getBackgroundMusicState() {
    if (_musicState != State::Stopped && !_backend->isMusicActive())
        _musicState = State::Stopped;
    return _musicState;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    trace("setBackgroundMusicVolume", volume);
    _musicVolume = clampUnit(volume);
    _backend->setMusicVolume(_musicVolume);
}

// Music that is already decoded needs no file any more and so is never treated as late.
void AudioEngine::expectLateMusic(const std::string& file) {
    if (!_musics.count(file))
        _lateMusic.insert(file);
}

// The music the game asked for earlier plays now, untraced: the game made its call then.
void AudioEngine::musicArrived(const std::string& file) {
    // The name leaves _lateMusic even when other music is wanted by now, so that later plays of it
    // start directly.
    if (!_lateMusic.erase(file) || _waitingMusic != file)
        return;
    _waitingMusic.clear();
    startMusic(file, _waitingLoop);
    if (_waitingPaused)
        pauseMusic();
}

}  // namespace engine
