/*
 * Swaps an offscreen SDL backend in for the headless one, steps scenes on a virtual clock and
 * saves frames as PNG files. open() must succeed before capture() can work, and the harness passed
 * to it must outlive the open state, because close() hands its backend back to the Director.
 * Frames move the clock and the scenes by the same step, so pictures do not depend on real time.
 */
#include "tests/support/OffscreenPictureFixture.h"

#include <cmath>
#include <cstdlib>

#include "engine/backend/sdl/PngWriter.h"
#include "engine/nodes/TextureCache.h"
#include "engine/scenes/Director.h"

namespace tw::testing {

OffscreenPictureFixture::OffscreenPictureFixture(std::string folderVariable)
    : m_folderVariable(std::move(folderVariable)) {}

OffscreenPictureFixture::~OffscreenPictureFixture() { close(); }

std::string OffscreenPictureFixture::open(HeadlessTestHarness& harness) {
    const char* folder = std::getenv(m_folderVariable.c_str());
    // An unset variable and an empty one are treated alike.
    if (!folder || !*folder) return m_folderVariable + " names no folder";
    auto backend = std::make_unique<SdlBackend>(SdlBackend::Mode::Offscreen, m_clock);
    if (!backend->openWindow(960, 640, Size(480, 320), "pictures")) {
        return "no offscreen rendering here";
    }
    m_folder = folder;
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    if (error) return "cannot make " + m_folder.string() + ": " + error.message();
    // Done only after the window and folder have succeeded, so a failed open() leaves the harness
    // and the Director untouched.
    harness.reset();
    m_backend = std::move(backend);
    m_harness = &harness;
    Director::getInstance()->setBackend(m_backend.get());
    return {};
}

void OffscreenPictureFixture::close() {
    if (!m_backend) return;
    Director* director = Director::getInstance();
    // Scenes and cached textures go while the offscreen backend still exists; it is destroyed only
    // once the Director points elsewhere.
    director->reset();
    TextureCache::getInstance()->removeAllTextures();
    director->setBackend(&m_harness->backend());
    m_backend.reset();
    m_harness = nullptr;
}

void OffscreenPictureFixture::frame() {
    m_clock.advance(kStep);
    Director::getInstance()->drawScene(kStep);
}

void OffscreenPictureFixture::advance(double seconds) {
    // Rounds to the nearest whole frame of 0.05 s: 1.0 gives 20 frames, 0.12 gives 2 and 0.13
    // gives 3.
    const long frames = std::lround(seconds / kStep);
    for (long n = 0; n < frames; ++n) frame();
}

::testing::AssertionResult OffscreenPictureFixture::capture(const std::string& name) {
    if (!m_backend) return ::testing::AssertionFailure() << "no offscreen backend is open";
    Director* director = Director::getInstance();
    director->setCaptureFrames(true);
    // A step of 0 redraws the scene without advancing it, so capturing does not shift what later
    // frames show.
    director->drawScene(0);
    director->setCaptureFrames(false);
    PixelImage image;
    if (!m_backend->readPixels(image)) {
        return ::testing::AssertionFailure() << "the frame could not be read back";
    }
    const std::filesystem::path file = m_folder / name;
    if (!writePng(file.string(), image)) {
        return ::testing::AssertionFailure() << "cannot write " << file;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace tw::testing
