#pragma once

#include <map>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/nodes/Texture2D.h"

namespace tw {

// Loads pictures by file name from the resource folder, once: later requests for the same
// name get the same texture. A missing or unreadable picture is logged with its name once
// and yields an empty texture that draws nothing.
class TextureCache {
  public:
    static TextureCache* getInstance();

    Texture2D* addImage(const std::string& file);
    // The cached texture of `file`, or none if it was never loaded.
    Texture2D* textureForKey(const std::string& file) const;
    void removeTextureForKey(const std::string& file);
    // Drops textures that nothing but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t size() const { return m_textures.size(); }

  private:
    std::map<std::string, RefPtr<Texture2D>> m_textures;
};

}  // namespace tw
