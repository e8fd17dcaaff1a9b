#pragma once

#include <string>

#include "Classes/plaza/KeyboardNotificationLayer.h"

// SPTextFieldTTF is one text input of the login and registration screens: a touch layer that
// holds a framework text field (black text, anchored at its lower left corner) and tracks it.
// A tap on the field opens the keyboard for it, a tap elsewhere closes it; while the keyboard
// would cover the field, the field moves up above it.
class SPTextFieldTTF : public KeyboardNotificationLayer {
  public:
    static SPTextFieldTTF* textFieldWithPlaceHolder(const std::string& placeholder,
                                                    const tw::Size& dimensions,
                                                    tw::TextAlignment alignment,
                                                    const std::string& fontName, float fontSize);
    bool initWithPlaceHolder(const std::string& placeholder, const tw::Size& dimensions,
                             tw::TextAlignment alignment, const std::string& fontName,
                             float fontSize);

    // The whole text, whatever the maximum count.
    void setString(const std::string& text);
    std::string getString() const;
    // At most `count` characters can be typed.
    void setMaxCount(unsigned count);
    void setSecureTextEntry(bool secure);

    // Starts (true) or ends (false) editing.
    void onClickTrackNode(bool clicked) override;
    void attachWithIME();
    void detachWithIME();

    tw::TextField* textField() const { return m_pTextField; }

  private:
    tw::TextField* m_pTextField = nullptr;  // a child, the tracked node
};
