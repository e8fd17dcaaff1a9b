/*
 * Draws a string as one quad per byte, each cut from a shared grid picture. setString() only
 * stores the text and derives the node's size; draw() works out the cells anew each time, so a
 * changing number needs no new texture. Cell sizes are kept in points and turned into pixels just
 * for the source rectangle.
 */
#include "engine/nodes/LabelAtlas.h"

#include "engine/nodes/TextureCache.h"

namespace tw {

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile,
                               unsigned itemWidth, unsigned itemHeight, unsigned startChar) {
    auto* label = new LabelAtlas();
    label->m_texture = TextureCache::getInstance()->addImage(charMapFile);
    label->m_itemWidth = itemWidth;
    label->m_itemHeight = itemHeight;
    label->m_startChar = startChar;
    // Must follow the item sizes, from which setString() computes the content size.
    label->setString(text);
    label->autorelease();
    return label;
}

void LabelAtlas::setString(const std::string& text) {
    m_text = text;
    setContentSize(
        Size(static_cast<float>(text.size() * m_itemWidth), static_cast<float>(m_itemHeight)));
}

void LabelAtlas::draw(RenderContext& context, const AffineTransform& toWorld, std::uint8_t opacity,
                      const Color3B& color) {
    if (!context.backend || !m_texture || m_texture->isEmpty() || m_itemWidth == 0 ||
        m_itemHeight == 0) {
        return;
    }
    const float density = Texture2D::kPixelsPerPoint;
    Size sheet = m_texture->getContentSize();
    // Partial cells are dropped: a 125 point sheet with 12 point items has 10 columns. The zero
    // check below also guards the % and / by columns.
    unsigned columns = static_cast<unsigned>(sheet.width) / m_itemWidth;
    unsigned rows = static_cast<unsigned>(sheet.height) / m_itemHeight;
    if (columns == 0 || rows == 0) return;
    for (std::size_t i = 0; i < m_text.size(); ++i) {
        // Unsigned, so bytes from 128 up do not turn negative.
        auto code = static_cast<unsigned char>(m_text[i]);
        // A character outside the sheet draws nothing but keeps its place, since the shift uses i.
        if (code < m_startChar || code - m_startChar >= columns * rows) continue;
        unsigned item = code - m_startChar;
        QuadCommand quad;
        quad.texture = m_texture->handle();
        // With startChar '0' and 4 columns, '7' is item 7: column 3, row 1.
        quad.sourcePixels = Rect(static_cast<float>(item % columns * m_itemWidth) * density,
                                 static_cast<float>(item / columns * m_itemHeight) * density,
                                 static_cast<float>(m_itemWidth) * density,
                                 static_cast<float>(m_itemHeight) * density);
        quad.size = Size(static_cast<float>(m_itemWidth), static_cast<float>(m_itemHeight));
        AffineTransform shift{1, 0, 0, 1, static_cast<float>(i * m_itemWidth), 0};
        quad.transform = toWorld * shift;
        quad.color = Color4B{color.r, color.g, color.b, opacity};
        quad.clipped = context.clipped;
        quad.clip = context.clip;
        quad.zOrder = getZOrder();
        quad.textureName = m_texture->name();
        if (i == 0) quad.text = m_text;
        context.backend->drawQuad(quad);
    }
}

}  // namespace tw
