#pragma once

#include <cstdint>
#include <string>

#include "engine/backend/Backend.h"
#include "engine/core/Ref.h"
#include "engine/nodes/Geometry.h"

namespace tw {

// A picture (or rendered text) held by the backend. Its size in points, from which every
// frame rectangle is computed, is its pixel size / 2. A texture whose picture could not be
// loaded is empty: size zero, and it draws nothing.
class Texture2D : public Ref {
  public:
    // Takes over `handle`; the texture releases it when it goes away.
    Texture2D(std::string name, TextureHandle handle);
    ~Texture2D() override;

    const std::string& name() const { return m_name; }
    TextureHandle handle() const { return m_handle; }
    bool isEmpty() const { return !m_handle; }
    Size getContentSize() const;
    int getPixelsWide() const { return m_handle.pixelWidth; }
    int getPixelsHigh() const { return m_handle.pixelHeight; }

    // Pixels per point of every picture and text texture.
    static constexpr float kPixelsPerPoint = 2.0f;

  private:
    std::string m_name;
    TextureHandle m_handle;
    std::uint64_t m_backendGeneration;
};

}  // namespace tw
