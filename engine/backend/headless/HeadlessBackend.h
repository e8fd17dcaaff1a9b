#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/core/Clock.h"

namespace tw {

// One thing drawn in a frame, as a test sees it. `destination` is the quad's bounding box in
// design points; `sourcePoints` its rectangle of the texture in points.
struct DrawRecord {
    enum class Kind { Quad, FilledRect };
    Kind kind = Kind::Quad;
    std::string textureName;  // the picture's file name; empty for text and filled rectangles
    std::string text;         // a label's text
    Rect sourcePoints;
    Rect destination;
    AffineTransform transform;
    int zOrder = 0;
    std::uint8_t opacity = 255;
    Color3B color;
    bool flipX = false;
    bool flipY = false;
    bool clipped = false;
    Rect clip;  // design points, when clipped
};

// One call to the audio side.
struct AudioRecord {
    enum class Kind {
        PlayMusic,
        PauseMusic,
        ResumeMusic,
        StopMusic,
        MusicVolume,
        PreloadEffect,
        UnloadEffect,
        PlayEffect,
        StopEffect,
        EffectsVolume
    };
    Kind kind;
    std::string file;  // resource name as given (without the resource folder)
    bool loop = false;
    float volume = 0;
    unsigned id = 0;
};

// The backend without a window or sound: pictures are known by the size in their PNG header,
// text by an estimate from its characters (CJK a full font size wide, others 0.6), time by a
// virtual clock. Each frame's draw list and every audio call are recorded; input is queued by
// the test and delivered at the next poll.
class HeadlessBackend : public Backend {
  public:
    HeadlessBackend();

    bool openWindow(int pixelWidth, int pixelHeight, Size designSize,
                    const std::string& title) override;
    void closeWindow() override {}
    int windowPixelWidth() const override { return m_pixelWidth; }
    int windowPixelHeight() const override { return m_pixelHeight; }
    void pollEvents(InputEvents& events) override;
    void startTextInput(const Rect& /*area*/) override { m_textInput = true; }
    void stopTextInput() override { m_textInput = false; }
    // A touch device's keyboard unless a test sets another height (0: a desktop's).
    float screenKeyboardHeight() const override { return m_screenKeyboardHeight; }
    void setScreenKeyboardHeight(float height) { m_screenKeyboardHeight = height; }

    void beginFrame(Color4B clearColor) override;
    void drawQuad(const QuadCommand& quad) override;
    void drawRect(const RectCommand& rect) override;
    void endFrame(bool capture) override;
    bool readPixels(PixelImage& /*image*/) override { return false; }

    TextureHandle loadPicture(const std::string& path) override;
    TextureHandle renderText(const std::string& utf8, const TextStyle& style) override;
    void releaseTexture(TextureHandle texture) override;

    void playMusic(const std::string& path, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    bool isMusicPlaying() const override { return m_musicPlaying; }
    void setMusicVolume(float volume) override;
    void preloadEffect(const std::string& path) override;
    std::size_t pendingEffectLoads() const override { return m_heldEffectLoads; }
    void unloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned id) override;
    void setEffectsVolume(float volume) override;

    double now() const override { return m_clock.now(); }
    VirtualClock& clock() { return m_clock; }

    // Input for the next poll.
    void queueTouch(const TouchEvent& event) { m_input.touches.push_back(event); }
    void queueText(const TextInputEvent& event) { m_input.text.push_back(event); }
    void queueKey(const KeyEvent& key) { m_input.keys.push_back(key); }
    // Every key delivered by a poll, with the clock's time then; replayKeys() delivers such a
    // list again, each key at the first poll at or after its time.
    struct KeyRecord {
        double time = 0;
        KeyEvent key;
    };
    const std::vector<KeyRecord>& recordedKeys() const { return m_recordedKeys; }
    void replayKeys(const std::vector<KeyRecord>& keys);
    void queueQuit() { m_input.quit = true; }
    bool isTextInputActive() const { return m_textInput; }
    // While held, preloads count as pending, as a backend loading in the background shows
    // them; releasing finishes them all.
    void holdEffectLoads(bool hold);

    // The last complete frame's draw list, in drawing order.
    const std::vector<DrawRecord>& lastFrame() const { return m_lastFrame; }
    const std::vector<AudioRecord>& audioLog() const { return m_audio; }
    void clearAudioLog() { m_audio.clear(); }
    std::size_t liveTextureCount() const { return m_textures.size(); }
    // The width in points the estimate gives a single line of text.
    static float estimateTextWidth(const std::string& utf8, float fontSize);

    // Strips the resource folder from a path, so records show the names the screens gave.
    void setResourceRoot(const std::string& root) { m_resourceRoot = root; }

  private:
    TextureHandle addTexture(int pixelWidth, int pixelHeight, const std::string& name);
    std::string shortName(const std::string& path) const;

    VirtualClock m_clock;
    int m_pixelWidth = 960;
    int m_pixelHeight = 640;
    InputEvents m_input;
    std::vector<KeyRecord> m_recordedKeys;
    std::deque<KeyRecord> m_replay;
    bool m_textInput = false;
    float m_screenKeyboardHeight = 162;
    std::vector<DrawRecord> m_frame;
    std::vector<DrawRecord> m_lastFrame;
    std::vector<AudioRecord> m_audio;
    std::map<std::uint32_t, std::string> m_textures;  // id -> name
    std::uint32_t m_nextTexture = 1;
    bool m_musicPlaying = false;
    unsigned m_nextEffect = 1;
    bool m_holdingEffectLoads = false;
    std::size_t m_heldEffectLoads = 0;
    std::string m_resourceRoot;
};

}  // namespace tw
