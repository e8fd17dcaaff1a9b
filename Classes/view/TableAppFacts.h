#pragma once

#include <cstdint>

// TableAppFacts gathers the few application facts the table screen reads while it plays: the
// play mode, the voice dialect, the piano-note setting, the vibration setting and the own
// user record's id, chair and status. The table screen does not know the application object:
// the program installs a Source over it, and a test installs a Source of its own. Without a
// Source the stored settings give the dialect and piano notes, the table is an offline one
// with the own player on chair 0, and nothing vibrates.
namespace TableAppFacts {

class Source {
  public:
    virtual ~Source() = default;
    virtual bool isNetworkGame() const = 0;
    virtual bool isChinese() const = 0;
    virtual bool isPower() const = 0;
    virtual std::uint32_t ownUserId() const = 0;
    virtual std::uint16_t ownUserChair() const = 0;
    virtual std::uint8_t ownUserStatus() const = 0;
    virtual void vibrate() const = 0;
};

// Installs the application's facts (nullptr: back to the stored settings); not owned.
void setSource(const Source* source);

bool isNetworkGame();
// 0 the regional dialect, 1 Mandarin: the first number of every voice clip name.
int dialect();
bool pianoEffects();
// The stored vibration setting, read where used.
bool vibration();
void vibrate();
std::uint32_t ownUserId();
std::uint16_t ownUserChair();
std::uint8_t ownUserStatus();

}  // namespace TableAppFacts
