#pragma once

#include <cstddef>
#include <string>

namespace tw {

// Background music and sound effects by file name from the resource folder, played through
// the Director's backend (the headless backend records each call). Volumes are 0..1; values
// outside are clamped. A file that cannot be played is logged once and stays silent.
class SimpleAudioEngine {
  public:
    static SimpleAudioEngine* getInstance();
    static SimpleAudioEngine* sharedEngine() { return getInstance(); }

    void playBackgroundMusic(const std::string& file, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    float getBackgroundMusicVolume() const { return m_musicVolume; }
    void setBackgroundMusicVolume(float volume);

    // The backend may load in the background: pendingEffectLoads() is 0 once all are in.
    void preloadEffect(const std::string& file);
    std::size_t pendingEffectLoads() const;
    void unloadEffect(const std::string& file);
    // An id for stopEffect(); 0 when nothing plays.
    unsigned playEffect(const std::string& file, bool loop = false);
    void stopEffect(unsigned soundId);
    float getEffectsVolume() const { return m_effectsVolume; }
    void setEffectsVolume(float volume);

    // Back to the start state (volumes 1), for tests.
    void reset();

  private:
    float m_musicVolume = 1;
    float m_effectsVolume = 1;
};

}  // namespace tw
