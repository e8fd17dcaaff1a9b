/*
 * Text entry for one field at a time. A touch released inside the box, or a direct attachWithIME,
 * makes the field the focused one and starts the backend's text input; detachWithIME undoes that
 * and tells the delegate. Inserted and deleted text changes m_text, while m_composition holds
 * uncommitted input apart from it. Changes to either, or to the look, end in refresh, which
 * derives the label's string and colour from the current state. The focus is one file-wide
 * pointer, so attaching a field first detaches the previous one.
 */
#include "engine/ui/TextField.h"

#include "engine/backend/Backend.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Label.h"
#include "engine/scenes/Director.h"

namespace tw {

namespace {

// Does not own the field. detachWithIME and the destructor clear it, so it does not outlast the
// field it names.
TextField* g_focused = nullptr;

// Number of UTF-8 characters in `text`.
std::size_t characterCount(const std::string& text) {
    std::size_t count = 0;
    for (unsigned char c : text) {
        // Continuation bytes have the form 10xxxxxx and are skipped: "é" (C3 A9) counts as 1.
        if ((c & 0xC0) != 0x80) ++count;
    }
    return count;
}

// The first character of `text`, with its continuation bytes.
std::size_t firstCharacterLength(const std::string& text, std::size_t at) {
    // Starts one past `at`, so the result is at least 1 even on a stray continuation byte and the
    // loop in insertText keeps advancing.
    std::size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    return end - at;
}

}  // namespace

TextField* TextField::create(const std::string& placeholder, const std::string& fontName,
                             float fontSize, const Size& dimensions) {
    auto* field = new TextField(placeholder, fontName, fontSize, dimensions);
    field->autorelease();
    return field;
}

TextField::TextField(const std::string& placeholder, const std::string& fontName, float fontSize,
                     const Size& dimensions)
    : m_placeholder(placeholder) {
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(dimensions);
    m_label = Label::create("", fontName, fontSize, dimensions, TextAlignment::Left,
                            VerticalTextAlignment::Center);
    m_label->setAnchorPoint(Point(0, 0));
    addChild(m_label);
    setTouchPriority(-1);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    refresh();
}

TextField::~TextField() {
    if (g_focused == this) g_focused = nullptr;
}

void TextField::setPlaceholder(const std::string& placeholder) {
    m_placeholder = placeholder;
    refresh();
}

void TextField::setSecureTextEntry(bool secure) {
    m_secure = secure;
    refresh();
}

void TextField::setString(const std::string& text) {
    // Going through insertText applies the length limit and the line-break rule here too. The
    // refresh afterwards is for text of which nothing is accepted: insertText then redraws
    // nothing, and the label would keep the old string.
    m_text.clear();
    insertText(text);
    refresh();
}

void TextField::setTextColor(const Color3B& color) {
    m_textColor = color;
    refresh();
}

void TextField::setHorizontalAlignment(TextAlignment alignment) {
    m_label->setHorizontalAlignment(alignment);
}

std::string TextField::displayedText() const {
    // One '*' per character, not per byte: "aé" is 3 bytes and shows as "**".
    if (m_secure) return m_text.empty() ? m_placeholder : std::string(characterCount(m_text), '*');
    if (m_text.empty() && m_composition.empty()) return m_placeholder;
    return m_text + m_composition;
}

void TextField::refresh() {
    m_label->setString(displayedText());
    // Has to match the cases in which displayedText returns the placeholder; change the two
    // together, or the text gets the wrong colour.
    const bool placeholder = m_text.empty() && (m_secure || m_composition.empty());
    m_label->setColor(placeholder ? Color3B{160, 160, 160} : m_textColor);
}

void TextField::setComposition(const std::string& utf8) {
    if (utf8 == m_composition) return;
    // Without a line break find_first_of gives npos, and substr keeps the whole string.
    m_composition = utf8.substr(0, utf8.find_first_of("\r\n"));
    refresh();
}

bool TextField::isAttached() const { return g_focused == this; }

TextField* TextField::focused() { return g_focused; }

Rect TextField::keyboardRect() {
    Director* director = Director::getInstance();
    const Backend* backend = director->getBackend();
    return Rect(0, 0, director->getWinSize().width, backend ? backend->screenKeyboardHeight() : 0);
}

bool TextField::attachWithIME() {
    if (g_focused == this) return true;
    // The old field leaves first, so its stopTextInput and hide callback come before this field's
    // startTextInput and show callback.
    if (g_focused) g_focused->detachWithIME();
    g_focused = this;
    if (Backend* backend = Director::getInstance()->getBackend()) {
        backend->startTextInput(
            nodeToWorldTransform().applyToRect(Rect(Point(), getContentSize())));
    }
    if (m_delegate) m_delegate->textFieldKeyboardWillShow(this, keyboardRect());
    return true;
}

void TextField::detachWithIME() {
    if (g_focused != this) return;
    // Cleared before the delegate is called, so isAttached is already false in the callback and a
    // nested detachWithIME returns at once.
    g_focused = nullptr;
    setComposition("");
    if (Backend* backend = Director::getInstance()->getBackend()) backend->stopTextInput();
    if (m_delegate) m_delegate->textFieldKeyboardWillHide(this, keyboardRect());
}

void TextField::insertText(const std::string& utf8) {
    std::size_t line = utf8.find_first_of("\r\n");
    std::string typed = utf8.substr(0, line);
    std::size_t used = characterCount(m_text);
    std::string accepted;
    // With "abc" held and a limit of 5, inserting "défg\nxy" starts at used = 3, takes "d" and the
    // two bytes of "é", and stops at 5. The text becomes "abcdé", "xy" is dropped, and the line
    // break then calls returnPressed.
    for (std::size_t at = 0; at < typed.size(); ++used) {
        if (m_maxLength != 0 && used >= m_maxLength) break;
        std::size_t length = firstCharacterLength(typed, at);
        accepted.append(typed, at, length);
        at += length;
    }
    if (!accepted.empty()) {
        m_text += accepted;
        refresh();
        if (m_delegate) m_delegate->textFieldTextChanged(this);
    }
    // A line break ends the input instead of entering it.
    if (line != std::string::npos) returnPressed();
}

void TextField::deleteBackward() {
    if (m_text.empty()) return;
    // Steps back over continuation bytes to the lead byte, so a whole character goes: in "aé" (61
    // C3 A9) it moves from index 2 to 1, and "a" is left.
    std::size_t at = m_text.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(m_text[at]) & 0xC0) == 0x80) --at;
    m_text.erase(at);
    refresh();
    if (m_delegate) m_delegate->textFieldTextChanged(this);
}

void TextField::returnPressed() {
    // The delegate hears Return while the field is still attached. If it moves the focus to
    // another field, this one is detached by that, and the call below leaves the new focus alone.
    if (m_delegate) m_delegate->textFieldDidReturn(this);
    detachWithIME();
}

bool TextField::touchBegan(Touch* touch) {
    if (!isVisible()) return false;
    Point local = convertTouchToNodeSpace(touch);
    if (Rect(Point(), getContentSize()).containsPoint(local)) return true;
    // A touch elsewhere takes the keyboard away and goes on to whatever is under it.
    detachWithIME();
    return false;
}

void TextField::touchEnded(Touch* touch) {
    Point local = convertTouchToNodeSpace(touch);
    // Focus is taken on release, so a touch that began inside but is lifted outside does not
    // attach the field.
    if (Rect(Point(), getContentSize()).containsPoint(local)) attachWithIME();
}

void TextField::onExit() {
    // A field that left the scene would otherwise stay in g_focused and keep receiving typed
    // input.
    detachWithIME();
    Layer::onExit();
}

}  // namespace tw
