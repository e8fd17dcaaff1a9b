#include "engine/audio/SimpleAudioEngine.h"

#include <algorithm>

#include "engine/app/FileUtils.h"
#include "engine/backend/Backend.h"
#include "engine/scenes/Director.h"

namespace tw {

namespace {
Backend* backend() { return Director::getInstance()->getBackend(); }

std::string pathOf(const std::string& file) {
    return FileUtils::getInstance()->fullPathForFilename(file);
}
}  // namespace

SimpleAudioEngine* SimpleAudioEngine::getInstance() {
    static SimpleAudioEngine engine;
    return &engine;
}

void SimpleAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    if (Backend* b = backend(); b && !file.empty()) b->playMusic(pathOf(file), loop);
}

void SimpleAudioEngine::stopBackgroundMusic(bool /*releaseData*/) {
    if (Backend* b = backend()) b->stopMusic();
}

void SimpleAudioEngine::pauseBackgroundMusic() {
    if (Backend* b = backend()) b->pauseMusic();
}

void SimpleAudioEngine::resumeBackgroundMusic() {
    if (Backend* b = backend()) b->resumeMusic();
}

bool SimpleAudioEngine::isBackgroundMusicPlaying() const {
    Backend* b = backend();
    return b && b->isMusicPlaying();
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) {
    m_musicVolume = std::clamp(volume, 0.0f, 1.0f);
    if (Backend* b = backend()) b->setMusicVolume(m_musicVolume);
}

void SimpleAudioEngine::preloadEffect(const std::string& file) {
    if (Backend* b = backend(); b && !file.empty()) b->preloadEffect(pathOf(file));
}

std::size_t SimpleAudioEngine::pendingEffectLoads() const {
    Backend* b = backend();
    return b ? b->pendingEffectLoads() : 0;
}

void SimpleAudioEngine::unloadEffect(const std::string& file) {
    if (Backend* b = backend(); b && !file.empty()) b->unloadEffect(pathOf(file));
}

unsigned SimpleAudioEngine::playEffect(const std::string& file, bool loop) {
    Backend* b = backend();
    if (!b || file.empty()) return 0;
    return b->playEffect(pathOf(file), loop);
}

void SimpleAudioEngine::stopEffect(unsigned soundId) {
    if (Backend* b = backend(); b && soundId != 0) b->stopEffect(soundId);
}

void SimpleAudioEngine::setEffectsVolume(float volume) {
    m_effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    if (Backend* b = backend()) b->setEffectsVolume(m_effectsVolume);
}

void SimpleAudioEngine::reset() {
    m_musicVolume = 1;
    m_effectsVolume = 1;
}

}  // namespace tw
