/*
 * Maps file names to shared textures, loading through the Director's backend on the first request.
 * The map holds one reference to each texture, and the pointers handed out add none, so a caller
 * that keeps a texture must hold its own.
 */
#include "engine/nodes/TextureCache.h"

#include "engine/app/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/scenes/Director.h"

namespace tw {

TextureCache* TextureCache::getInstance() {
    static TextureCache cache;
    return &cache;
}

Texture2D* TextureCache::addImage(const std::string& file) {
    auto it = m_textures.find(file);
    if (it != m_textures.end()) return it->second.get();
    Backend* backend = Director::getInstance()->getBackend();
    TextureHandle handle;
    if (backend) handle = backend->loadPicture(FileUtils::getInstance()->fullPathForFilename(file));
    if (!handle) FileUtils::getInstance()->reportMissing(file);
    auto texture = RefPtr<Texture2D>::adopt(new Texture2D(file, handle));
    // Without a backend nothing can be loaded yet; try again once there is one.
    if (!backend) {
        texture->autorelease();
        return texture.get();
    }
    // An empty texture is stored too, so a missing picture is not looked for again until its entry
    // is removed.
    m_textures.emplace(file, texture);
    return texture.get();
}

Texture2D* TextureCache::textureForKey(const std::string& file) const {
    auto it = m_textures.find(file);
    return it == m_textures.end() ? nullptr : it->second.get();
}

// Holders of the texture keep it alive; the next addImage() of this name loads a separate one.
void TextureCache::removeTextureForKey(const std::string& file) { m_textures.erase(file); }

void TextureCache::removeUnusedTextures() {
    std::erase_if(m_textures,
                  [](const auto& entry) { return entry.second->getReferenceCount() == 1; });
}

void TextureCache::removeAllTextures() { m_textures.clear(); }

}  // namespace tw
