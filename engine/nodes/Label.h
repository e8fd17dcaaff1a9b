#pragma once

#include <string>

#include "engine/backend/Backend.h"
#include "engine/nodes/Sprite.h"

namespace tw {

// A TrueType text: a single line, or a box of fixed dimensions with the text wrapped and
// aligned inside. Every font name maps to the CJK font the FontLocator finds (the stored
// setting "fontFile" overrides it), so Chinese text always shows. The texture is rendered
// again when the text changes; setColor tints it.
class Label : public Sprite {
  public:
    static Label* create(const std::string& text, const std::string& fontName, float fontSize);
    static Label* create(const std::string& text, const std::string& fontName, float fontSize,
                         const Size& dimensions, TextAlignment hAlignment,
                         VerticalTextAlignment vAlignment = VerticalTextAlignment::Top);

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    const std::string& getFontName() const { return m_fontName; }
    float getFontSize() const { return m_style.fontSize; }
    void setFontSize(float size);
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return m_style.dimensions; }
    void setHorizontalAlignment(TextAlignment alignment);
    void setVerticalAlignment(VerticalTextAlignment alignment);
    VerticalTextAlignment getVerticalAlignment() const { return m_style.vAlignment; }

  protected:
    const std::string& describedText() const override { return m_text; }

  private:
    void renderTexture();

    std::string m_text;
    std::string m_fontName;
    TextStyle m_style;
};

// The class name the table code knows from the framework.
using LabelTTF = Label;

}  // namespace tw
