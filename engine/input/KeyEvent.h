#pragma once

#include <string>

namespace tw {

// The keys the game answers: arrows, Return, Space, Escape, Tab, F1 and the letters.
enum class KeyCode {
    Unknown,
    Left,
    Right,
    Up,
    Down,
    Return,
    Space,
    Escape,
    Tab,
    F1,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
};

// One key pressed (auto-repeat included); `shift` held with it (Shift+Tab moves back).
struct KeyEvent {
    KeyCode code = KeyCode::Unknown;
    bool shift = false;
    bool operator==(const KeyEvent&) const = default;
};

// Key names as the command line and the help overlay write them: "Left", "Return", "Space",
// "Escape", "Tab", "F1", "A" … "Z", and "Shift+" before a name. Unknown for anything else.
KeyEvent keyFromName(const std::string& name);
std::string nameOfKey(const KeyEvent& key);
// A letter key (typed text while a text field has the keyboard).
bool isLetterKey(KeyCode code);

}  // namespace tw
