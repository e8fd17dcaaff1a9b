#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/KeyEvent.h"
#include "engine/nodes/Geometry.h"

namespace tw {

// What a platform provides to the engine, and nothing more: a window, input as touches and keys,
// drawing of textured quads and filled rectangles, pictures and text turned into textures, music
// and effects, and the time. Two implementations exist: SdlBackend (a real or offscreen window) and
// HeadlessBackend (no window; records what is drawn and played, for tests).
//
// Units: geometry given to the backend is in design points (origin bottom left); texture
// source rectangles are in texture pixels. Pictures and text textures hold two pixels per
// point, so a texture's size in points is its pixel size / 2.

// A texture owned by the backend; id 0 is "no texture" (a picture that could not be loaded).
struct TextureHandle {
    std::uint32_t id = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    explicit operator bool() const { return id != 0; }
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One touch event in design points. The mouse is touch id 0.
struct TouchEvent {
    TouchPhase phase = TouchPhase::Began;
    int id = 0;
    Point location;
};

// Keyboard input for the focused text field. Compose carries the text an input method is
// still composing (empty when the composition ends); Insert the committed text.
struct TextInputEvent {
    enum class Kind { Insert, DeleteBackward, Return, Compose };
    Kind kind = Kind::Insert;
    std::string text;  // UTF-8, for Insert and Compose
};

// What arrived since the last poll.
struct InputEvents {
    std::vector<TouchEvent> touches;
    std::vector<TextInputEvent> text;
    std::vector<KeyEvent> keys;  // keys pressed, in order (text typed into a field as well)
    bool quit = false;           // the user closed the window
    bool focusLost = false;      // the window went to the background (minimised)
    bool focusGained = false;    // and came back
};

enum class TextAlignment { Left, Center, Right };
enum class VerticalTextAlignment { Top, Center, Bottom };

// How to render a text: a single line when `dimensions` is zero, else a box of that size in
// points with the text wrapped and aligned inside it.
struct TextStyle {
    std::string fontFile;  // a TrueType/OpenType file; empty: the backend's fallback
    float fontSize = 12;   // points
    Size dimensions;
    TextAlignment hAlignment = TextAlignment::Left;
    VerticalTextAlignment vAlignment = VerticalTextAlignment::Top;
};

// One textured quad: the local rectangle (0, 0, size) mapped by `transform` to design points.
// `textureName` and `text` only describe the quad for recording backends.
struct QuadCommand {
    TextureHandle texture;
    Rect sourcePixels;
    Size size;
    AffineTransform transform;
    Color4B color;  // tint and opacity
    bool clipped = false;
    Rect clip;  // design points, when clipped
    bool flipX = false;
    bool flipY = false;
    int zOrder = 0;
    std::string textureName;
    std::string text;
};

// A filled rectangle: the local rectangle (0, 0, size) mapped by `transform`.
struct RectCommand {
    Size size;
    AffineTransform transform;
    Color4B color;
    bool clipped = false;
    Rect clip;
    int zOrder = 0;
};

// A frame's pixels, row by row from the top, 4 bytes (R, G, B, A) per pixel.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

class Backend {
  public:
    virtual ~Backend() = default;

    // Opens the window (or the offscreen surface) of the given pixel size, showing the design
    // surface of `designSize` points letterboxed with its aspect kept.
    virtual bool openWindow(int pixelWidth, int pixelHeight, Size designSize,
                            const std::string& title) = 0;
    virtual void closeWindow() = 0;
    virtual int windowPixelWidth() const = 0;
    virtual int windowPixelHeight() const = 0;

    // Appends the input that arrived since the last call.
    virtual void pollEvents(InputEvents& events) = 0;
    // Keyboard text input on or off (a text field has the focus); `area` in design points.
    virtual void startTextInput(const Rect& area) = 0;
    virtual void stopTextInput() = 0;
    // The height in design points of the on-screen keyboard that text input brings up over
    // the foot of the window; 0 where the keyboard is a real one, as on a desktop.
    virtual float screenKeyboardHeight() const = 0;

    virtual void beginFrame(Color4B clearColor) = 0;
    virtual void drawQuad(const QuadCommand& quad) = 0;
    virtual void drawRect(const RectCommand& rect) = 0;
    // Shows the frame; with `capture` the frame's pixels are kept for readPixels().
    virtual void endFrame(bool capture) = 0;
    // The pixels of the last captured frame; false when the backend cannot provide them.
    virtual bool readPixels(PixelImage& image) = 0;

    // Loads a picture file; a handle with id 0 when it cannot be read.
    virtual TextureHandle loadPicture(const std::string& path) = 0;
    // Picture files the first scenes load, in that order; a backend may start reading them
    // in the background before its window opens. Called at most once, before openWindow().
    virtual void prefetchPictures(const std::vector<std::string>& /*paths*/) {}
    virtual TextureHandle renderText(const std::string& utf8, const TextStyle& style) = 0;
    virtual void releaseTexture(TextureHandle texture) = 0;

    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;
    // Loads an effect for playing; a backend may do it in the background.
    virtual void preloadEffect(const std::string& path) = 0;
    // Preloads asked for and not finished yet.
    virtual std::size_t pendingEffectLoads() const = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    // Returns an id for stopEffect(); 0 when the effect cannot be played.
    virtual unsigned playEffect(const std::string& path, bool loop) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void setEffectsVolume(float volume) = 0;

    // Seconds on the backend's clock (real, or virtual for headless runs and screenshots).
    virtual double now() const = 0;
};

}  // namespace tw
