#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Clock.h"
#include "engine/testing/HeadlessTestHarness.h"

namespace tw::testing {

// Pictures of the screens for a person to look at: SDL draws the 480 x 320 point table
// offscreen at 960 x 640 pixels on a virtual clock, and each capture is written as a PNG
// into the folder an environment variable names. While open, the offscreen backend stands
// on the Director in place of the headless harness's; closing (or destroying the fixture)
// ends the scenes and puts the harness's backend back.
class OffscreenPictureFixture {
  public:
    static constexpr float kStep = 1.0f / 20;

    explicit OffscreenPictureFixture(std::string folderVariable);
    ~OffscreenPictureFixture();
    OffscreenPictureFixture(const OffscreenPictureFixture&) = delete;
    OffscreenPictureFixture& operator=(const OffscreenPictureFixture&) = delete;

    // Opens the offscreen window, makes the folder, resets the harness and puts the backend
    // on the Director. Returns why no pictures can be made here (the variable names no
    // folder, or SDL cannot draw offscreen), or an empty text once the backend is in place.
    std::string open(HeadlessTestHarness& harness);
    void close();

    // One frame of kStep on the virtual clock.
    void frame();
    // Frames of kStep until `seconds` have passed.
    void advance(double seconds);
    // Draws the current frame and writes it as `name` in the folder.
    ::testing::AssertionResult capture(const std::string& name);

    const std::filesystem::path& folder() const { return m_folder; }

  private:
    std::string m_folderVariable;
    std::filesystem::path m_folder;
    VirtualClock m_clock;
    std::unique_ptr<SdlBackend> m_backend;
    HeadlessTestHarness* m_harness = nullptr;
};

}  // namespace tw::testing
