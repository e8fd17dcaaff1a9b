/*
 * Ties a backend's picture handle to a counted object and converts its pixel size to points.
 */
#include "engine/nodes/Texture2D.h"

#include "engine/scenes/Director.h"

namespace tw {

Texture2D::Texture2D(std::string name, TextureHandle handle)
    : m_name(std::move(name)),
      m_handle(handle),
      m_backendGeneration(Director::getInstance()->getBackendGeneration()) {}

Texture2D::~Texture2D() {
    Director* director = Director::getInstance();
    Backend* backend = director->getBackend();
    // The generation rises even when setBackend() gets the same pointer again, so handles from
    // before that call are not released here.
    if (m_handle && backend && director->getBackendGeneration() == m_backendGeneration) {
        backend->releaseTexture(m_handle);
    }
}

Size Texture2D::getContentSize() const {
    return Size(m_handle.pixelWidth / kPixelsPerPoint, m_handle.pixelHeight / kPixelsPerPoint);
}

}  // namespace tw
