#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Classes/rules/FairShuffle.h"
#include "Classes/table/HandRecord.h"

// The table of a recorded hand as it stands after some of its messages: each chair's hand,
// melds and discard pile, the wall and the last thing that happened. With the hand's dealing
// order every hand is known from the deal on, and each message is checked against it (a
// tile a chair shows that it cannot hold by the seed is a problem); without it only the own
// hand is known and the others are counts until the end opens them. The replay steps
// through one of these; the fair deal check runs one to the end.
class ReplayTable {
  public:
    struct Meld {
        BYTE cbKind = 0;  // WIK_PENG or WIK_GANG
        BYTE cbTile = 0;
        WORD wProvideUser = 0;
        BYTE cbPublicCard = 0;  // 1 for a kong added to the chair's pung
        bool operator==(const Meld&) const = default;
    };
    struct Chair {
        std::vector<BYTE> hand;  // the known tiles, sorted
        int nHidden = 0;         // tiles held that this view does not know
        std::vector<Meld> melds;
        std::vector<BYTE> discards;  // the pile, claimed tiles taken off it
        bool bDeclared = false;
    };

    ReplayTable(WORD wOwnChair, const std::optional<DealingOrder>& order);

    // Applies the next message; empty when it fits, else what is wrong with it.
    std::string apply(const HandRecord::Message& message);

    bool knowsEveryHand() const { return m_order.has_value(); }
    bool isStarted() const { return m_bStarted; }
    const Chair& chair(WORD wChairID) const { return m_chairs[wChairID]; }
    WORD ownChair() const { return m_wOwnChair; }
    WORD bankerUser() const { return m_wBankerUser; }
    // The chair that acted last (drew, discarded, claimed), or INVALID_CHAIR.
    WORD actingUser() const { return m_wActingUser; }
    BYTE leftCardCount() const { return m_cbLeftCardCount; }
    // The chair whose discard lies last on its pile, not yet followed by a draw or a claim
    // (INVALID_CHAIR when none): the screen marks that tile.
    WORD lastDiscardUser() const { return m_wLastDiscardUser; }
    const std::optional<CMD_S_GameEnd>& gameEnd() const { return m_gameEnd; }
    // The tile the chair drew last, while it has not yet thrown or claimed since and no
    // other chair has; 0 when that is not so or this view does not know the tile.
    BYTE drawnTile(WORD wChairID) const { return wChairID == m_wDrawUser ? m_cbDrawnTile : 0; }
    // What the last message did, for a caption ("1号位 打出 15").
    const std::string& lastAction() const { return m_lastAction; }

  private:
    std::string start(const HandRecord::Message& message);
    std::string draw(const HandRecord::Message& message);
    std::string discard(const HandRecord::Message& message);
    std::string meld(const HandRecord::Message& message);
    std::string opened(const HandRecord::Message& message);
    std::string end(const HandRecord::Message& message);
    // Takes tiles out of a chair's hand: known ones must be there, unknown ones come out of
    // the hidden count. False when the chair cannot hold them.
    bool takeFrom(WORD wChairID, BYTE cbTile, int nCount);
    void addTo(WORD wChairID, BYTE cbTile);
    bool holds(WORD wChairID, const BYTE* cbTiles, std::size_t nCount) const;
    void takeOffPile(WORD wChairID, BYTE cbTile);

    WORD m_wOwnChair;
    std::optional<DealingOrder> m_order;
    Chair m_chairs[GAME_PLAYER];
    WORD m_wBankerUser = INVALID_CHAIR;
    WORD m_wActingUser = INVALID_CHAIR;
    WORD m_wLastDiscardUser = INVALID_CHAIR;
    WORD m_wDrawUser = INVALID_CHAIR;
    BYTE m_cbDrawnTile = 0;
    BYTE m_cbLeftCardCount = MAX_REPERTORY;
    unsigned m_nDraws = 0;
    bool m_bStarted = false;
    std::optional<CMD_S_GameEnd> m_gameEnd;
    std::string m_lastAction;
};

// A tile as its two hex digits, as records and messages name tiles.
std::string tileName(BYTE cbTile);
