/*
 * Shows text as a sprite by having the backend render it into a texture. Creation and the setters
 * store text or style and then call renderTexture(), which replaces both the texture and its rect,
 * so the node's picture and size change together. Each style setter renders at once, even for an
 * unchanged value.
 */
#include "engine/nodes/Label.h"

#include "engine/nodes/FontLocator.h"
#include "engine/scenes/Director.h"

namespace tw {

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextAlignment::Center,
                  VerticalTextAlignment::Top);
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize,
                     const Size& dimensions, TextAlignment hAlignment,
                     VerticalTextAlignment vAlignment) {
    auto* label = new Label();
    // Fields are filled directly, not through the setters, so creation renders just once.
    label->m_fontName = fontName;
    label->m_style.fontSize = fontSize;
    label->m_style.dimensions = dimensions;
    label->m_style.hAlignment = hAlignment;
    label->m_style.vAlignment = vAlignment;
    label->m_text = text;
    label->renderTexture();
    label->autorelease();
    return label;
}

void Label::setString(const std::string& text) {
    // Unchanged text costs no new texture, so callers may set it repeatedly.
    if (text == m_text) return;
    m_text = text;
    renderTexture();
}

void Label::setFontSize(float size) {
    m_style.fontSize = size;
    renderTexture();
}

void Label::setDimensions(const Size& dimensions) {
    m_style.dimensions = dimensions;
    renderTexture();
}

void Label::setHorizontalAlignment(TextAlignment alignment) {
    m_style.hAlignment = alignment;
    renderTexture();
}

void Label::setVerticalAlignment(VerticalTextAlignment alignment) {
    m_style.vAlignment = alignment;
    renderTexture();
}

void Label::renderTexture() {
    Backend* backend = Director::getInstance()->getBackend();
    Size box = m_style.dimensions;
    // Nothing to render still leaves a size: without a backend, a 100 x 20 box stays 100 x 20,
    // while a label with no box width shrinks to zero. Empty text in a box does go to the backend.
    if (!backend || (m_text.empty() && box.width <= 0)) {
        setTexture(nullptr);
        setTextureRect(Rect(Point(), box.width > 0 ? box : Size()));
        return;
    }
    m_style.fontFile = FontLocator::shared().fontFileFor(m_fontName);
    TextureHandle handle = backend->renderText(m_text, m_style);
    auto texture = RefPtr<Texture2D>::adopt(new Texture2D(std::string(), handle));
    setTexture(texture.get());
    setTextureRect(Rect(Point(), texture->getContentSize()));
}

}  // namespace tw
