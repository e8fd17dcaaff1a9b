/*
 * Wraps a framework text field in a touch layer and forwards text, limit and masking to it.
 * Creation runs the base layer's init, builds the field and then hands it to the base as the
 * tracked node; onClickTrackNode turns the base's decision into opening or closing the keyboard.
 * The forwarding methods use the field unchecked, so they need a successful initWithPlaceHolder
 * first.
 */
#include "Classes/plaza/SPTextFieldTTF.h"

#include "engine/core/Create.h"

SPTextFieldTTF* SPTextFieldTTF::textFieldWithPlaceHolder(const std::string& placeholder,
                                                         const tw::Size& dimensions,
                                                         tw::TextAlignment alignment,
                                                         const std::string& fontName,
                                                         float fontSize) {
    return tw::create<SPTextFieldTTF>(&SPTextFieldTTF::initWithPlaceHolder, placeholder, dimensions,
                                      alignment, fontName, fontSize);
}

bool SPTextFieldTTF::initWithPlaceHolder(const std::string& placeholder, const tw::Size& dimensions,
                                         tw::TextAlignment alignment, const std::string& fontName,
                                         float fontSize) {
    // If the base layer fails, the field is not built and m_pTextField stays null.
    if (!KeyboardNotificationLayer::init()) return false;
    m_pTextField = tw::TextField::create(placeholder, fontName, fontSize, dimensions);
    // This layer decides when the field edits; the field's own touch handling stays off.
    m_pTextField->setTouchEnabled(false);
    // With its lower left corner on the layer's origin, the field stands exactly where a caller
    // positions the layer.
    m_pTextField->setAnchorPoint(tw::Point(0, 0));
    m_pTextField->setPosition(0, 0);
    m_pTextField->setHorizontalAlignment(alignment);
    m_pTextField->setTextColor(tw::Color3B{0, 0, 0});
    m_pTextField->setDelegate(this);
    addChild(m_pTextField);
    setTrackNode(m_pTextField);
    return true;
}

// The limit is for typing: a remembered password digest (32 characters) is put in whole.
void SPTextFieldTTF::setString(const std::string& text) {
    // The limit is saved, set to 0 around the assignment and put back, so the next typed character
    // is again held to the caller's count, such as 25.
    const unsigned limit = m_pTextField->getMaxLength();
    m_pTextField->setMaxLength(0);
    m_pTextField->setString(text);
    m_pTextField->setMaxLength(limit);
}

std::string SPTextFieldTTF::getString() const { return m_pTextField->getString(); }

void SPTextFieldTTF::setMaxCount(unsigned count) { m_pTextField->setMaxLength(count); }

void SPTextFieldTTF::setSecureTextEntry(bool secure) { m_pTextField->setSecureTextEntry(secure); }

void SPTextFieldTTF::onClickTrackNode(bool clicked) {
    if (clicked) {
        attachWithIME();
    } else {
        detachWithIME();
    }
}

void SPTextFieldTTF::attachWithIME() { m_pTextField->attachWithIME(); }

void SPTextFieldTTF::detachWithIME() { m_pTextField->detachWithIME(); }
