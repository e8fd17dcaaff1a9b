/*
 * Draw calls between beginFrame() and endFrame() gather in m_frame, which endFrame() swaps into
 * m_lastFrame for a test to read. Input collects in m_input, is joined at each poll by the
 * replayed keys that are due, and is emptied once pollEvents() has handed it over. Pictures and
 * text both end in addTexture(), which gives out an id and a size but holds no pixels. Audio calls
 * append to one log, with file paths cut down by shortName().
 */
#include "engine/backend/headless/HeadlessBackend.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace tw {

namespace {

// Width and height from a PNG's header (signature, then the IHDR chunk).
bool readPngSize(const std::string& path, int& width, int& height) {
    std::ifstream file(path, std::ios::binary);
    // 8 bytes of signature, 4 of chunk length, 4 of chunk type, then 4 each for width and height.
    // A shorter file fails the read.
    unsigned char header[24];
    if (!file.read(reinterpret_cast<char*>(header), sizeof header)) return false;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(kSignature, kSignature + 8, header)) return false;
    if (header[12] != 'I' || header[13] != 'H' || header[14] != 'D' || header[15] != 'R') {
        return false;
    }
    // PNG stores numbers with the high byte first: the bytes 0, 0, 3, 192 give 3 * 256 + 192 =
    // 960.
    auto be32 = [&](int at) {
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    width = be32(16);
    height = be32(20);
    return width > 0 && height > 0;
}

// The code points of UTF-8 text; a malformed byte counts as one character.
std::vector<std::uint32_t> codePoints(const std::string& utf8) {
    std::vector<std::uint32_t> points;
    for (std::size_t i = 0; i < utf8.size();) {
        auto c = static_cast<unsigned char>(utf8[i]);
        // The high bits of the first byte give the sequence length: 110 means two bytes, 1110
        // three, 11110 four. For E4 BD A0, E4 >> 4 is 14, so the length is 3; the mask 0xff >> 4
        // keeps 4, and two steps of six bits make 0x13D and then 0x4F60.
        int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        // A sequence cut off by the end of the text is read as single bytes, so the loop below
        // never reads past it.
        if (i + length > utf8.size()) length = 1;
        std::uint32_t point = length == 1 ? c : c & (0xff >> (length + 1));
        for (int k = 1; k < length; ++k) point = (point << 6) | (utf8[i + k] & 0x3f);
        points.push_back(point);
        i += length;
    }
    return points;
}

}  // namespace

HeadlessBackend::HeadlessBackend() = default;

bool HeadlessBackend::openWindow(int pixelWidth, int pixelHeight, Size /*designSize*/,
                                 const std::string& /*title*/) {
    m_pixelWidth = pixelWidth;
    m_pixelHeight = pixelHeight;
    return true;
}

void HeadlessBackend::replayKeys(const std::vector<KeyRecord>& keys) {
    m_replay.insert(m_replay.end(), keys.begin(), keys.end());
    // pollEvents() takes keys from the front only, so the earliest must be there, also after a
    // second call adds more. The stable sort keeps keys of equal time in the order given.
    std::stable_sort(m_replay.begin(), m_replay.end(),
                     [](const KeyRecord& a, const KeyRecord& b) { return a.time < b.time; });
}

void HeadlessBackend::pollEvents(InputEvents& events) {
    // The small margin still delivers a key when rounding leaves the clock a hair below its
    // recorded time. Due keys go behind those queued by hand.
    for (; !m_replay.empty() && m_replay.front().time <= now() + 1e-9; m_replay.pop_front()) {
        m_input.keys.push_back(m_replay.front().key);
    }
    events.touches.insert(events.touches.end(), m_input.touches.begin(), m_input.touches.end());
    events.text.insert(events.text.end(), m_input.text.begin(), m_input.text.end());
    // Replayed keys are recorded too, stamped with the time of this poll rather than the time they
    // were scheduled for.
    for (const KeyEvent& key : m_input.keys) m_recordedKeys.push_back(KeyRecord{now(), key});
    events.keys.insert(events.keys.end(), m_input.keys.begin(), m_input.keys.end());
    events.quit = events.quit || m_input.quit;
    // Without this reset the next poll would deliver the same input again.
    m_input = InputEvents();
}

// After the swap in endFrame(), m_frame holds the list from the frame before, so it has to be
// emptied before new records go in.
void HeadlessBackend::beginFrame(Color4B /*clearColor*/) { m_frame.clear(); }

void HeadlessBackend::drawQuad(const QuadCommand& quad) {
    DrawRecord record;
    record.kind = DrawRecord::Kind::Quad;
    record.textureName = quad.textureName;
    record.text = quad.text;
    // Two texture pixels make one point, as in renderText(): a source 100 pixels wide is recorded
    // as 50 points.
    const float density = 2;
    record.sourcePoints =
        Rect(quad.sourcePixels.origin.x / density, quad.sourcePixels.origin.y / density,
             quad.sourcePixels.size.width / density, quad.sourcePixels.size.height / density);
    record.destination = quad.transform.applyToRect(Rect(Point(), quad.size));
    record.transform = quad.transform;
    record.zOrder = quad.zOrder;
    record.opacity = quad.color.a;
    record.color = Color3B{quad.color.r, quad.color.g, quad.color.b};
    record.flipX = quad.flipX;
    record.flipY = quad.flipY;
    record.clipped = quad.clipped;
    record.clip = quad.clip;
    m_frame.push_back(std::move(record));
}

void HeadlessBackend::drawRect(const RectCommand& rect) {
    DrawRecord record;
    record.kind = DrawRecord::Kind::FilledRect;
    record.destination = rect.transform.applyToRect(Rect(Point(), rect.size));
    record.transform = rect.transform;
    record.zOrder = rect.zOrder;
    record.opacity = rect.color.a;
    record.color = Color3B{rect.color.r, rect.color.g, rect.color.b};
    record.clipped = rect.clipped;
    record.clip = rect.clip;
    m_frame.push_back(std::move(record));
}

void HeadlessBackend::endFrame(bool /*capture*/) { m_lastFrame.swap(m_frame); }

TextureHandle HeadlessBackend::addTexture(int pixelWidth, int pixelHeight,
                                          const std::string& name) {
    // Ids count up from 1, and releasing a texture does not free its number for the next one.
    TextureHandle handle{m_nextTexture++, pixelWidth, pixelHeight};
    m_textures[handle.id] = name;
    return handle;
}

TextureHandle HeadlessBackend::loadPicture(const std::string& path) {
    int width = 0, height = 0;
    // A file without a readable PNG header yields a default handle and registers nothing, so
    // liveTextureCount() stays the same.
    if (!readPngSize(path, width, height)) return {};
    return addTexture(width, height, shortName(path));
}

float HeadlessBackend::estimateTextWidth(const std::string& utf8, float fontSize) {
    float width = 0;
    // Code points from 0x2e80 up count as full width. Two Latin letters and one Chinese character
    // at size 20 give (0.6 + 0.6 + 1) * 20 = 44 points.
    for (std::uint32_t point : codePoints(utf8)) width += point < 0x2e80 ? 0.6f : 1.0f;
    return width * fontSize;
}

TextureHandle HeadlessBackend::renderText(const std::string& utf8, const TextStyle& style) {
    Size size = style.dimensions;
    // Unless both dimensions are given, both are estimated: the widest line sets the width and the
    // number of lines the height. Two lines at size 20 are 2 * 25 = 50 points high, hence 100
    // pixels.
    if (size.width <= 0 || size.height <= 0) {
        float lineHeight = style.fontSize * 1.25f;
        float widest = 0;
        int lines = 1;
        std::size_t start = 0;
        for (std::size_t at; (at = utf8.find('\n', start)) != std::string::npos; start = at + 1) {
            widest =
                std::max(widest, estimateTextWidth(utf8.substr(start, at - start), style.fontSize));
            ++lines;
        }
        // The last line has no '\n' after it, so the loop leaves it out. Empty text still gets the
        // height of one line.
        widest = std::max(widest, estimateTextWidth(utf8.substr(start), style.fontSize));
        size = Size(std::ceil(widest), std::ceil(lineHeight * static_cast<float>(lines)));
    }
    return addTexture(static_cast<int>(size.width * 2), static_cast<int>(size.height * 2), {});
}

void HeadlessBackend::releaseTexture(TextureHandle texture) { m_textures.erase(texture.id); }

std::string HeadlessBackend::shortName(const std::string& path) const {
    // rfind() with position 0 matches only at the start of the path. With the root "/data/res",
    // "/data/res/img/a.png" becomes "img/a.png"; a path outside the root is returned whole.
    if (!m_resourceRoot.empty() && path.rfind(m_resourceRoot, 0) == 0) {
        std::string rest = path.substr(m_resourceRoot.size());
        while (!rest.empty() && rest.front() == '/') rest.erase(rest.begin());
        return rest;
    }
    return path;
}

void HeadlessBackend::playMusic(const std::string& path, bool loop) {
    m_musicPlaying = true;
    m_audio.push_back({AudioRecord::Kind::PlayMusic, shortName(path), loop});
}

// Pausing leaves m_musicPlaying set, so isMusicPlaying() stays true until stopMusic().
void HeadlessBackend::pauseMusic() { m_audio.push_back({AudioRecord::Kind::PauseMusic, {}}); }

void HeadlessBackend::resumeMusic() { m_audio.push_back({AudioRecord::Kind::ResumeMusic, {}}); }

void HeadlessBackend::stopMusic() {
    m_musicPlaying = false;
    m_audio.push_back({AudioRecord::Kind::StopMusic, {}});
}

void HeadlessBackend::setMusicVolume(float volume) {
    m_audio.push_back({AudioRecord::Kind::MusicVolume, {}, false, volume});
}

void HeadlessBackend::preloadEffect(const std::string& path) {
    m_audio.push_back({AudioRecord::Kind::PreloadEffect, shortName(path)});
    // The count rises only during a hold; otherwise a preload is finished at once.
    if (m_holdingEffectLoads) ++m_heldEffectLoads;
}

void HeadlessBackend::holdEffectLoads(bool hold) {
    m_holdingEffectLoads = hold;
    if (!hold) m_heldEffectLoads = 0;
}

void HeadlessBackend::unloadEffect(const std::string& path) {
    m_audio.push_back({AudioRecord::Kind::UnloadEffect, shortName(path)});
}

unsigned HeadlessBackend::playEffect(const std::string& path, bool loop) {
    unsigned id = m_nextEffect++;
    // The 0 merely fills the volume field so that the id can follow; stopEffect() logs the same
    // id, which lets a test pair the two calls.
    m_audio.push_back({AudioRecord::Kind::PlayEffect, shortName(path), loop, 0, id});
    return id;
}

void HeadlessBackend::stopEffect(unsigned id) {
    m_audio.push_back({AudioRecord::Kind::StopEffect, {}, false, 0, id});
}

void HeadlessBackend::setEffectsVolume(float volume) {
    m_audio.push_back({AudioRecord::Kind::EffectsVolume, {}, false, volume});
}

}  // namespace tw
