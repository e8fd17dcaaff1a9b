/*
 * Wraps a texture in an autoreleased node, fetching it through the texture cache when given a file
 * name, and overrides no drawing.
 */
#include "engine/nodes/SpriteBatchNode.h"

#include "engine/nodes/TextureCache.h"

namespace tw {

SpriteBatchNode* SpriteBatchNode::create(const std::string& file) {
    return createWithTexture(TextureCache::getInstance()->addImage(file));
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture) {
    auto* batch = new SpriteBatchNode();
    batch->m_texture = texture;
    batch->autorelease();
    return batch;
}

}  // namespace tw
