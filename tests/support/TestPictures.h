#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace tw::testing {

// A resource folder of its own for a test, holding PNG pictures of chosen pixel sizes; the
// engine's FileUtils looks there while it lives.
class TestPictures {
  public:
    TestPictures();
    ~TestPictures();
    TestPictures(const TestPictures&) = delete;
    TestPictures& operator=(const TestPictures&) = delete;

    // Writes `name` as a PNG of width x height pixels filled with one colour.
    void add(const std::string& name, int width, int height, std::uint32_t rgba = 0xff0000ff);
    const std::filesystem::path& folder() const { return m_folder; }

  private:
    std::filesystem::path m_folder;
};

}  // namespace tw::testing
