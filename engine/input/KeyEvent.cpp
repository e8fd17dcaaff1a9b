/*
 * Turns key names into key events and back, using one table for the named keys and arithmetic on
 * KeyCode for the letters.
 */
#include "engine/input/KeyEvent.h"

#include <array>
#include <utility>

namespace tw {

namespace {

constexpr std::string_view kShift = "Shift+";

const std::array<std::pair<KeyCode, const char*>, 9> kNamedKeys = {{
    {KeyCode::Left, "Left"},
    {KeyCode::Right, "Right"},
    {KeyCode::Up, "Up"},
    {KeyCode::Down, "Down"},
    {KeyCode::Return, "Return"},
    {KeyCode::Space, "Space"},
    {KeyCode::Escape, "Escape"},
    {KeyCode::Tab, "Tab"},
    {KeyCode::F1, "F1"},
}};

}  // namespace

// Needs A to Z to stay adjacent and in order in KeyCode, as does the letter arithmetic in both
// conversions.
bool isLetterKey(KeyCode code) { return code >= KeyCode::A && code <= KeyCode::Z; }

KeyEvent keyFromName(const std::string& text) {
    KeyEvent key;
    std::string name = text;
    // The strict size test leaves a bare "Shift+" whole, so it matches no key and ends as Unknown.
    if (name.size() > kShift.size() && name.compare(0, kShift.size(), kShift) == 0) {
        key.shift = true;
        name = name.substr(kShift.size());
    }
    for (const auto& [code, spelled] : kNamedKeys) {
        if (name == spelled) key.code = code;
    }
    // Both cases give the same code and neither sets shift: "c" is A + 2, which is KeyCode::C.
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'A' && c <= 'Z')
            key.code = static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
        if (c >= 'a' && c <= 'z')
            key.code = static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
    }
    // Every unrecognised name gives the same default event, so "Shift+Foo" compares equal to
    // "Foo".
    if (key.code == KeyCode::Unknown) key.shift = false;
    return key;
}

std::string nameOfKey(const KeyEvent& key) {
    std::string name;
    for (const auto& [code, spelled] : kNamedKeys) {
        if (key.code == code) name = spelled;
    }
    if (isLetterKey(key.code)) {
        name = std::string(1, static_cast<char>('A' + (static_cast<int>(key.code) -
                                                       static_cast<int>(KeyCode::A))));
    }
    if (name.empty()) return "Unknown";
    return key.shift ? std::string(kShift) + name : name;
}

}  // namespace tw
