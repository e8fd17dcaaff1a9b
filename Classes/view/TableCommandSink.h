#pragma once

#include <cstdint>
#include <vector>

// A seated player as the table screen needs to know them: the chair and the voice (gender
// byte: 1 male, 2 female, 0 undisclosed).
struct TableSeatedUser {
    std::uint16_t wChairID = 0;
    std::uint8_t cbGender = 0;
};

// TableCommandSink is the one way back from the table on screen to the game it shows: the
// player's discards, claim answers, ready-hand and kept-back declarations, the auto-play flag,
// and what the turn clock does when the own time runs out. The offline scene and the online
// scene each install one; the view asks for the one of the current play mode (the
// application's network flag), so the table classes never know which game runs them.
class TableCommandSink {
  public:
    virtual ~TableCommandSink() = default;

    virtual void outCard(std::uint8_t cbCard) = 0;
    virtual void operateCard(std::uint8_t cbCard, std::uint8_t cbCode) = 0;
    virtual void listenCard() = 0;
    virtual void kouCard(const std::uint8_t* cbCards, int count) = 0;

    // Auto-play (trustee mode) of the own seat.
    virtual bool isTrustee() const = 0;
    // The auto-play button pressed with no sender: switches auto-play on or off.
    virtual void setStusteeStatusCallback() = 0;
    // The back button pressed with no sender: leaves the table, closing a result screen that
    // is pushed over the game.
    virtual void backGameCallback() = 0;
    // The chat button pressed with no sender: opens or closes the chat panel.
    virtual void openChat() {}

    // The chair the own player sits on, and the players seated (the scene's player list).
    virtual std::uint16_t ownChair() const = 0;
    virtual std::vector<TableSeatedUser> seatedUsers() const = 0;

    // The scenes register themselves here while they live (nullptr to leave).
    static void install(bool isNetworkGame, TableCommandSink* sink);
    // The sink of the current play mode, or nullptr when no game scene is running.
    static TableCommandSink* active();
    // The sink of the given play mode, for a widget that keeps the mode it was made in.
    static TableCommandSink* ofMode(bool isNetworkGame);
};
