#pragma once

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Texture2D.h"

namespace tw {

// A parent of sprites that all use one texture. It draws its children like any node; the
// texture it holds is the one its sprites are cut from (getTexture()).
class SpriteBatchNode : public Node {
  public:
    static SpriteBatchNode* create(const std::string& file);
    static SpriteBatchNode* createWithTexture(Texture2D* texture);

    Texture2D* getTexture() const { return m_texture.get(); }

  private:
    RefPtr<Texture2D> m_texture;
};

}  // namespace tw
