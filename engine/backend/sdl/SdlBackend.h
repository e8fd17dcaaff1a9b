#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/backend/Backend.h"
#include "engine/core/Clock.h"

namespace tw {

// The backend on SDL2: a resizable window with an accelerated renderer (or, offscreen, SDL's
// software renderer drawing into a memory surface, which needs no display), libpng for
// pictures (the first ones decoded on a thread of their own while SDL starts), SDL_ttf for text,
// SDL_mixer for music and effects (SdlAudio, on a thread of its own). The design surface is shown
// letterboxed with its aspect kept; the mouse is touch 0. Offscreen there is no sound.
class SdlBackend final : public Backend {
  public:
    enum class Mode { Window, Offscreen };
    // `clock` gives the time (not owned).
    SdlBackend(Mode mode, const Clock& clock);
    ~SdlBackend() override;

    // False when SDL (or its offscreen renderer) cannot start; the reason is logged.
    bool openWindow(int pixelWidth, int pixelHeight, Size designSize,
                    const std::string& title) override;
    void closeWindow() override;
    int windowPixelWidth() const override { return m_pixelWidth; }
    int windowPixelHeight() const override { return m_pixelHeight; }
    void pollEvents(InputEvents& events) override;
    void startTextInput(const Rect& area) override;
    void stopTextInput() override;
    float screenKeyboardHeight() const override;

    void beginFrame(Color4B clearColor) override;
    void drawQuad(const QuadCommand& quad) override;
    void drawRect(const RectCommand& rect) override;
    void endFrame(bool capture) override;
    bool readPixels(PixelImage& image) override;

    TextureHandle loadPicture(const std::string& path) override;
    void prefetchPictures(const std::vector<std::string>& paths) override;
    TextureHandle renderText(const std::string& utf8, const TextStyle& style) override;
    void releaseTexture(TextureHandle texture) override;

    void playMusic(const std::string& path, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    void preloadEffect(const std::string& path) override;
    std::size_t pendingEffectLoads() const override;
    void unloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned id) override;
    void setEffectsVolume(float volume) override;

    double now() const override { return m_clock.now(); }

    // The name of the SDL renderer drawing the window ("software", "opengl" ...); empty
    // before the window is open.
    std::string rendererName() const;

  private:
    struct Impl;

    // Frees the audio, fonts, textures, renderer and window and stops SDL; the destructor
    // calls it directly, never through the virtual closeWindow().
    void releaseAll();

    std::unique_ptr<Impl> m_impl;
    Mode m_mode;
    const Clock& m_clock;
    int m_pixelWidth = 0;
    int m_pixelHeight = 0;
};

}  // namespace tw
