/*
 * Draws the game through SDL: pictures and text become textures, and quads and rectangles are
 * drawn into a resizable window or an offscreen surface. A frame runs beginFrame(), then the draw
 * calls, then endFrame(); beginFrame() sets the scale and offsets with which the draw calls map
 * design points to pixels and pollEvents() maps the mouse back. Textures are kept in a map and
 * handed out by number. openWindow() must succeed before drawing, and releaseAll() takes
 * everything down, whether reached by closeWindow() or the destructor. Sound calls pass straight
 * to SdlAudio.
 */
#include "engine/backend/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "engine/backend/TextLines.h"
#include "engine/backend/sdl/ComposeCache.h"
#include "engine/backend/sdl/PicturePrefetch.h"
#include "engine/backend/sdl/PngReader.h"
#include "engine/backend/sdl/RendererChoice.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/core/Log.h"

namespace tw {

namespace {

// The keys the game answers, from SDL's key symbols; Unknown for the rest.
KeyEvent keyOf(const SDL_Keysym& keysym) {
    KeyEvent key;
    key.shift = (keysym.mod & KMOD_SHIFT) != 0;
    const SDL_Keycode sym = keysym.sym;
    if (sym >= SDLK_a && sym <= SDLK_z) {
        // SDL's letter symbols run in one block from 97, so c (99) gives KeyCode::A + 2; KeyCode
        // must list A to Z in the same unbroken order.
        key.code = static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sym - SDLK_a));
        return key;
    }
    static constexpr std::pair<SDL_Keycode, KeyCode> kKeys[] = {
        {SDLK_LEFT, KeyCode::Left},     {SDLK_RIGHT, KeyCode::Right},
        {SDLK_UP, KeyCode::Up},         {SDLK_DOWN, KeyCode::Down},
        {SDLK_RETURN, KeyCode::Return}, {SDLK_KP_ENTER, KeyCode::Return},
        {SDLK_SPACE, KeyCode::Space},   {SDLK_ESCAPE, KeyCode::Escape},
        {SDLK_TAB, KeyCode::Tab},       {SDLK_F1, KeyCode::F1},
    };
    for (const auto& [symbol, code] : kKeys) {
        if (sym == symbol) key.code = code;
    }
    return key;
}

// Text is drawn at two pixels per design point whatever the window's scale, so a 12 point font is
// opened at 24 pixels and a text's texture does not depend on the window's size.
constexpr float kTextPixelsPerPoint = 2;

// The text with its line breaks for a box `width` pixels wide, made by our own breaker so
// that closing punctuation never starts a line (SDL_ttf would put a closing "…" alone).
std::string wrappedText(TTF_Font* font, const std::string& utf8, int width) {
    // Widths come from the same font that will draw the text, so that the breaks fit what is
    // shown; a string SDL_ttf cannot measure counts as width 0.
    auto measure = [font](const std::string& run) {
        int w = 0;
        int h = 0;
        if (TTF_SizeUTF8(font, run.c_str(), &w, &h) != 0) return 0.0f;
        return static_cast<float>(w);
    };
    const std::vector<std::string> lines = breakTextLines(utf8, static_cast<float>(width), measure);
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += '\n';
        text += lines[i];
    }
    return text;
}
}  // namespace

struct SdlBackend::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // offscreen target
    bool videoStarted = false;
    bool ttfStarted = false;
    Size design{480, 320};
    float scale = 2;  // pixels per design point in the letterbox
    float offsetX = 0;
    float offsetY = 0;
    struct Texture {
        SDL_Texture* texture;
        bool opaque;  // the picture has no alpha channel: drawn without blending when it can
    };
    std::map<std::uint32_t, Texture> textures;
    // Counts up and is not reset by releaseAll(), so a handle kept after its texture is gone finds
    // no entry rather than another picture.
    std::uint32_t nextTexture = 1;
    std::map<int, TTF_Font*> fonts;  // by pixel size (one font file at a time)
    std::string fontFile;
    SdlAudio audio;
    PicturePrefetch prefetch;
    std::set<std::string> reported;
    std::vector<std::uint8_t> captured;
    int capturedWidth = 0;
    int capturedHeight = 0;
    bool mouseDown = false;

    void reportOnce(const std::string& what, const std::string& name) {
        if (reported.insert(what + name).second) log("%s: %s", what.c_str(), name.c_str());
    }
    // Design y grows upwards and pixel y downwards, so y is flipped. With scale 2, height 320 and
    // no offset, (10, 300) lands on pixel (20, 40).
    SDL_FPoint toPixels(const Point& p) const {
        return SDL_FPoint{offsetX + p.x * scale, offsetY + (design.height - p.y) * scale};
    }
    // The inverse of toPixels(), with the scale and offsets of the last beginFrame().
    Point toDesign(float px, float py) const {
        return Point((px - offsetX) / scale, design.height - (py - offsetY) / scale);
    }
    // The clip stays on the renderer, so each draw command sets it anew or clears it.
    void setClip(bool clipped, const Rect& clip) {
        if (!clipped) {
            SDL_RenderSetClipRect(renderer, nullptr);
            return;
        }
        SDL_FPoint topLeft = toPixels(Point(clip.getMinX(), clip.getMaxY()));
        SDL_Rect rect{static_cast<int>(std::floor(topLeft.x)),
                      static_cast<int>(std::floor(topLeft.y)),
                      static_cast<int>(std::ceil(clip.size.width * scale)),
                      static_cast<int>(std::ceil(clip.size.height * scale))};
        SDL_RenderSetClipRect(renderer, &rect);
    }
    TTF_Font* font(const std::string& file, int pixelSize) {
        // Only one font file's sizes stay open; asking for another file closes them all, which
        // makes a TTF_Font pointer returned earlier invalid.
        if (file != fontFile) {
            for (auto& [size, f] : fonts) TTF_CloseFont(f);
            fonts.clear();
            fontFile = file;
        }
        auto it = fonts.find(pixelSize);
        if (it != fonts.end()) return it->second;
        TTF_Font* f = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), pixelSize);
        if (!f) reportOnce("font not usable", file.empty() ? "(none found)" : file);
        // A null is stored too, so a font that cannot be opened is not tried again for each text
        // of that size.
        fonts[pixelSize] = f;
        return f;
    }
    TextureHandle addTexture(SDL_Surface* source) {
        // One 32-bit format for every texture: the software renderer's triangle drawing
        // does not take 24-bit pictures.
        SDL_Surface* picture = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGBA32, 0);
        if (!picture) return {};
        Uint32 format = source->format->format;
        // Judged from the source, since the converted picture has an alpha channel in any case. A
        // palette or colour key may hide transparent pixels, so either counts as not opaque.
        bool opaque = !SDL_ISPIXELFORMAT_ALPHA(format) && !SDL_ISPIXELFORMAT_INDEXED(format) &&
                      !SDL_HasColorKey(source);
        TextureHandle handle = addRgbaTexture(picture, opaque);
        SDL_FreeSurface(picture);
        return handle;
    }
    TextureHandle addPicture(DecodedPicture& decoded) {
        PixelImage& image = decoded.image;
        // The surface borrows the decoded pixels without copying them, so image must outlive it;
        // the texture made from it holds its own copy.
        SDL_Surface* picture =
            SDL_CreateRGBSurfaceWithFormatFrom(image.rgba.data(), image.width, image.height, 32,
                                               image.width * 4, SDL_PIXELFORMAT_RGBA32);
        if (!picture) return {};
        TextureHandle handle = addRgbaTexture(picture, decoded.opaque);
        SDL_FreeSurface(picture);
        return handle;
    }
    // `picture` is RGBA32; `opaque` when nothing of it is transparent by its source's format.
    TextureHandle addRgbaTexture(SDL_Surface* picture, bool opaque) {
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
        if (!texture) return {};
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        TextureHandle handle{nextTexture++, picture->w, picture->h};
        textures[handle.id] = Texture{texture, opaque};
        return handle;
    }
};

namespace {

// SDL falls back to its offscreen or dummy video driver when no display answers; a window
// on those shows nothing to anyone.
bool showsPictures(const char* videoDriver) {
    return videoDriver && std::strcmp(videoDriver, "offscreen") != 0 &&
           std::strcmp(videoDriver, "dummy") != 0;
}

}  // namespace

SdlBackend::SdlBackend(Mode mode, const Clock& clock)
    : m_impl(std::make_unique<Impl>()), m_mode(mode), m_clock(clock) {
    // Before any thread of the backend runs: it sets the environment.
    if (mode == Mode::Window) useComposeCache();
}

SdlBackend::~SdlBackend() { releaseAll(); }

bool SdlBackend::openWindow(int pixelWidth, int pixelHeight, Size designSize,
                            const std::string& title) {
    Impl& impl = *m_impl;
    impl.design = designSize;
    m_pixelWidth = pixelWidth;
    m_pixelHeight = pixelHeight;
    // Offscreen, SDL starts with no subsystem, because drawing into a surface needs neither
    // display nor sound.
    Uint32 systems = m_mode == Mode::Window ? SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_TIMER : 0;
    // The desktop's input method shows its own candidate window for Chinese input.
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    if (SDL_Init(systems) != 0) {
        if (m_mode == Mode::Window) {
            log("no display could be opened: %s", SDL_GetError());
        } else {
            log("SDL could not start: %s", SDL_GetError());
        }
        return false;
    }
    // From here a failed step just returns false: releaseAll() frees whatever was made, guided by
    // the null pointers and flags.
    impl.videoStarted = true;
    if (m_mode == Mode::Window) {
        if (!showsPictures(SDL_GetCurrentVideoDriver())) {
            log("no display could be opened (SDL video driver: %s)", SDL_GetCurrentVideoDriver());
            return false;
        }
        impl.window =
            SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             pixelWidth, pixelHeight, SDL_WINDOW_RESIZABLE);
        if (!impl.window) {
            log("no window: %s", SDL_GetError());
            return false;
        }
        // Must come before SDL_CreateRenderer(), which reads the hint.
        preferSoftwareRendererWithoutDirectRendering(impl.window);
        impl.renderer = SDL_CreateRenderer(impl.window, -1,
                                           SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!impl.renderer) impl.renderer = SDL_CreateRenderer(impl.window, -1, 0);
        // Text input is on by default; only a text field with the keyboard turns it on.
        SDL_StopTextInput();
    } else {
        impl.surface =
            SDL_CreateRGBSurfaceWithFormat(0, pixelWidth, pixelHeight, 32, SDL_PIXELFORMAT_RGBA32);
        if (impl.surface) impl.renderer = SDL_CreateSoftwareRenderer(impl.surface);
    }
    if (!impl.renderer) {
        log("no renderer: %s", SDL_GetError());
        return false;
    }
    SDL_SetRenderDrawBlendMode(impl.renderer, SDL_BLENDMODE_BLEND);
    impl.ttfStarted = TTF_Init() == 0;
    if (!impl.ttfStarted) log("SDL_ttf could not start: %s", TTF_GetError());
    // The mixer loads and opens on its own thread while the first frames are made. Not
    // sooner: SDL sets hints while it makes the renderer, and its hints are not safe to
    // change while another thread reads them.
    if (m_mode == Mode::Window) impl.audio.open();
    return true;
}

void SdlBackend::closeWindow() { releaseAll(); }

std::string SdlBackend::rendererName() const {
    SDL_RendererInfo info;
    if (!m_impl->renderer || SDL_GetRendererInfo(m_impl->renderer, &info) != 0) return {};
    return info.name;
}

// Runs from both closeWindow() and the destructor, so each step leaves a null pointer, an empty
// map or a cleared flag, and a second run finds nothing to free. The order matters: prefetch and
// sound stop first, fonts close before TTF_Quit(), textures go before the renderer that owns them,
// the renderer before the surface or window it draws to, and SDL_Quit() comes last.
void SdlBackend::releaseAll() {
    Impl& impl = *m_impl;
    impl.prefetch.stop();
    impl.audio.close();
    for (auto& [size, font] : impl.fonts) {
        if (font) TTF_CloseFont(font);
    }
    impl.fonts.clear();
    if (impl.ttfStarted) TTF_Quit();
    impl.ttfStarted = false;
    for (auto& [id, texture] : impl.textures) SDL_DestroyTexture(texture.texture);
    impl.textures.clear();
    if (impl.renderer) SDL_DestroyRenderer(impl.renderer);
    if (impl.surface) SDL_FreeSurface(impl.surface);
    if (impl.window) SDL_DestroyWindow(impl.window);
    impl.renderer = nullptr;
    impl.surface = nullptr;
    impl.window = nullptr;
    if (impl.videoStarted) SDL_Quit();
    impl.videoStarted = false;
}

void SdlBackend::pollEvents(InputEvents& events) {
    Impl& impl = *m_impl;
    if (m_mode != Mode::Window) return;
    // Mouse positions come in window units, but toDesign() takes renderer pixels: with a window
    // 800 wide and an output of 1600 the ratio is 2, and x = 100 becomes 200. The start values of
    // 1 and the max keep the division away from zero.
    int windowW = 1, windowH = 1, outputW = 1, outputH = 1;
    SDL_GetWindowSize(impl.window, &windowW, &windowH);
    SDL_GetRendererOutputSize(impl.renderer, &outputW, &outputH);
    float ratioX = static_cast<float>(outputW) / static_cast<float>(std::max(1, windowW));
    float ratioY = static_cast<float>(outputH) / static_cast<float>(std::max(1, windowH));
    auto at = [&](int x, int y) {
        return impl.toDesign(static_cast<float>(x) * ratioX, static_cast<float>(y) * ratioY);
    };
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                events.quit = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button != SDL_BUTTON_LEFT) break;
                // The left button acts as one finger, touch 0. The flag keeps the sequence whole:
                // moves and the end are reported only after a press.
                impl.mouseDown = true;
                events.touches.push_back(
                    {TouchPhase::Began, 0, at(event.button.x, event.button.y)});
                break;
            case SDL_MOUSEMOTION:
                if (!impl.mouseDown) break;
                events.touches.push_back(
                    {TouchPhase::Moved, 0, at(event.motion.x, event.motion.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button != SDL_BUTTON_LEFT || !impl.mouseDown) break;
                impl.mouseDown = false;
                events.touches.push_back(
                    {TouchPhase::Ended, 0, at(event.button.x, event.button.y)});
                break;
            case SDL_TEXTINPUT:
                // Finished text replaces the composition, so an empty Compose clears the
                // half-typed text before the insert.
                events.text.push_back({TextInputEvent::Kind::Compose, {}});
                events.text.push_back({TextInputEvent::Kind::Insert, event.text.text});
                break;
            case SDL_TEXTEDITING:
                events.text.push_back({TextInputEvent::Kind::Compose, event.edit.text});
                break;
            case SDL_KEYDOWN:
                // Return goes out twice, as a key and as text, while Backspace goes out only as
                // text because keyOf() does not list it. A held key repeats, since SDL's repeated
                // key-down events are not filtered.
                if (KeyEvent key = keyOf(event.key.keysym); key.code != KeyCode::Unknown) {
                    events.keys.push_back(key);
                }
                if (event.key.keysym.sym == SDLK_BACKSPACE) {
                    events.text.push_back({TextInputEvent::Kind::DeleteBackward, {}});
                } else if (event.key.keysym.sym == SDLK_RETURN ||
                           event.key.keysym.sym == SDLK_KP_ENTER) {
                    events.text.push_back({TextInputEvent::Kind::Return, {}});
                }
                break;
            case SDL_WINDOWEVENT:
                // A desktop game goes to the background when minimised, not when another
                // window takes the focus: a hand in progress keeps running beside a chat.
                if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) events.focusLost = true;
                if (event.window.event == SDL_WINDOWEVENT_RESTORED) events.focusGained = true;
                break;
            default:
                break;
        }
    }
}

void SdlBackend::startTextInput(const Rect& area) {
    if (m_mode != Mode::Window) return;
    // The corner with the largest design y is the top left one in pixels. The rectangle tells the
    // input method where its candidate window belongs, so it is set before input starts.
    SDL_FPoint topLeft = m_impl->toPixels(Point(area.getMinX(), area.getMaxY()));
    SDL_Rect rect{static_cast<int>(topLeft.x), static_cast<int>(topLeft.y),
                  static_cast<int>(area.size.width * m_impl->scale),
                  static_cast<int>(area.size.height * m_impl->scale)};
    SDL_SetTextInputRect(&rect);
    SDL_StartTextInput();
}

void SdlBackend::stopTextInput() {
    if (m_mode == Mode::Window) SDL_StopTextInput();
}

// A landscape phone keyboard where SDL has one to show; none offscreen or on a desktop.
float SdlBackend::screenKeyboardHeight() const {
    constexpr float kPhoneKeyboardHeight = 162;
    return m_mode == Mode::Window && SDL_HasScreenKeyboardSupport() ? kPhoneKeyboardHeight : 0;
}

void SdlBackend::beginFrame(Color4B clearColor) {
    Impl& impl = *m_impl;
    int width = m_pixelWidth, height = m_pixelHeight;
    // A window can be resized between frames, so its size is read anew; offscreen the size from
    // openWindow() stays.
    if (impl.window) SDL_GetRendererOutputSize(impl.renderer, &width, &height);
    m_pixelWidth = width;
    m_pixelHeight = height;
    // Letterbox: the largest design-shaped area that fits, centred.
    impl.scale = std::min(static_cast<float>(width) / impl.design.width,
                          static_cast<float>(height) / impl.design.height);
    // For a 1280 x 720 output and a 480 x 320 design the scale is min(2.667, 2.25) = 2.25, the
    // area is 1080 wide, and offsetX = (1280 - 1080) / 2 = 100 with offsetY = 0.
    impl.offsetX = (static_cast<float>(width) - impl.design.width * impl.scale) / 2;
    impl.offsetY = (static_cast<float>(height) - impl.design.height * impl.scale) / 2;
    // A clip left by the last draw command of the previous frame would cut the fill below.
    SDL_RenderSetClipRect(impl.renderer, nullptr);
    bool letterboxed = impl.offsetX >= 0.5f || impl.offsetY >= 0.5f;
    if (letterboxed) {
        SDL_SetRenderDrawColor(impl.renderer, 0, 0, 0, 255);
        SDL_RenderClear(impl.renderer);
        SDL_FRect area{impl.offsetX, impl.offsetY, impl.design.width * impl.scale,
                       impl.design.height * impl.scale};
        SDL_SetRenderDrawColor(impl.renderer, clearColor.r, clearColor.g, clearColor.b,
                               clearColor.a);
        SDL_RenderFillRectF(impl.renderer, &area);
        return;
    }
    SDL_SetRenderDrawColor(impl.renderer, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    SDL_RenderClear(impl.renderer);
}

namespace {

// A quad's place in window pixels: where its local x and y axes go.
struct PixelFrame {
    SDL_FPoint origin;  // local (0, 0)
    SDL_FPoint xAxis;   // local (w, 0) - (0, 0)
    SDL_FPoint yAxis;   // local (0, h) - (0, 0)
};

float length(SDL_FPoint v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// True when the quad is a rectangle (rotated or not), so that SDL_RenderCopyEx can draw it:
// it is exact and much faster than triangles, which the software renderer also mishandles
// at the window's edges.
bool isRectangular(const PixelFrame& f) {
    // The dot product is |x| * |y| * cos(angle), so the test lets the corner stray from a right
    // angle by about 0.06 degrees; the small constant covers rounding on tiny quads.
    float dot = f.xAxis.x * f.yAxis.x + f.xAxis.y * f.yAxis.y;
    return std::fabs(dot) <= 1e-3f * length(f.xAxis) * length(f.yAxis) + 1e-6f;
}

void drawRectangularQuad(SDL_Renderer* renderer, const QuadCommand& quad, const PixelFrame& f,
                         SDL_Texture* texture) {
    float width = length(f.xAxis), height = length(f.yAxis);
    // Pixel y grows downwards, so a positive angle turns clockwise, as SDL_RenderCopyExF()
    // expects.
    float radians = std::atan2(f.xAxis.y, f.xAxis.x);
    // The picture's rows run along -yAxis; after turning by the angle they run along
    // (-sin, cos). If the two disagree the picture is mirrored vertically.
    bool mirrored = (-std::sin(radians) * -f.yAxis.x + std::cos(radians) * -f.yAxis.y) < 0;
    int flip = SDL_FLIP_NONE;
    if (quad.flipX) flip ^= SDL_FLIP_HORIZONTAL;
    // The two cancel when both apply. A quad scaled by -1 in x, with xAxis (-100, 0) and yAxis (0,
    // -50), gives an angle of 180 degrees and mirrored = true; the half turn plus the vertical
    // flip yields the wanted left-right mirror.
    if (quad.flipY != mirrored) flip ^= SDL_FLIP_VERTICAL;
    // SDL turns the target about its own centre, so the unrotated rectangle is placed around the
    // quad's centre. Origin (20, 80) with axes (100, 0) and (0, -50) gives centre (70, 55) and
    // target (20, 30, 100, 50).
    SDL_FPoint centre{f.origin.x + (f.xAxis.x + f.yAxis.x) / 2,
                      f.origin.y + (f.xAxis.y + f.yAxis.y) / 2};
    SDL_FRect target{centre.x - width / 2, centre.y - height / 2, width, height};
    SDL_Rect source{static_cast<int>(std::lround(quad.sourcePixels.origin.x)),
                    static_cast<int>(std::lround(quad.sourcePixels.origin.y)),
                    static_cast<int>(std::lround(quad.sourcePixels.size.width)),
                    static_cast<int>(std::lround(quad.sourcePixels.size.height))};
    SDL_RenderCopyExF(renderer, texture, &source, &target,
                      static_cast<double>(radians) * 180.0 / M_PI, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

void drawSkewedQuad(SDL_Renderer* renderer, const QuadCommand& quad, const PixelFrame& f,
                    SDL_Texture* texture) {
    // Texture coordinates run from 0 to 1: source columns 32 to 64 of a picture 128 wide give u0 =
    // 0.25 and u1 = 0.5.
    float u0 = quad.sourcePixels.getMinX() / static_cast<float>(quad.texture.pixelWidth);
    float u1 = quad.sourcePixels.getMaxX() / static_cast<float>(quad.texture.pixelWidth);
    float v0 = quad.sourcePixels.getMinY() / static_cast<float>(quad.texture.pixelHeight);
    float v1 = quad.sourcePixels.getMaxY() / static_cast<float>(quad.texture.pixelHeight);
    // Swapping the ends mirrors the picture without moving the corners.
    if (quad.flipX) std::swap(u0, u1);
    if (quad.flipY) std::swap(v0, v1);
    SDL_Color white{255, 255, 255, 255};  // the tint is already the texture's colour mod
    auto corner = [&](float x, float y) {
        return SDL_FPoint{f.origin.x + f.xAxis.x * x + f.yAxis.x * y,
                          f.origin.y + f.xAxis.y * x + f.yAxis.y * y};
    };
    // Local corners bottom-left, bottom-right, top-right, top-left; picture rows run top-down.
    SDL_Vertex vertices[4] = {{corner(0, 0), white, {u0, v1}},
                              {corner(1, 0), white, {u1, v1}},
                              {corner(1, 1), white, {u1, v0}},
                              {corner(0, 1), white, {u0, v0}}};
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, texture, vertices, 4, kIndices, 6);
}

}  // namespace

void SdlBackend::drawQuad(const QuadCommand& quad) {
    Impl& impl = *m_impl;
    auto it = impl.textures.find(quad.texture.id);
    // A released texture or an unknown handle is skipped quietly; the size test also keeps
    // drawSkewedQuad() from dividing by zero.
    if (it == impl.textures.end() || quad.texture.pixelWidth <= 0 ||
        quad.texture.pixelHeight <= 0) {
        return;
    }
    float w = quad.size.width, h = quad.size.height;
    // Three corners are enough: the transformed quad is taken as a parallelogram, so the fourth is
    // p0 plus both axes.
    SDL_FPoint p0 = impl.toPixels(quad.transform.apply(Point(0, 0)));
    SDL_FPoint p1 = impl.toPixels(quad.transform.apply(Point(w, 0)));
    SDL_FPoint p3 = impl.toPixels(quad.transform.apply(Point(0, h)));
    PixelFrame frame{p0, {p1.x - p0.x, p1.y - p0.y}, {p3.x - p0.x, p3.y - p0.y}};
    float width = length(frame.xAxis), height = length(frame.yAxis);
    if (width < 0.01f || height < 0.01f) return;  // edge-on: nothing to see
    SDL_Texture* texture = it->second.texture;
    // Blending can be skipped only when neither the picture nor the command's alpha lets anything
    // show through. The mode stays on the texture between draws, so each draw sets it afresh.
    bool opaque = it->second.opaque && quad.color.a == 255;
    SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, quad.color.r, quad.color.g, quad.color.b);
    SDL_SetTextureAlphaMod(texture, quad.color.a);
    impl.setClip(quad.clipped, quad.clip);
    if (isRectangular(frame)) {
        drawRectangularQuad(impl.renderer, quad, frame, texture);
    } else {
        drawSkewedQuad(impl.renderer, quad, frame, texture);
    }
}

void SdlBackend::drawRect(const RectCommand& rect) {
    Impl& impl = *m_impl;
    float w = rect.size.width, h = rect.size.height;
    SDL_FPoint p0 = impl.toPixels(rect.transform.apply(Point(0, 0)));
    SDL_FPoint p2 = impl.toPixels(rect.transform.apply(Point(w, h)));
    impl.setClip(rect.clipped, rect.clip);
    SDL_SetRenderDrawColor(impl.renderer, rect.color.r, rect.color.g, rect.color.b, rect.color.a);
    // With b and c both 0 there is no turn or skew, and two opposite corners fix the rectangle.
    // The y flip puts p2 above p0, hence min and fabs: 10 x 10 at the origin, with scale 2, height
    // 320 and no offset, gives p0 (0, 640), p2 (20, 620) and area (0, 620, 20, 20).
    bool axisAligned = rect.transform.b == 0 && rect.transform.c == 0;
    if (axisAligned) {
        SDL_FRect area{std::min(p0.x, p2.x), std::min(p0.y, p2.y), std::fabs(p2.x - p0.x),
                       std::fabs(p2.y - p0.y)};
        SDL_RenderFillRectF(impl.renderer, &area);
        return;
    }
    SDL_Color color{rect.color.r, rect.color.g, rect.color.b, rect.color.a};
    SDL_Vertex vertices[4] = {
        {p0, color, {0, 0}},
        {impl.toPixels(rect.transform.apply(Point(w, 0))), color, {0, 0}},
        {p2, color, {0, 0}},
        {impl.toPixels(rect.transform.apply(Point(0, h))), color, {0, 0}},
    };
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(impl.renderer, nullptr, vertices, 4, kIndices, 6);
}

void SdlBackend::endFrame(bool capture) {
    Impl& impl = *m_impl;
    if (capture) {
        impl.capturedWidth = m_pixelWidth;
        impl.capturedHeight = m_pixelHeight;
        impl.captured.assign(static_cast<std::size_t>(m_pixelWidth) * m_pixelHeight * 4, 0);
        SDL_RenderSetClipRect(impl.renderer, nullptr);
        // Read before SDL_RenderPresent(), after which the back buffer's content is no longer
        // defined.
        if (SDL_RenderReadPixels(impl.renderer, nullptr, SDL_PIXELFORMAT_RGBA32,
                                 impl.captured.data(), m_pixelWidth * 4) != 0) {
            log("frame not captured: %s", SDL_GetError());
            impl.captured.clear();
        }
    }
    if (impl.window) SDL_RenderPresent(impl.renderer);
}

bool SdlBackend::readPixels(PixelImage& image) {
    Impl& impl = *m_impl;
    // Empty until a capture succeeds, and again after one fails. The pixels are copied, not handed
    // over, so the same frame can be read again until the next capture.
    if (impl.captured.empty()) return false;
    image.width = impl.capturedWidth;
    image.height = impl.capturedHeight;
    image.rgba = impl.captured;
    return true;
}

TextureHandle SdlBackend::loadPicture(const std::string& path) {
    Impl& impl = *m_impl;
    if (!impl.renderer) return {};
    // A picture the prefetch can give spares the decoding; otherwise readPng() runs here and holds
    // up the caller. The texture is made on this thread either way, as SDL's renderer must be used
    // from the thread that made it.
    std::optional<DecodedPicture> picture = impl.prefetch.take(path);
    if (!picture) picture = readPng(path);
    if (!picture) return {};
    return impl.addPicture(*picture);
}

void SdlBackend::prefetchPictures(const std::vector<std::string>& paths) {
    m_impl->prefetch.start(paths);
}

TextureHandle SdlBackend::renderText(const std::string& utf8, const TextStyle& style) {
    Impl& impl = *m_impl;
    if (!impl.renderer || !impl.ttfStarted) return {};
    int pixelSize =
        std::max(1, static_cast<int>(std::lround(style.fontSize * kTextPixelsPerPoint)));
    TTF_Font* font = impl.font(style.fontFile, pixelSize);
    // With a box the texture takes the box's size, 200 x 40 pixels for 100 x 20 points, and stays
    // transparent where no text falls, even for empty text or a missing font. Without one it is as
    // large as the text, and nothing to draw gives an empty handle.
    bool boxed = style.dimensions.width > 0 && style.dimensions.height > 0;
    auto boxW = static_cast<int>(std::lround(style.dimensions.width * kTextPixelsPerPoint));
    auto boxH = static_cast<int>(std::lround(style.dimensions.height * kTextPixelsPerPoint));
    SDL_Surface* text = nullptr;
    if (font && !utf8.empty()) {
        int align = style.hAlignment == TextAlignment::Left    ? TTF_WRAPPED_ALIGN_LEFT
                    : style.hAlignment == TextAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                               : TTF_WRAPPED_ALIGN_CENTER;
        TTF_SetFontWrappedAlign(font, align);
        const std::string shown = boxed ? wrappedText(font, utf8, boxW) : utf8;
        // A wrap width of 0 breaks only at newlines the text already has.
        text = TTF_RenderUTF8_Blended_Wrapped(font, shown.c_str(), SDL_Color{255, 255, 255, 255},
                                              boxed ? static_cast<Uint32>(boxW) : 0);
    }
    if (!boxed) {
        if (!text) return {};
        TextureHandle handle = impl.addTexture(text);
        SDL_FreeSurface(text);
        return handle;
    }
    SDL_Surface* box = SDL_CreateRGBSurfaceWithFormat(0, boxW, boxH, 32, SDL_PIXELFORMAT_RGBA32);
    if (!box) {
        if (text) SDL_FreeSurface(text);
        return {};
    }
    // Transparent white, not black: linear scaling mixes neighbouring pixels, and black ones would
    // darken the edges of the glyphs.
    SDL_FillRect(box, nullptr, SDL_MapRGBA(box->format, 255, 255, 255, 0));
    if (text) {
        // Copies the glyphs' alpha into the box as it is, instead of blending it with the empty
        // background.
        SDL_SetSurfaceBlendMode(text, SDL_BLENDMODE_NONE);
        // SDL_ttf aligned the lines among themselves; this places the whole block. Text 120 wide
        // in a box of 200 starts at 0, 40 or 80 for left, centre and right.
        int x = style.hAlignment == TextAlignment::Left    ? 0
                : style.hAlignment == TextAlignment::Right ? boxW - text->w
                                                           : (boxW - text->w) / 2;
        int y = style.vAlignment == VerticalTextAlignment::Top      ? 0
                : style.vAlignment == VerticalTextAlignment::Bottom ? boxH - text->h
                                                                    : (boxH - text->h) / 2;
        // Text taller than the box keeps its first line: 50 rows in a box of 40 centre at y = -5,
        // which becomes 0, and the blit cuts the last 10.
        SDL_Rect at{x, std::max(0, y), text->w, text->h};
        SDL_BlitSurface(text, nullptr, box, &at);
        SDL_FreeSurface(text);
    }
    TextureHandle handle = impl.addTexture(box);
    SDL_FreeSurface(box);
    return handle;
}

void SdlBackend::releaseTexture(TextureHandle texture) {
    auto it = m_impl->textures.find(texture.id);
    // Releasing an unknown or already released handle does nothing.
    if (it == m_impl->textures.end()) return;
    SDL_DestroyTexture(it->second.texture);
    m_impl->textures.erase(it);
}

void SdlBackend::playMusic(const std::string& path, bool loop) {
    m_impl->audio.playMusic(path, loop);
}

void SdlBackend::pauseMusic() { m_impl->audio.pauseMusic(); }

void SdlBackend::resumeMusic() { m_impl->audio.resumeMusic(); }

void SdlBackend::stopMusic() { m_impl->audio.stopMusic(); }

// Blocks until the sound thread has no work left, so a call made while effects preload waits for
// all of them.
bool SdlBackend::isMusicPlaying() const { return m_impl->audio.isMusicPlaying(); }

void SdlBackend::setMusicVolume(float volume) { m_impl->audio.setMusicVolume(volume); }

void SdlBackend::preloadEffect(const std::string& path) { m_impl->audio.preloadEffect(path); }

// Takes only the queue's lock, which is not held during a load, so it can be asked each frame
// without waiting for a file.
std::size_t SdlBackend::pendingEffectLoads() const { return m_impl->audio.pendingLoads(); }

void SdlBackend::unloadEffect(const std::string& path) { m_impl->audio.unloadEffect(path); }

// Waits for the sound thread like isMusicPlaying(), since the id is known only once the effect has
// a channel.
unsigned SdlBackend::playEffect(const std::string& path, bool loop) {
    return m_impl->audio.playEffect(path, loop);
}

void SdlBackend::stopEffect(unsigned id) { m_impl->audio.stopEffect(id); }

void SdlBackend::setEffectsVolume(float volume) { m_impl->audio.setEffectsVolume(volume); }

}  // namespace tw
