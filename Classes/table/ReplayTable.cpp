/*
 * Rebuilds the table of a recorded hand one message at a time and returns text whenever a message
 * contradicts what is known. apply first clears the short-lived marks for the last discard and the
 * fresh draw, then passes the message to one handler per command. The handlers copy the bytes into
 * a message struct, refuse a wrong size and change the chairs, mostly through takeFrom, addTo and
 * takeOffPile. A game start must come first, because the other handlers refuse to work until it
 * has set m_bStarted.
 */
#include "Classes/table/ReplayTable.h"

#include <algorithm>
#include <cstring>

#include "Classes/rules/ActionCodes.h"
#include "Classes/table/GameProtocol.h"

namespace {

// Copying instead of casting the pointer makes the buffer's alignment irrelevant, but Message must
// be trivially copyable. A size that differs by even one byte gives false and leaves out
// untouched.
template <class Message>
bool readAs(const HandRecord::Message& message, Message& out) {
    if (message.data.size() != sizeof(Message)) return false;
    std::memcpy(&out, message.data.data(), sizeof(Message));
    return true;
}

std::string chairName(WORD wChairID) { return std::to_string(wChairID) + "号位"; }

}  // namespace

std::string tileName(BYTE cbTile) {
    static constexpr char kDigits[] = "0123456789abcdef";
    // The high four bits pick the first digit and the low four the second: 0x15 gives "15", and 0
    // gives "00".
    return {kDigits[cbTile >> 4], kDigits[cbTile & 0x0f]};
}

ReplayTable::ReplayTable(WORD wOwnChair, const std::optional<DealingOrder>& order)
    : m_wOwnChair(wOwnChair), m_order(order) {}

std::string ReplayTable::apply(const HandRecord::Message& message) {
    // A draw or a claim ends the last discard's turn on the table.
    if (message.wSubCmdID == SUB_S_GAME_START || message.wSubCmdID == SUB_S_SEND_CARD ||
        message.wSubCmdID == SUB_S_OPERATE_RESULT) {
        m_wLastDiscardUser = INVALID_CHAIR;
    }
    // A new hand, a discard or a claim leaves no fresh draw in anyone's hand.
    if (message.wSubCmdID == SUB_S_GAME_START || message.wSubCmdID == SUB_S_OUT_CARD ||
        message.wSubCmdID == SUB_S_OPERATE_RESULT) {
        m_wDrawUser = INVALID_CHAIR;
    }
    switch (message.wSubCmdID) {
        case SUB_S_GAME_START:
            return start(message);
        case SUB_S_SEND_CARD:
            return draw(message);
        case SUB_S_OUT_CARD:
            return discard(message);
        case SUB_S_OPERATE_RESULT:
            return meld(message);
        // Both commands are read as CMD_S_ListenCard and so must have exactly its size.
        case SUB_S_LISTEN_CARD:
        case SUB_S_UPDATE_CARD:
            return opened(message);
        case SUB_S_GAME_END:
            return end(message);
        // Other commands move no tiles here, so they count as fitting and leave the caption as it
        // was.
        default:
            return "";
    }
}

bool ReplayTable::takeFrom(WORD wChairID, BYTE cbTile, int nCount) {
    Chair& chair = m_chairs[wChairID];
    // For a hand that is not known only nHidden exists, so the number of tiles can be checked but
    // not their values.
    const bool bKnown = m_order || wChairID == m_wOwnChair;
    if (!bKnown) {
        if (chair.nHidden < nCount) return false;
        chair.nHidden -= nCount;
        return true;
    }
    // Counting comes first so that a failed call leaves the hand whole. With two copies held, a
    // request for four returns false and both stay; the loop below can then rely on find
    // succeeding.
    if (std::count(chair.hand.begin(), chair.hand.end(), cbTile) < nCount) return false;
    for (int n = 0; n < nCount; ++n) {
        chair.hand.erase(std::find(chair.hand.begin(), chair.hand.end(), cbTile));
    }
    return true;
}

void ReplayTable::addTo(WORD wChairID, BYTE cbTile) {
    Chair& chair = m_chairs[wChairID];
    // Zero means a tile whose value this view does not know, so it only raises the count.
    if (cbTile == 0) {
        chair.nHidden++;
        return;
    }
    // Inserting at the upper bound keeps the hand sorted.
    chair.hand.insert(std::upper_bound(chair.hand.begin(), chair.hand.end(), cbTile), cbTile);
}

bool ReplayTable::holds(WORD wChairID, const BYTE* cbTiles, std::size_t nCount) const {
    // A hand that is not known cannot contradict anything.
    if (!m_order && wChairID != m_wOwnChair) return true;
    // Matches are erased from a copy, so showing the same tile twice needs two of it in the real
    // hand, which stays unchanged.
    std::vector<BYTE> held = m_chairs[wChairID].hand;
    for (std::size_t i = 0; i < nCount; ++i) {
        if (cbTiles[i] == 0) continue;
        const auto it = std::find(held.begin(), held.end(), cbTiles[i]);
        if (it == held.end()) return false;
        held.erase(it);
    }
    return true;
}

void ReplayTable::takeOffPile(WORD wChairID, BYTE cbTile) {
    std::vector<BYTE>& pile = m_chairs[wChairID].discards;
    // Only the newest discard can be taken off; a pile that is empty or ends in another tile stays
    // as it is.
    if (!pile.empty() && pile.back() == cbTile) pile.pop_back();
}

std::string ReplayTable::start(const HandRecord::Message& message) {
    CMD_S_GameStart start;
    if (!readAs(message, start) || start.wBankerUser >= GAME_PLAYER) return "发牌消息损坏";
    m_bStarted = true;
    m_wBankerUser = start.wBankerUser;
    m_wActingUser = start.wBankerUser;
    // The banker's extra tile is draw 0, so the first draw message reads draw position 1.
    m_nDraws = 1;
    m_cbLeftCardCount = MAX_REPERTORY - 3 * HAND_CARD_COUNT - 1;
    m_lastAction = "发牌, 庄家 " + chairName(m_wBankerUser);
    std::vector<BYTE> own;
    // Zeros are empty slots, not tiles; they must go before the comparison with the dealt hand.
    for (BYTE cbTile : start.cbCardData) {
        if (cbTile != 0) own.push_back(cbTile);
    }
    std::sort(own.begin(), own.end());
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        Chair& chair = m_chairs[wChairID];
        // Drops the melds, pile and declaration left from an earlier hand.
        chair = Chair{};
        const int nCount = HAND_CARD_COUNT + (wChairID == m_wBankerUser ? 1 : 0);
        if (m_order) {
            // A chair's HAND_CARD_COUNT tiles lie in a row from its deal position; the banker adds
            // the first tile of the draw sequence.
            const auto first = m_order->begin() + dealPosition(wChairID);
            chair.hand.assign(first, first + HAND_CARD_COUNT);
            if (wChairID == m_wBankerUser) chair.hand.push_back((*m_order)[drawPosition(0)]);
            std::sort(chair.hand.begin(), chair.hand.end());
        } else if (wChairID == m_wOwnChair) {
            chair.hand = own;
        } else {
            chair.nHidden = nCount;
        }
    }
    // Vector equality depends on order, which is why both sides were sorted. On a mismatch the
    // table still keeps the hand from the dealing order.
    if (m_order && own != m_chairs[m_wOwnChair].hand) return "自己的起手牌与种子不符";
    return "";
}

std::string ReplayTable::draw(const HandRecord::Message& message) {
    CMD_S_SendCard card;
    if (!m_bStarted || !readAs(message, card) || card.wSendCardUser >= GAME_PLAYER)
        return "摸牌消息损坏";
    // Tested before the decrement below, which would wrap the unsigned count from 0 to 255.
    if (m_cbLeftCardCount == 0) return "摸牌多于牌墙";
    BYTE cbTile = card.cbCardData;
    if (m_order) {
        // The dealing order supplies the tile for every chair, and only the own chair's message is
        // compared with it. A mismatch returns before the counters or the hand change.
        cbTile = (*m_order)[drawPosition(m_nDraws)];
        if (card.wSendCardUser == m_wOwnChair && card.cbCardData != cbTile) {
            return "自己摸到 " + tileName(card.cbCardData) + ", 种子应为 " + tileName(cbTile);
        }
    }
    // A draw after a kong takes the next position in the same sequence; bTail affects only the
    // caption.
    m_nDraws++;
    m_cbLeftCardCount--;
    m_wActingUser = card.wSendCardUser;
    m_wDrawUser = card.wSendCardUser;
    m_cbDrawnTile = cbTile;
    addTo(card.wSendCardUser, cbTile);
    m_lastAction = chairName(card.wSendCardUser) + " 摸牌" + (card.bTail ? "(杠后)" : "") +
                   (cbTile != 0 ? " " + tileName(cbTile) : "");
    return "";
}

std::string ReplayTable::discard(const HandRecord::Message& message) {
    CMD_S_OutCard card;
    if (!m_bStarted || !readAs(message, card) || card.wOutCardUser >= GAME_PLAYER)
        return "出牌消息损坏";
    // The acting chair and caption are set before the check, so they describe a refused discard
    // too, though its tile never reaches the pile.
    m_wActingUser = card.wOutCardUser;
    m_lastAction = chairName(card.wOutCardUser) + " 打出 " + tileName(card.cbOutCardData);
    if (!takeFrom(card.wOutCardUser, card.cbOutCardData, 1)) {
        return chairName(card.wOutCardUser) + "打出 " + tileName(card.cbOutCardData) +
               ", 按种子不在其手中";
    }
    m_chairs[card.wOutCardUser].discards.push_back(card.cbOutCardData);
    m_wLastDiscardUser = card.wOutCardUser;
    return "";
}

// A pung or kong of a discard takes two or three from the hand and the tile off the pile; an
// own kong takes four (concealed) or one (added to the chair's pung).
std::string ReplayTable::meld(const HandRecord::Message& message) {
    CMD_S_OperateResult result;
    if (!m_bStarted || !readAs(message, result) || result.wOperateUser >= GAME_PLAYER ||
        result.wProvideUser >= GAME_PLAYER)
        return "吃碰消息损坏";
    const WORD wUser = result.wOperateUser;
    const BYTE cbTile = result.cbOperateCard[0];
    // Other codes move no tiles and count as fitting, although apply has already cleared the
    // discard and draw marks.
    if (result.cbOperateCode != WIK_PENG && result.cbOperateCode != WIK_GANG) return "";
    m_wActingUser = wUser;
    std::vector<Meld>& melds = m_chairs[wUser].melds;
    // Melds and pile follow the message even when the hand lacks the tiles; only the returned text
    // reports the mismatch.
    bool bFits = true;
    if (result.wProvideUser != wUser) {
        bFits = takeFrom(wUser, cbTile, result.cbOperateCode == WIK_PENG ? 2 : 3);
        takeOffPile(result.wProvideUser, cbTile);
        melds.push_back({result.cbOperateCode, cbTile, result.wProvideUser, 0});
    } else {
        // An existing pung of this tile is turned into a kong in place, so the chair does not end
        // up with two melds of it.
        const auto pung = std::find_if(melds.begin(), melds.end(), [&](const Meld& m) {
            return m.cbKind == WIK_PENG && m.cbTile == cbTile;
        });
        if (pung != melds.end()) {
            bFits = takeFrom(wUser, cbTile, 1);
            *pung = {WIK_GANG, cbTile, wUser, 1};
        } else {
            bFits = takeFrom(wUser, cbTile, 4);
            melds.push_back({WIK_GANG, cbTile, wUser, 0});
        }
    }
    m_lastAction =
        chairName(wUser) + (result.cbOperateCode == WIK_PENG ? " 碰 " : " 杠 ") + tileName(cbTile);
    return bFits ? "" : chairName(wUser) + "的 " + tileName(cbTile) + " 组合按种子不在其手中";
}

std::string ReplayTable::opened(const HandRecord::Message& message) {
    CMD_S_ListenCard card;
    // holds reads as many tiles as the message claims, so the count is capped before it is used.
    if (!m_bStarted || !readAs(message, card) || card.wChairID >= GAME_PLAYER ||
        card.cbCardCount > MAX_COUNT)
        return "亮牌消息损坏";
    m_chairs[card.wChairID].bDeclared = true;
    m_wActingUser = card.wChairID;
    m_lastAction = chairName(card.wChairID) + " 亮牌";
    if (holds(card.wChairID, card.cbCardData, card.cbCardCount)) return "";
    return chairName(card.wChairID) + "亮出的牌按种子不在其手中";
}

// A tile won off a discard joins each winner's hand. Hands this view did not know are taken
// from the end, which shows them all; known ones must agree with it (a robbed kong's tile
// may stand in the winner's hand besides).
std::string ReplayTable::end(const HandRecord::Message& message) {
    CMD_S_GameEnd end;
    if (!m_bStarted || !readAs(message, end)) return "结算消息损坏";
    m_gameEnd = end;
    m_lastAction = "结算";
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        if (end.cbCardCount[wChairID] > MAX_COUNT) return "结算消息损坏";
        // A winner's own draw is already in its hand, so only a tile provided by another chair is
        // added.
        const bool bWonOffTile = end.dwChiHuKind[wChairID] == WIK_CHI_HU &&
                                 end.wProvideUser != wChairID && end.cbProvideCard != 0;
        if (bWonOffTile) addTo(wChairID, end.cbProvideCard);
    }
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        Chair& chair = m_chairs[wChairID];
        const BYTE* cbTiles = end.cbCardData[wChairID];
        const BYTE cbCount = end.cbCardCount[wChairID];
        if (!m_order && wChairID != m_wOwnChair) {
            chair.hand.assign(cbTiles, cbTiles + cbCount);
            std::sort(chair.hand.begin(), chair.hand.end());
            // The opened tiles replace the count; keeping both would count them twice.
            chair.nHidden = 0;
            continue;
        }
        // Matching runs one way: each tile the end lists must be found and is used up, while
        // leftovers are allowed because the provided tile was added as a spare.
        std::vector<BYTE> held = chair.hand;
        if (end.cbProvideCard != 0) held.push_back(end.cbProvideCard);
        for (BYTE i = 0; i < cbCount; ++i) {
            const auto it = std::find(held.begin(), held.end(), cbTiles[i]);
            if (it == held.end()) return chairName(wChairID) + "结算时的手牌按种子不在其手中";
            held.erase(it);
        }
    }
    return "";
}
