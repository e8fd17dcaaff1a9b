/*
 * Opens SDL_mixer at run time and fills a table with its functions, all or none. shared() runs
 * load() once; load() opens the file, lets resolveAll() look up each symbol, and keeps either the
 * finished table or the error text for every later caller.
 */
#include "engine/backend/sdl/MixerLibrary.h"

#include <optional>

#include "engine/app/SharedLibrary.h"

namespace tw {

namespace {

struct Loaded {
    std::optional<MixerLibrary> library;
    std::string error;
};

// The chain stops at the first symbol that cannot be resolved and may leave `m` half filled, so
// load() discards it then. A function added to MixerLibrary needs its line here, or its pointer
// stays null.
bool resolveAll(const SharedLibrary& file, MixerLibrary& m, std::string& error) {
    return file.resolve("Mix_Init", m.init, error) && file.resolve("Mix_Quit", m.quit, error) &&
           file.resolve("Mix_OpenAudio", m.openAudio, error) &&
           file.resolve("Mix_CloseAudio", m.closeAudio, error) &&
           file.resolve("Mix_AllocateChannels", m.allocateChannels, error) &&
           file.resolve("Mix_LoadMUS", m.loadMusic, error) &&
           file.resolve("Mix_FreeMusic", m.freeMusic, error) &&
           file.resolve("Mix_PlayMusic", m.playMusic, error) &&
           file.resolve("Mix_HaltMusic", m.haltMusic, error) &&
           file.resolve("Mix_PauseMusic", m.pauseMusic, error) &&
           file.resolve("Mix_ResumeMusic", m.resumeMusic, error) &&
           file.resolve("Mix_PlayingMusic", m.playingMusic, error) &&
           file.resolve("Mix_PausedMusic", m.pausedMusic, error) &&
           file.resolve("Mix_VolumeMusic", m.volumeMusic, error) &&
           file.resolve("Mix_QuerySpec", m.querySpec, error) &&
           file.resolve("Mix_LoadWAV_RW", m.loadWavRw, error) &&
           file.resolve("Mix_QuickLoad_RAW", m.quickLoadRaw, error) &&
           file.resolve("Mix_FreeChunk", m.freeChunk, error) &&
           file.resolve("Mix_VolumeChunk", m.volumeChunk, error) &&
           file.resolve("Mix_PlayChannel", m.playChannel, error) &&
           file.resolve("Mix_HaltChannel", m.haltChannel, error) &&
           file.resolve("Mix_Playing", m.playing, error) &&
           file.resolve("Mix_GetChunk", m.getChunk, error) &&
           file.resolve("Mix_Volume", m.volume, error);
}

Loaded load() {
    Loaded loaded;
    std::optional<SharedLibrary> file =
        SharedLibrary::open(MixerLibrary::kFileName, "libsdl2-mixer-2.0-0", loaded.error);
    if (!file) return loaded;
    MixerLibrary library;
    if (!resolveAll(*file, library, loaded.error)) {
        // Only a failed load closes the file: the pointers of a finished table are good only while
        // the library stays loaded.
        file->close();
        return loaded;
    }
    loaded.library = library;
    return loaded;
}

}  // namespace

const MixerLibrary* MixerLibrary::shared(std::string& error) {
    // C++ runs this initialization once even when several threads arrive together; the others wait
    // for it. A failure is kept as well, so later calls do not try again.
    static const Loaded loaded = load();
    if (!loaded.library) error = loaded.error;
    return loaded.library ? &*loaded.library : nullptr;
}

}  // namespace tw
