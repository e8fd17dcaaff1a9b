// The game's own media libraries accept every file: SDL_image loads each picture and
// SDL_mixer each effect and the music (with the dummy audio driver, no device needed).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "ResourceCatalog.h"

namespace tw::resources {
namespace {

// Opens SDL audio once for the whole suite and keeps the result in a shared flag, which SetUp
// checks so that no test runs without it. The tests then load each file named by the resource
// catalog and free it again.
class MediaLoad : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        // SDL picks its audio driver during SDL_Init, so the variable has to be set before that
        // call.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The chain stops at the first failure. Mix_Init returns a bit mask of decoders, hence the
        // test for the MP3 bit.
        s_ready = SDL_Init(SDL_INIT_AUDIO) == 0 && (Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) &&
                  Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) == 0;
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }
    void SetUp() override { ASSERT_TRUE(s_ready) << Mix_GetError(); }

    static std::string path(const std::string& name) {
        return std::string(TW_RESOURCE_DIR) + "/" + name;
    }

    static inline bool s_ready = false;
};

TEST_F(MediaLoad, EveryPictureLoadsWithItsSize) {
    for (const ExpectedResource& r : expectedResources()) {
        if (r.kind != ResourceKind::Png) continue;
        SDL_Surface* surface = IMG_Load(path(r.name).c_str());
        ASSERT_NE(surface, nullptr) << r.name << ": " << IMG_GetError();
        EXPECT_GT(surface->w, 0) << r.name;
        EXPECT_GT(surface->h, 0) << r.name;
        SDL_FreeSurface(surface);
    }
}

TEST_F(MediaLoad, EveryEffectAndTheMusicLoad) {
    for (const std::string& name : preloadedEffects()) {
        Mix_Chunk* chunk = Mix_LoadWAV(path(name).c_str());
        ASSERT_NE(chunk, nullptr) << name << ": " << Mix_GetError();
        // alen is the length of the decoded sound, so a file that opens but holds no samples fails
        // here.
        EXPECT_GT(chunk->alen, 0u) << name;
        Mix_FreeChunk(chunk);
    }
    Mix_Music* music = Mix_LoadMUS(path("backmusic.mp3").c_str());
    ASSERT_NE(music, nullptr) << Mix_GetError();
    Mix_FreeMusic(music);
}

}  // namespace
}  // namespace tw::resources
