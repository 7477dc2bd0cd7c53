/*
 * Passes sound requests to the engine's audio player after checking the player's switches, and
 * remembers play ids by effect name so that an effect can later be stopped by name. Starting and
 * resuming are refused while the matching switch is off; pausing, preloading, volume and stopping
 * go through regardless, except stopping by name. Entries move between the map of remembered plays
 * and a small stock of spares, which spares most first plays a map allocation. The switches are
 * read from the settings store when the instance is made and written back by their setters.
 */
#include "Utils/SoundManager.h"

#include <iterator>

#include "engine/platform/AudioEngine.h"
#include "engine/platform/UserDefault.h"

using namespace engine;

namespace {

SoundManager* instance = nullptr;

AudioEngine* audio() {
    return AudioEngine::getInstance();
}

}  // namespace

SoundManager* SoundManager::getInstance() {
    if (!instance) {
        instance = new SoundManager();
        // init() is virtual, so it is called here on the complete object and not from the
        // constructor, where an override would not be reached.
        instance->init();
    }
    return instance;
}

// Pointers handed out by getInstance() dangle after this. With no instance it does nothing.
void SoundManager::destroyInstance() {
    delete instance;
    instance = nullptr;
}

SoundManager::SoundManager() {
    // Room for the full stock up front: forget() pushes only below this size, so the vector does
    // not grow later.
    _spareEntries.reserve(kSpareEntries);
    for (size_t i = 0; i < kSpareEntries; ++i) {
        std::string key;
        key.reserve(kSpareNameLength);
        // A node can only be made by a map, so each entry is inserted and at once extracted, which
        // leaves the map empty again. Moving the key hands its reserved buffer to the node.
        _spareEntries.push_back(_playingEffects.extract(_playingEffects.emplace(std::move(key), 0u)));
    }
}

SoundManager::~SoundManager() = default;

bool SoundManager::init() {
    UserDefault* store = UserDefault::getInstance();
    _soundOff = store->getBoolForKey(kSoundStateKey, false);
    _musicOff = store->getBoolForKey(kMusicStateKey, false);
    _vibrateOff = store->getBoolForKey(kVibrateStateKey, false);
    return true;
}

unsigned int SoundManager::playSound(const std::string& name, bool loop, float pitch, float pan, float gain) {
    if (_soundOff)
        return 0;
    const unsigned int id = audio()->playEffect(name, loop, pitch, pan, gain);
    // A name played before keeps its entry: wall hits sound many times a second and must not allocate.
    const auto it = _playingEffects.find(name);
    if (it != _playingEffects.end()) {
        it->second = id;
    } else if (!_spareEntries.empty()) {
        PlayingEffects::node_type entry = std::move(_spareEntries.back());
        _spareEntries.pop_back();
        // The copy fits the key's reserved buffer for names of up to 32 characters; a longer one
        // allocates.
        entry.key() = name;
        entry.mapped() = id;
        _playingEffects.insert(std::move(entry));
    } else {
        // Reached when the spares are used up: with nothing forgotten, the ninth different name
        // allocates its own entry.
        _playingEffects.emplace(name, id);
    }
    return id;
}

SoundManager::PlayingEffects::iterator SoundManager::forget(PlayingEffects::iterator entry) {
    // Taken first, because the entry leaves the map on the next line. Iterators to the other
    // entries stay valid.
    const auto next = std::next(entry);
    PlayingEffects::node_type node = _playingEffects.extract(entry);
    // When the stock is full the node is freed on return.
    if (_spareEntries.size() < kSpareEntries)
        _spareEntries.push_back(std::move(node));
    return next;
}

void SoundManager::stopSound(const std::string& name) {
    if (_soundOff)
        return;
    // The inner loop forgets every entry of the name, so the next find misses and the loop ends.
    for (auto it = _playingEffects.find(name); it != _playingEffects.end(); it = _playingEffects.find(name)) {
        // Copied out before forget() takes away the entry that the iterator points to.
        const unsigned int id = it->second;
        auto entries = _playingEffects.equal_range(name);
        while (entries.first != entries.second)
            entries.first = forget(entries.first);
        audio()->stopEffect(id);
    }
}

void SoundManager::stopSound(unsigned int id) {
    audio()->stopEffect(id);
    // Ids are the map's values, not its keys, so the whole map is walked. forget() returns the
    // following entry, which lets the walk go on after a removal.
    for (auto it = _playingEffects.begin(); it != _playingEffects.end();)
        it = it->second == id ? forget(it) : std::next(it);
}

void SoundManager::pauseAllSound() {
    audio()->pauseAllEffects();
}

void SoundManager::resumeAllSound() {
    if (!_soundOff)
        audio()->resumeAllEffects();
}

void SoundManager::stopAllSound() {
    audio()->stopAllEffects();
}

void SoundManager::preLoadSound(const std::string& name) {
    audio()->preloadEffect(name);
}

void SoundManager::setSoundVolume(float volume) {
    audio()->setEffectsVolume(volume);
}

void SoundManager::preLoadBackgroundMusic(const std::string& name) {
    audio()->preloadBackgroundMusic(name);
}

void SoundManager::playBackgroundMusic(const std::string& name, bool loop) {
    if (!_musicOff)
        audio()->playBackgroundMusic(name, loop);
}

void SoundManager::pauseBackgroundMusic() {
    audio()->pauseBackgroundMusic();
}

void SoundManager::resumeBackgroundMusic() {
    if (!_musicOff)
        audio()->resumeBackgroundMusic();
}

void SoundManager::stopBackgroundMusic() {
    audio()->stopBackgroundMusic();
}

bool SoundManager::isBackgroundMusicPlaying() const {
    return audio()->isBackgroundMusicPlaying();
}

void SoundManager::setBackgroundMusicVolume(float volume) {
    audio()->setBackgroundMusicVolume(volume);
}

void SoundManager::pauseAll() {
    pauseBackgroundMusic();
    pauseAllSound();
}

void SoundManager::resumeAll() {
    resumeAllSound();
    resumeBackgroundMusic();
}

void SoundManager::stopAll() {
    stopAllSound();
    stopBackgroundMusic();
}

// The switches decide what reaches the player, so they join its trace.
void SoundManager::setSoundEnable(bool on) {
    AudioEngine::traceNote(on ? "setSoundEnable(true)" : "setSoundEnable(false)");
    _soundOff = !on;
    saveSoundState();
    if (!on)
        stopAllSound();
}

bool SoundManager::setBackgroundMusicEnable(bool on) {
    AudioEngine::traceNote(on ? "setBackgroundMusicEnable(true)" : "setBackgroundMusicEnable(false)");
    // Changed before the resume below, because resumeBackgroundMusic() tests this flag and would
    // do nothing while it still said off.
    _musicOff = !on;
    saveBackgroundMusicState();
    if (on) {
        resumeBackgroundMusic();
        return isBackgroundMusicPlaying();
    }
    if (isBackgroundMusicPlaying())
        pauseBackgroundMusic();
    return false;
}

void SoundManager::setVibrateEnable(bool on) {
    AudioEngine::traceNote(on ? "setVibrateEnable(true)" : "setVibrateEnable(false)");
    _vibrateOff = !on;
    saveVibrateState();
}

void SoundManager::saveSoundState() {
    UserDefault::getInstance()->setBoolForKey(kSoundStateKey, _soundOff);
}

void SoundManager::saveBackgroundMusicState() {
    UserDefault::getInstance()->setBoolForKey(kMusicStateKey, _musicOff);
}

void SoundManager::saveVibrateState() {
    UserDefault* store = UserDefault::getInstance();
    store->setBoolForKey(kVibrateStateKey, _vibrateOff);
    store->flush();
}
