/*
 * Runs a hand from the deal to its end: startHand clears the table and deals the wall, then seat
 * commands move the turn along through discards and draws. A discard either waits for claims or
 * leads straight to the next chair's draw, and an empty wall settles the hand. The steps share the
 * tile counts in m_cbCardIndex, the wall read from its top down, and the turn fields
 * m_wCurrentUser and m_wProvideUser. Pending tiles move between these places in a fixed order, so
 * that tableIsOk finds each tile once after a command.
 */
#include "Classes/table/LocalGameServer.h"

#include <cstring>

#include "Classes/table/GameListenCard.h"
#include "Classes/table/GameOperateResult.h"
#include "Classes/table/GameOutCard.h"
#include "Classes/table/GameSendCard.h"
#include "Classes/table/LocalGameAIProcess.h"
#include "engine/core/Precondition.h"
#include "engine/core/Random.h"

namespace {

constexpr const char* kSource = "Classes/LocalGameServer";

}  // namespace

LocalGameServer::LocalGameServer(tw::Scheduler& scheduler)
    : m_scheduler(scheduler), m_gameLogic(tw::RefPtr<LocalGameLogic>::adopt(new LocalGameLogic)) {
    // Chair 0 stays without a receiver until setDelegate or setSeat fills it.
    for (WORD wChairID = 1; wChairID < GAME_PLAYER; ++wChairID) setComputerSeat(wChairID);
    repositTableFrameSink();
}

// The delayed steps capture a bare this, so they must be cancelled before the object goes.
LocalGameServer::~LocalGameServer() { m_scheduler.unscheduleAllForTarget(this); }

// Clears only what belongs to one hand; the banker, cell score, seed and seats carry over. It
// cancels no delayed step, which startHand does first.
void LocalGameServer::repositTableFrameSink() {
    m_wWinnerUser = INVALID_CHAIR;
    m_wCurrentUser = INVALID_CHAIR;
    m_wResumeUser = INVALID_CHAIR;
    m_wProvideUser = INVALID_CHAIR;
    m_cbProvideCard = 0;
    m_wOutCardUser = INVALID_CHAIR;
    m_cbOutCardData = 0;
    m_cbOutCardCount = 0;
    std::memset(m_cbDiscardCount, 0, sizeof(m_cbDiscardCount));
    std::memset(m_cbDiscardCard, 0, sizeof(m_cbDiscardCard));
    m_cbSendCardData = 0;
    // tableIsOk takes a zero here to mean that no hand has been dealt and skips its other checks.
    m_cbSendCardCount = 0;
    m_cbLeftCardCount = 0;
    std::memset(m_cbWallCard, 0, sizeof(m_cbWallCard));
    std::memset(m_cbCardIndex, 0, sizeof(m_cbCardIndex));
    std::memset(m_cbWeaveItemCount, 0, sizeof(m_cbWeaveItemCount));
    std::memset(m_WeaveItemArray, 0, sizeof(m_WeaveItemArray));
    std::memset(m_cbUserAction, 0, sizeof(m_cbUserAction));
    clearAnswers();
    // dispatchCardData refuses to draw while this is 0; OnUserOutCard sets it to 1.
    m_bSendStatus = 0;
    m_bGangStatus = 0;
    m_bGangShangPao = 0;
    m_bQiangGang = 0;
    m_cbGangCount = 1;
    std::memset(m_lGangScore, 0, sizeof(m_lGangScore));
    std::memset(m_lAllGangScore, 0, sizeof(m_lAllGangScore));
    std::memset(m_bUserListen, 0, sizeof(m_bUserListen));
    std::memset(m_bListenOutPending, 0, sizeof(m_bListenOutPending));
    m_wFirstListenUser = INVALID_CHAIR;
    std::memset(m_cbKouCard, 0, sizeof(m_cbKouCard));
    std::memset(m_cbKouCount, 0, sizeof(m_cbKouCount));
    m_cbChiHuCard = 0;
    std::memset(m_dwChiHuKind, 0, sizeof(m_dwChiHuKind));
    m_bHandSettled = 0;
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        m_ChiHuRight[wChairID].SetEmpty();
        m_ChiHuSubRight[wChairID].SetEmpty();
    }
}

void LocalGameServer::OnEventGameStart() {
    startHand(dealForSeed(HandSeed::fresh(), m_wBankerUser));
}

void LocalGameServer::startHand(const HandDeal& deal) {
    // A hand end still waiting from the last hand would otherwise run against the new one.
    m_scheduler.unscheduleAllForTarget(this);
    // Must come before the copy below, because it zeroes the wall.
    repositTableFrameSink();
    m_handSeed = deal.seed;
    std::memcpy(m_cbWallCard, deal.cbWallCard, sizeof(m_cbWallCard));
    // A deal that names no valid chair keeps the previous banker, or leaves dealFromWall to pick
    // one at random if there is none yet.
    if (deal.wBankerUser < GAME_PLAYER) m_wBankerUser = deal.wBankerUser;
    dealFromWall();
}

// Deals the shuffled wall: 13 tiles to each chair from the top of the wall, the banker's 14th
// as the first draw, then tells every seat its own hand.
void LocalGameServer::dealFromWall() {
    // The count is also the index just past the top undealt tile. From 84, chair 0 gets tiles 71
    // to 83, chair 1 58 to 70 and chair 2 45 to 57; the banker then draws tile 44, which leaves
    // 44.
    m_cbLeftCardCount = MAX_REPERTORY;
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        m_cbLeftCardCount -= HAND_CARD_COUNT;
        m_gameLogic->switchToCardIndex(&m_cbWallCard[m_cbLeftCardCount], HAND_CARD_COUNT,
                                       m_cbCardIndex[wChairID]);
    }
    if (m_wBankerUser == INVALID_CHAIR) m_wBankerUser = tw::random32() % GAME_PLAYER;

    m_cbSendCardCount++;
    m_cbSendCardData = m_cbWallCard[--m_cbLeftCardCount];
    m_cbProvideCard = m_cbSendCardData;
    // Provider and current chair being the same marks a turn that began with an own draw;
    // resumeTurn relies on this.
    m_wProvideUser = m_wBankerUser;
    m_wCurrentUser = m_wBankerUser;

    CChiHuRight ChiHuRight;
    CChiHuRight ChiHuSubRight;
    // The win test gets the 13 tiles and the drawn one separately, so the draw is counted into the
    // hand only afterwards.
    m_cbUserAction[m_wBankerUser] |= m_gameLogic->analyseChiHuCard(
        m_cbCardIndex[m_wBankerUser], m_WeaveItemArray[m_wBankerUser], 0, m_cbSendCardData,
        ChiHuRight, ChiHuSubRight, m_wBankerUser, m_cbKouCard[m_wBankerUser], 0);
    m_cbCardIndex[m_wBankerUser][m_gameLogic->switchToCardIndex(m_cbSendCardData)]++;

    sendGameStart();
}

bool LocalGameServer::OnGameWithCommand(WORD wSubCmdID, const void* pData, WORD wDataSize,
                                        WORD wChairID) {
    const bool bResult = runSeatCommand(wSubCmdID, pData, wDataSize, wChairID);
#ifndef NDEBUG
    // Refused commands are checked too, and the outcome does not alter the result returned.
    TW_PRECONDITION(kSource, tableIsOk());
#endif
    return bResult;
}

bool LocalGameServer::runSeatCommand(WORD wSubCmdID, const void* pData, WORD wDataSize,
                                     WORD wChairID) {
    if (!TW_PRECONDITION(kSource, wChairID < GAME_PLAYER)) return false;
    if (!TW_PRECONDITION(kSource, (pData != nullptr) || (wDataSize == 0))) return false;
    const auto* pBytes = static_cast<const BYTE*>(pData);
    switch (wSubCmdID) {
        case SUB_C_OUT_CARD:
            // clang-format off
            if (!TW_PRECONDITION(kSource, wDataSize==sizeof(CMD_S_OutCard))) return false;
            // clang-format on
            if (m_bHandSettled) return false;
            // Only the tile is taken from the message; the acting chair is the one the caller
            // passed.
            return OnUserOutCard(wChairID, pBytes[offsetof(CMD_S_OutCard, cbOutCardData)]);
        // A late answer to a hand already settled returns true and changes nothing, whereas the
        // other commands return false.
        case SUB_C_OPERATE_CARD:
            // clang-format off
            if (!TW_PRECONDITION(kSource, wDataSize==sizeof(CMD_C_OperateCard))) return false;
            // clang-format on
            if (m_bHandSettled) return true;
            return OnUserOperateCard(wChairID, pBytes[0], pBytes + 1);
        case SUB_C_LISTEN_CARD:
            if (m_bHandSettled) return false;
            return OnUserListenCard(wChairID);
        case SUB_C_KOU_CARD: {
            // clang-format off
            if (!TW_PRECONDITION(kSource, wDataSize==sizeof(CMD_C_KouCard))) return false;
            // clang-format on
            if (m_bHandSettled) return false;
            // pData is raw bytes with no promised alignment, hence the copy instead of a cast.
            CMD_C_KouCard KouCard;
            std::memcpy(&KouCard, pData, sizeof(KouCard));
            return OnUserKouCard(wChairID, KouCard);
        }
        default:
            return false;
    }
}

// The discarded tile stays in m_cbOutCardData while others may claim it, and reaches the discard
// pile only at the next draw.
bool LocalGameServer::OnUserOutCard(WORD chairID, BYTE cbCardData) {
    if (m_bHandSettled) return false;
    // clang-format off
    if (!TW_PRECONDITION(kSource, chairID==m_wCurrentUser)) return false;
    // clang-format on
    if (!TW_PRECONDITION(kSource, chairID < GAME_PLAYER)) return false;
    // clang-format off
    if (!TW_PRECONDITION(kSource, m_gameLogic->isValidCard(cbCardData)==true)) return false;
    // clang-format on
    if (!m_gameLogic->removeCard(m_cbCardIndex[chairID], cbCardData)) {
        TW_PRECONDITION(kSource, false);
        return false;
    }

    m_bSendStatus = 1;
    m_bGangStatus = 0;
    m_bQiangGang = 0;
    // dispatchCardData ORs new actions into this mask, so bits left from this turn would come back
    // with the chair's next draw.
    m_cbUserAction[chairID] = WIK_NULL;
    m_cbPerformAction[chairID] = WIK_NULL;
    m_bListenOutPending[chairID] = 0;
    m_cbOutCardCount++;
    m_wOutCardUser = chairID;
    m_cbOutCardData = cbCardData;
    // Seats hear of the discard while the discarder is still the current chair.
    sendOutCard(chairID, cbCardData);

    m_wProvideUser = chairID;
    m_cbProvideCard = cbCardData;
    // Set before claims are examined, so that an unclaimed discard finds the next chair ready.
    // Play runs 0, 2, 1, 0.
    m_wCurrentUser = nextChair(chairID);
    if (!estimateUserRespond(chairID, cbCardData, EstimatKind_OutCard, false)) {
        dispatchCardData(m_wCurrentUser, false);
        // Reset only when nobody can claim, so the claim check above still sees the value from
        // before the discard.
        m_bGangShangPao = 0;
        m_cbGangCount = 1;
    }
    if (m_bUserListen[chairID]) sendUpdateCard(chairID);
    return true;
}

bool LocalGameServer::dispatchCardData(WORD wCurrentUser, bool bTail) {
    // clang-format off
    if (!TW_PRECONDITION(kSource, wCurrentUser!=INVALID_CHAIR)) return false;
    // clang-format on
    if (!TW_PRECONDITION(kSource, wCurrentUser < GAME_PLAYER)) return false;
    if (m_bSendStatus != 1 || m_bHandSettled) return false;

    // Files the unclaimed discard before the wall is tested, so the last one also reaches its
    // pile. Zeroing the tile keeps it from being filed twice.
    if (m_wOutCardUser < GAME_PLAYER && m_cbOutCardData != 0) {
        m_cbDiscardCard[m_wOutCardUser][m_cbDiscardCount[m_wOutCardUser]++] = m_cbOutCardData;
        m_cbOutCardData = 0;
        m_wOutCardUser = INVALID_CHAIR;
    }
    if (m_cbLeftCardCount == 0) {
        // No winning tile and no provider: the hand ends drawn.
        m_cbChiHuCard = 0;
        m_wProvideUser = INVALID_CHAIR;
        settleHand();
        return true;
    }

    m_cbSendCardCount++;
    // bTail does not affect which tile is taken; it only travels with the event. With one tile
    // left this reads index 0 and leaves the wall empty.
    m_cbSendCardData = m_cbWallCard[--m_cbLeftCardCount];
    m_cbOutCardData = 0;
    m_wCurrentUser = wCurrentUser;
    m_wOutCardUser = INVALID_CHAIR;
    m_wProvideUser = wCurrentUser;
    m_cbProvideCard = m_cbSendCardData;

    BYTE* cbCardIndex = m_cbCardIndex[wCurrentUser];
    CChiHuRight ChiHuRight;
    CChiHuRight ChiHuSubRight;
    m_cbUserAction[wCurrentUser] |=
        analyseChiHuIfComplete(wCurrentUser, m_cbSendCardData, ChiHuRight, ChiHuSubRight);
    // Added after the win test, which takes the tile separately, but before the kong analysis,
    // which receives the counts with it included.
    cbCardIndex[m_gameLogic->switchToCardIndex(m_cbSendCardData)]++;
    // After the last tile no kong is offered, since no replacement could be drawn.
    if (m_cbLeftCardCount > 0) {
        tagGangCardResult GangCardResult{};
        m_cbUserAction[wCurrentUser] |= m_gameLogic->analyseGangCard(
            cbCardIndex, m_WeaveItemArray[wCurrentUser], m_cbWeaveItemCount[wCurrentUser],
            GangCardResult, wCurrentUser, m_bUserListen[wCurrentUser] != 0,
            m_cbKouCard[wCurrentUser], m_cbKouCount[wCurrentUser], m_cbSendCardData);
    }
    sendSendCard(wCurrentUser, m_cbSendCardData, bTail);
    return true;
}

void LocalGameServer::setSeat(WORD wChairID, LocalGameServerDelegate* pSeat) {
    if (!TW_PRECONDITION(kSource, wChairID < GAME_PLAYER)) return;
    // Each chair has either a receiver or an owned computer player, so setting one clears the
    // other.
    m_pAIProcess[wChairID].reset();
    m_pSeat[wChairID] = pSeat;
}

void LocalGameServer::setComputerSeat(WORD wChairID, ComputerPlayerLevel level) {
    if (!TW_PRECONDITION(kSource, wChairID < GAME_PLAYER)) return;
    m_pSeat[wChairID] = nullptr;
    m_pAIProcess[wChairID] = makeComputerPlayer(level, this, wChairID, m_scheduler);
}

// pData is kept as a bare pointer and must stay valid until the call, whose result is dropped. A
// new hand or the destructor cancels it.
void LocalGameServer::performSelector(DelayedMember member, void* pData, float fDelay) {
    m_scheduler.performAfter(this, fDelay, [this, member, pData] { (this->*member)(pData); });
}

// A won or drawn hand: from now on the table takes no seat command, and the hand record
// follows one second later.
void LocalGameServer::settleHand() {
    // Set at once rather than with the delayed step, so commands arriving within that second are
    // already turned away.
    m_bHandSettled = 1;
    performSelector(&LocalGameServer::OnEventGameEnd, nullptr, 1.0f);
}

// Tiles in a chair's concealed hand.
BYTE LocalGameServer::countHandCards(WORD wChairID) const {
    // Melds are not included: a chair with two melds and 7 concealed tiles gives 7 here, and
    // tableIsOk adds 3 for each meld to reach 13.
    BYTE cbCount = 0;
    for (BYTE cbCard : m_cbCardIndex[wChairID]) cbCount += cbCard;
    return cbCount;
}
