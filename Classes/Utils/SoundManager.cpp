#include "Utils/SoundManager.h"

#include <iterator>

namespace {

SoundManager* instance = nullptr;

}  // namespace

SoundManager* SoundManager::getInstance() {
    if (!instance) {
        instance = new SoundManager();
        instance->init();
    }
    return instance;
}

void SoundManager::destroyInstance() {
    delete instance;
    instance = nullptr;
}

SoundManager::~SoundManager() = default;

bool SoundManager::init() {
    return true;
}

unsigned int SoundManager::playSound(const std::string& name, bool loop, float pitch, float pan, float gain) {
    (void)loop;
    (void)pitch;
    (void)pan;
    (void)gain;
    if (_soundOff)
        return 0;
    const unsigned int id = 0;
    _playingEffects.erase(name);
    _playingEffects.emplace(name, id);
    return id;
}

void SoundManager::stopSound(const std::string& name) {
    if (_soundOff)
        return;
    _playingEffects.erase(name);
}

void SoundManager::stopSound(unsigned int id) {
    for (auto it = _playingEffects.begin(); it != _playingEffects.end();)
        it = it->second == id ? _playingEffects.erase(it) : std::next(it);
}

void SoundManager::pauseAllSound() {}

void SoundManager::resumeAllSound() {}

void SoundManager::stopAllSound() {}

void SoundManager::preLoadSound(const std::string&) {}

void SoundManager::setSoundVolume(float) {}

void SoundManager::preLoadBackgroundMusic(const std::string&) {}

void SoundManager::playBackgroundMusic(const std::string&, bool) {}

void SoundManager::pauseBackgroundMusic() {}

void SoundManager::resumeBackgroundMusic() {}

void SoundManager::stopBackgroundMusic() {}

bool SoundManager::isBackgroundMusicPlaying() const {
    return false;
}

void SoundManager::setBackgroundMusicVolume(float) {}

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

void SoundManager::setSoundEnable(bool on) {
    _soundOff = !on;
    saveSoundState();
    if (!on)
        stopAllSound();
}

bool SoundManager::setBackgroundMusicEnable(bool on) {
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
    _vibrateOff = !on;
    saveVibrateState();
}

void SoundManager::saveSoundState() {}

void SoundManager::saveBackgroundMusicState() {}

void SoundManager::saveVibrateState() {}
