#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace tw {

// The SDL backend's music and effects through SDL_mixer, which a thread of its own loads and
// opens while the window opens and the start picture shows. A command given while that thread
// still has work goes behind it, in order; otherwise it runs at once. Effect preloads always
// go to the thread, which reads each file in one read and decodes it there, so a preload never
// holds up a frame; pendingLoads() tells when they are done. Calls that answer (playEffect,
// isMusicPlaying) first wait for the thread's work to end. One lock keeps the two threads
// from calling the mixer at once. Before open() and after close() nothing plays.
class SdlAudio {
  public:
    SdlAudio();
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Starts the sound thread: SDL_mixer loaded and the audio device opened. SDL's audio
    // subsystem must be running.
    void open();
    // Drops the work still queued, ends the thread, frees every sound and closes the device.
    void close();

    void playMusic(const std::string& path, bool loop);
    void pauseMusic();
    void resumeMusic();
    void stopMusic();
    bool isMusicPlaying();
    void setMusicVolume(float volume);
    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);
    // An id for stopEffect(); 0 when the effect cannot be played.
    unsigned playEffect(const std::string& path, bool loop);
    void stopEffect(unsigned id);
    void setEffectsVolume(float volume);
    // Effect preloads asked for and not finished yet.
    std::size_t pendingLoads() const;

  private:
    struct Mixer;
    using Command = std::function<void(Mixer&)>;
    struct Work {
        Command command;
        bool load = false;  // an effect preload, counted in pendingLoads()
    };

    void submit(Command command);
    void waitUntilIdle();
    void run();

    std::unique_ptr<Mixer> m_mixer;  // used under m_mixerLock only
    std::mutex m_mixerLock;
    mutable std::mutex m_lock;  // the queue and the flags below
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Work> m_queue;
    bool m_running = false;  // the thread runs
    bool m_busy = false;     // the thread is in a command
    bool m_stopping = false;
    std::size_t m_pendingLoads = 0;
    std::thread m_thread;
};

}  // namespace tw
