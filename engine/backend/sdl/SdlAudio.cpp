/*
 * Plays music and short effects through SDL_mixer, with one worker thread to open the device and
 * preload effect files. Commands are closures over the Mixer state: they join the queue while the
 * worker is busy or work waits, and otherwise run on the calling thread. m_lock guards the queue
 * and flags, m_mixerLock the Mixer itself, and a command runs under the second without the first
 * so that callers can queue more meanwhile. close() must end the worker before it tears the mixer
 * state down.
 */
#include "engine/backend/sdl/SdlAudio.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "engine/backend/sdl/MixerLibrary.h"
#include "engine/backend/sdl/WavSamples.h"
#include "engine/core/Log.h"

namespace tw {

namespace {

// The file's bytes, read in one read; empty when it cannot be read.
std::vector<char> readWhole(const std::string& path) {
    std::vector<char> bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return bytes;
    struct stat info {};
    if (fstat(fd, &info) == 0 && info.st_size > 0) {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t got = 0;
        // read() may return fewer bytes than asked, so the loop goes on until the size from fstat
        // is reached; an error or early end keeps the bytes got so far.
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
    }
    ::close(fd);
    return bytes;
}

// Maps 0..1 onto SDL_mixer's 0..128, rounded to the nearest step: 0.3 * 128 = 38.4 gives 38.
int mixerVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

}  // namespace

// What the mixer holds. `lib` is set once the audio device is open; until then, and when it
// could not be opened, every command does nothing.
struct SdlAudio::Mixer {
    // A loaded effect; `samples` holds the file's bytes when the chunk plays from them.
    struct Effect {
        Mix_Chunk* chunk = nullptr;
        std::vector<char> samples;
    };

    const MixerLibrary* lib = nullptr;
    // What the device really runs at, which may differ from the format asked for in open();
    // playsAsIs() compares files with these three.
    int deviceRate = 0;
    Uint16 deviceFormat = 0;
    int deviceChannels = 0;
    Mix_Music* music = nullptr;
    std::map<std::string, Effect> chunks;
    int effectsVolume = MIX_MAX_VOLUME;
    std::set<std::string> reported;

    void reportOnce(const std::string& what, const std::string& name) {
        if (reported.insert(what + name).second) log("%s: %s", what.c_str(), name.c_str());
    }

    void open() {
        std::string error;
        const MixerLibrary* library = MixerLibrary::shared(error);
        if (!library) {
            log("no sound: %s", error.c_str());
            return;
        }
        library->init(MIX_INIT_MP3 | MIX_INIT_OGG);
        // The format every effect and the music are written in (16-bit mono at 22,050 Hz):
        // loading them then copies the samples instead of converting each file.
        if (library->openAudio(22050, AUDIO_S16SYS, 1, 512) != 0) {
            log("no sound: %s", SDL_GetError());
            library->quit();
            return;
        }
        library->allocateChannels(16);
        library->querySpec(&deviceRate, &deviceFormat, &deviceChannels);
        // Set last, so that a failed load or device leaves lib null and the commands idle.
        lib = library;
    }

    void close() {
        if (!lib) return;
        // Channels stop first, because a playing chunk may read from the samples that
        // chunks.clear() frees.
        lib->haltChannel(-1);
        if (music) lib->freeMusic(music);
        for (auto& [path, effect] : chunks) lib->freeChunk(effect.chunk);
        lib->closeAudio();
        lib->quit();
        music = nullptr;
        chunks.clear();
        lib = nullptr;
    }

    // True when the samples can go to the device as they are.
    bool playsAsIs(const WavSamples& wav) const {
        return wav.formatTag == WavSamples::kPcm && wav.bitsPerSample == 16 &&
               deviceFormat == AUDIO_S16LSB && wav.channels == deviceChannels &&
               wav.sampleRate == deviceRate && wav.size > 0;
    }

    void loadEffect(const std::string& path) {
        if (!lib || chunks.count(path)) return;
        Effect effect;
        std::vector<char> bytes = readWhole(path);
        if (std::optional<WavSamples> wav = WavSamples::find(bytes); wav && playsAsIs(*wav)) {
            auto* start = reinterpret_cast<Uint8*>(bytes.data() + wav->offset);
            // The chunk points into bytes instead of copying them. Moving the vector hands over
            // the same heap buffer, so the pointer stays valid for as long as the Effect keeps its
            // samples.
            effect.chunk = lib->quickLoadRaw(start, static_cast<Uint32>(wav->size));
            effect.samples = std::move(bytes);
        } else if (!bytes.empty()) {
            // Another format: SDL_mixer decodes and converts it into a chunk of its own.
            SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
            // The 1 makes SDL_mixer close source itself, on failure too.
            effect.chunk = source ? lib->loadWavRw(source, 1) : nullptr;
        }
        if (!effect.chunk) {
            reportOnce("effect not playable", path);
            return;
        }
        chunks[path] = std::move(effect);
    }

    void unloadEffect(const std::string& path) {
        auto it = chunks.find(path);
        if (!lib || it == chunks.end()) return;
        // A chunk must not be freed while a channel plays it.
        for (int channel = 0; channel < lib->allocateChannels(-1); ++channel) {
            if (lib->getChunk(channel) == it->second.chunk && lib->playing(channel)) {
                lib->haltChannel(channel);
            }
        }
        lib->freeChunk(it->second.chunk);
        chunks.erase(it);
    }

    unsigned playEffect(const std::string& path, bool loop) {
        if (!lib) return 0;
        loadEffect(path);
        auto it = chunks.find(path);
        if (it == chunks.end()) return 0;
        lib->volumeChunk(it->second.chunk, effectsVolume);
        // Channel -1 takes the first free one, and the answer is -1 when all 16 are busy. Channel
        // 0 becomes id 1, which leaves 0 to mean failure. The last argument counts repeats here (0
        // plays once), while the one in playMusic() counts plays (1 plays once).
        const int channel = lib->playChannel(-1, it->second.chunk, loop ? -1 : 0);
        return channel < 0 ? 0 : static_cast<unsigned>(channel + 1);
    }

    void playMusic(const std::string& path, bool loop) {
        if (!lib) return;
        // The old music goes before the new file is tried, so a file that fails to load leaves
        // silence and a null music.
        lib->haltMusic();
        if (music) lib->freeMusic(music);
        music = lib->loadMusic(path.c_str());
        if (!music) {
            reportOnce("music not playable", path);
            return;
        }
        lib->playMusic(music, loop ? -1 : 1);
    }
};

SdlAudio::SdlAudio() : m_mixer(std::make_unique<Mixer>()) {}

SdlAudio::~SdlAudio() { close(); }

void SdlAudio::open() {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_running) return;
    m_running = true;
    m_stopping = false;
    // Queued before the thread exists, so a command submitted after open() finds work ahead of it
    // and waits its turn until the mixer is open.
    m_queue.push_back({[](Mixer& mixer) { mixer.open(); }, false});
    m_thread = std::thread([this] { run(); });
}

void SdlAudio::close() {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_running) return;
        m_stopping = true;
        m_queue.clear();
        m_pendingLoads = 0;
    }
    m_wake.notify_all();
    // Joined without holding m_lock, which run() needs to finish its current command.
    m_thread.join();
    // The one place that holds both locks; elsewhere one is released before the other is taken.
    // Code that took m_lock first and then m_mixerLock could deadlock with this.
    std::lock_guard<std::mutex> mixer(m_mixerLock);
    m_mixer->close();
    std::lock_guard<std::mutex> lock(m_lock);
    m_running = false;
    m_idle.notify_all();
}

void SdlAudio::run() {
    while (true) {
        Work work;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping) break;
            work = std::move(m_queue.front());
            m_queue.pop_front();
            // Set under the same lock as the pop, so no caller sees an empty queue and an idle
            // thread before the command has run.
            m_busy = true;
        }
        {
            std::lock_guard<std::mutex> mixer(m_mixerLock);
            work.command(*m_mixer);
        }
        std::lock_guard<std::mutex> lock(m_lock);
        m_busy = false;
        // close() may have zeroed the count while this load was running, so it must not drop below
        // zero.
        if (work.load && m_pendingLoads > 0) --m_pendingLoads;
        if (m_queue.empty()) m_idle.notify_all();
    }
    // SDL keeps an error text per thread; it frees it itself only for threads it made.
    SDL_TLSCleanup();
}

void SdlAudio::submit(Command command) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_running && (m_busy || !m_queue.empty())) {
            m_queue.push_back({std::move(command), false});
            m_wake.notify_one();
            return;
        }
    }
    std::lock_guard<std::mutex> mixer(m_mixerLock);
    command(*m_mixer);
}

void SdlAudio::waitUntilIdle() {
    std::unique_lock<std::mutex> lock(m_lock);
    m_idle.wait(lock, [this] { return !m_running || (!m_busy && m_queue.empty()); });
}

void SdlAudio::playMusic(const std::string& path, bool loop) {
    submit([path, loop](Mixer& mixer) { mixer.playMusic(path, loop); });
}

void SdlAudio::pauseMusic() {
    submit([](Mixer& mixer) {
        if (mixer.lib) mixer.lib->pauseMusic();
    });
}

void SdlAudio::resumeMusic() {
    submit([](Mixer& mixer) {
        if (mixer.lib) mixer.lib->resumeMusic();
    });
}

void SdlAudio::stopMusic() {
    submit([](Mixer& mixer) {
        if (mixer.lib) mixer.lib->haltMusic();
    });
}

bool SdlAudio::isMusicPlaying() {
    waitUntilIdle();
    std::lock_guard<std::mutex> lock(m_mixerLock);
    const MixerLibrary* lib = m_mixer->lib;
    // SDL_mixer counts paused music as playing.
    return lib && lib->playingMusic() && !lib->pausedMusic();
}

void SdlAudio::setMusicVolume(float volume) {
    submit([volume](Mixer& mixer) {
        if (mixer.lib) mixer.lib->volumeMusic(mixerVolume(volume));
    });
}

void SdlAudio::preloadEffect(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_running) return;
    m_queue.push_back({[path](Mixer& mixer) { mixer.loadEffect(path); }, true});
    ++m_pendingLoads;
    m_wake.notify_one();
}

void SdlAudio::unloadEffect(const std::string& path) {
    submit([path](Mixer& mixer) { mixer.unloadEffect(path); });
}

unsigned SdlAudio::playEffect(const std::string& path, bool loop) {
    // The wait covers queued preloads too, so a preloaded effect is ready by now; one that was
    // never loaded is read on this thread.
    waitUntilIdle();
    std::lock_guard<std::mutex> lock(m_mixerLock);
    return m_mixer->playEffect(path, loop);
}

void SdlAudio::stopEffect(unsigned id) {
    // Id 0 would become channel -1, which halts every channel.
    if (id == 0) return;
    submit([id](Mixer& mixer) {
        if (mixer.lib) mixer.lib->haltChannel(static_cast<int>(id - 1));
    });
}

void SdlAudio::setEffectsVolume(float volume) {
    submit([volume](Mixer& mixer) {
        // Stored without a look at lib, so a level set before open() is kept.
        mixer.effectsVolume = mixerVolume(volume);
        if (mixer.lib) mixer.lib->volume(-1, mixer.effectsVolume);
    });
}

std::size_t SdlAudio::pendingLoads() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_pendingLoads;
}

}  // namespace tw
