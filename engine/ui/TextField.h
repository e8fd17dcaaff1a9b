#pragma once

#include <string>

#include "engine/backend/Backend.h"
#include "engine/nodes/Layer.h"

namespace tw {

class Label;
class TextField;

// Hears when a text field's keyboard appears or goes, with the keyboard's rectangle in design
// points (screens move their fields above it), and when its text changes or Return is pressed.
class TextFieldDelegate {
  public:
    virtual ~TextFieldDelegate() = default;
    virtual void textFieldKeyboardWillShow(TextField* /*field*/, const Rect& /*keyboard*/) {}
    virtual void textFieldKeyboardWillHide(TextField* /*field*/, const Rect& /*keyboard*/) {}
    virtual void textFieldTextChanged(TextField* /*field*/) {}
    virtual void textFieldDidReturn(TextField* /*field*/) {}
};

// A one-line text input: shows its placeholder (grey) while empty, its text otherwise (in the
// text colour, white unless set), or one '*' per character with secure entry. While an input
// method composes a character, the composition is shown after the text (not in a secure field)
// and counts for nothing until committed. A tap on it (or attachWithIME) gives it the keyboard:
// typed text goes to it, up to the maximum length in characters (0: no limit); a tap elsewhere
// or detachWithIME takes the keyboard away. Only one field has the keyboard at a time.
class TextField : public Layer {
  public:
    static TextField* create(const std::string& placeholder, const std::string& fontName,
                             float fontSize, const Size& dimensions);
    TextField(const std::string& placeholder, const std::string& fontName, float fontSize,
              const Size& dimensions);
    ~TextField() override;

    void setDelegate(TextFieldDelegate* delegate) { m_delegate = delegate; }
    void setPlaceholder(const std::string& placeholder);
    const std::string& getPlaceholder() const { return m_placeholder; }
    void setMaxLength(unsigned characters) { m_maxLength = characters; }
    unsigned getMaxLength() const { return m_maxLength; }
    void setTextColor(const Color3B& color);
    void setHorizontalAlignment(TextAlignment alignment);
    void setSecureTextEntry(bool secure);
    bool isSecureTextEntry() const { return m_secure; }
    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    // What the field shows (the placeholder, the text, or its mask).
    std::string displayedText() const;

    bool attachWithIME();
    void detachWithIME();
    bool isAttached() const;
    // Typed text (UTF-8); characters beyond the maximum length are dropped.
    void insertText(const std::string& utf8);
    void deleteBackward();
    // The input method's text not yet committed (empty: none).
    void setComposition(const std::string& utf8);
    const std::string& getComposition() const { return m_composition; }
    void returnPressed();

    // The on-screen keyboard's rectangle while shown: the foot of the window, or empty where
    // the backend has no such keyboard.
    static Rect keyboardRect();
    // The field that has the keyboard, if any; typed input goes to it.
    static TextField* focused();

    bool touchBegan(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void onExit() override;

  private:
    void refresh();

    std::string m_placeholder;
    std::string m_text;
    std::string m_composition;
    Color3B m_textColor = kColorWhite;
    unsigned m_maxLength = 0;
    bool m_secure = false;
    Label* m_label = nullptr;
    TextFieldDelegate* m_delegate = nullptr;
};

}  // namespace tw
