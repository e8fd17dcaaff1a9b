#pragma once

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Texture2D.h"

namespace tw {

// A text drawn from a strip of equally sized character pictures (digit strips): character c
// is the picture's item number (c - startChar), items left to right, top row first. Item
// sizes are in points.
class LabelAtlas : public Node {
  public:
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile,
                              unsigned itemWidth, unsigned itemHeight, unsigned startChar);

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    Texture2D* getTexture() const { return m_texture.get(); }

    void draw(RenderContext& context, const AffineTransform& toWorld, std::uint8_t opacity,
              const Color3B& color) override;

  private:
    std::string m_text;
    RefPtr<Texture2D> m_texture;
    unsigned m_itemWidth = 0;
    unsigned m_itemHeight = 0;
    unsigned m_startChar = 0;
};

}  // namespace tw
