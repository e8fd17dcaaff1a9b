#include <cstring>

#include "Classes/table/LocalGameServer.h"
#include "engine/core/Precondition.h"

// Claims on a discard, kongs, wins and ready-hand declarations of the offline table.

namespace {

constexpr const char* kSource = "Classes/LocalGameServer";

// The one action of a mask that arbitration carries out: a win before a kong before a pung.
BYTE strongestAction(BYTE cbActionMask) {
    for (BYTE cbAction : {WIK_CHI_HU, WIK_GANG, WIK_PENG}) {
        if (cbActionMask & cbAction) return cbAction;
    }
    return WIK_NULL;
}

}  // namespace

bool LocalGameServer::estimateUserRespond(WORD wCenterUser, BYTE cbCenterCard,
                                          enEstimatKind EstimatKind, bool bQiangGang) {
    if (!TW_PRECONDITION(kSource, wCenterUser < GAME_PLAYER)) return false;
    clearAnswers();
    std::memset(m_cbUserAction, 0, sizeof(m_cbUserAction));

    bool bAroseAction = false;
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        if (wChairID == wCenterUser) continue;
        m_cbUserAction[wChairID] =
            estimateOffer(wChairID, wCenterUser, cbCenterCard, EstimatKind, bQiangGang);
        if (m_cbUserAction[wChairID] != WIK_NULL) bAroseAction = true;
    }
    if (!bAroseAction) return false;

    m_wProvideUser = wCenterUser;
    m_cbProvideCard = cbCenterCard;
    m_wResumeUser = m_wCurrentUser;
    m_wCurrentUser = INVALID_CHAIR;
    sendOperateNotify();
    return true;
}

// What one chair may do with another chair's tile. A declared chair takes no pung and kongs
// only a kept-back triplet; a plain win with no extra pattern is offered only when somebody
// involved has declared, after a kong, or when robbing a kong.
BYTE LocalGameServer::estimateOffer(WORD wChairID, WORD wCenterUser, BYTE cbCenterCard,
                                    enEstimatKind EstimatKind, bool bQiangGang) {
    const BYTE* cbCardIndex = m_cbCardIndex[wChairID];
    const bool bListen = m_bUserListen[wChairID] != 0;
    BYTE cbAction = WIK_NULL;
    if (EstimatKind == EstimatKind_OutCard) {
        if (!bListen) cbAction |= m_gameLogic->estimatePengCard(cbCardIndex, cbCenterCard);
        if (m_cbLeftCardCount > 0 && !bListen) {
            cbAction |= m_gameLogic->estimateGangCard(cbCardIndex, m_WeaveItemArray[wChairID],
                                                      m_cbWeaveItemCount[wChairID], cbCenterCard,
                                                      wChairID, false);
        }
        if (m_cbLeftCardCount > 0 && bListen && isKouCard(wChairID, cbCenterCard) &&
            cbCardIndex[m_gameLogic->switchToCardIndex(cbCenterCard)] == 3) {
            cbAction |= WIK_GANG;
        }
    }

    CChiHuRight ChiHuRight;
    CChiHuRight ChiHuSubRight;
    BYTE cbChiHu = analyseChiHuIfComplete(wChairID, cbCenterCard, ChiHuRight, ChiHuSubRight);
    const bool bPlainWin = ChiHuRight.isEqualRightWithData(CHR_PI_HU) && ChiHuSubRight.IsEmpty();
    const bool bPlainAllowed =
        bListen || m_bGangShangPao || m_bUserListen[wCenterUser] || bQiangGang;
    if (cbChiHu == WIK_CHI_HU && bPlainWin && !bPlainAllowed) cbChiHu = WIK_NULL;
    return cbAction | cbChiHu;
}

BYTE LocalGameServer::analyseChiHuIfComplete(WORD wChairID, BYTE cbCurrentCard,
                                             CChiHuRight& ChiHuRight, CChiHuRight& ChiHuSubRight) {
    const BYTE* cbCardIndex = m_cbCardIndex[wChairID];
    const BYTE cbWeaveCount = m_cbWeaveItemCount[wChairID];
    if (m_gameLogic->isValidCard(cbCurrentCard) &&
        !m_winningTiles[wChairID].mayWinWith(cbCardIndex, cbWeaveCount,
                                             m_gameLogic->switchToCardIndex(cbCurrentCard))) {
        return WIK_NULL;
    }
    return m_gameLogic->analyseChiHuCard(cbCardIndex, m_WeaveItemArray[wChairID], cbWeaveCount,
                                         cbCurrentCard, ChiHuRight, ChiHuSubRight, wChairID,
                                         m_cbKouCard[wChairID], m_cbKouCount[wChairID]);
}

bool LocalGameServer::isKouCard(WORD wChairID, BYTE cbCardData) const {
    for (BYTE i = 0; i < m_cbKouCount[wChairID]; ++i) {
        if (m_cbKouCard[wChairID][i] == cbCardData) return true;
    }
    return false;
}

bool LocalGameServer::sendOperateNotify() {
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        if (m_cbUserAction[wChairID] != WIK_NULL) sendOperateNotifyTo(wChairID);
    }
    return true;
}

bool LocalGameServer::OnUserOperateCard(WORD wChairID, BYTE cbOperateCode,
                                        const BYTE cbOperateCard[3]) {
    if (m_bHandSettled) return true;
    if (!TW_PRECONDITION(kSource, wChairID < GAME_PLAYER)) return false;
    // clang-format off
    if (!TW_PRECONDITION(kSource, (wChairID==m_wCurrentUser)||(m_wCurrentUser==INVALID_CHAIR))) {
        // clang-format on
        return true;
    }
    if (m_wCurrentUser == wChairID) {
        return OnUserOwnTurnOperate(wChairID, cbOperateCode, cbOperateCard);
    }
    return OnUserAnswerOffer(wChairID, cbOperateCode, cbOperateCard);
}

// An answer to an offer. It is recorded, and once every answer that could change the outcome
// is in, the best one is carried out (or the turn resumes when all passed).
bool LocalGameServer::OnUserAnswerOffer(WORD wChairID, BYTE cbOperateCode,
                                        const BYTE cbOperateCard[3]) {
    // clang-format off
    if (!TW_PRECONDITION(kSource, m_bResponse[wChairID]==false)) return true;
    // clang-format on
    // clang-format off
    if (!TW_PRECONDITION(kSource, m_cbUserAction[wChairID] != WIK_NULL)) return true;
    // clang-format on
    // clang-format off
    if (!TW_PRECONDITION(kSource, (cbOperateCode==WIK_NULL)||((m_cbUserAction[wChairID]&cbOperateCode)!=0))) {
        // clang-format on
        return true;
    }
    // An answer claims only what was offered, and only the offered tile.
    if (!TW_PRECONDITION(kSource, (m_cbUserAction[wChairID] & cbOperateCode) == cbOperateCode)) {
        return true;
    }
    if (!TW_PRECONDITION(kSource, (cbOperateCode == WIK_NULL) || (cbOperateCard[0] == 0) ||
                                      (cbOperateCard[0] == m_cbProvideCard))) {
        return true;
    }

    m_bResponse[wChairID] = 1;
    m_cbPerformAction[wChairID] = cbOperateCode;
    if (cbOperateCard[0] == 0) {
        m_cbOperateCard[wChairID][0] = m_cbProvideCard;
        m_cbOperateCard[wChairID][1] = 0;
        m_cbOperateCard[wChairID][2] = 0;
    } else {
        std::memcpy(m_cbOperateCard[wChairID], cbOperateCard, 3);
    }

    BYTE cbTargetAction = WIK_NULL;
    WORD wTargetUser = arbitrateAnswers(wChairID, cbOperateCode, cbTargetAction);
    if (!m_bResponse[wTargetUser]) return true;
    if ((cbTargetAction & WIK_CHI_HU) && isWinStillOpen()) return true;
    if (cbTargetAction == WIK_NULL) {
        passAllOffers();
        return true;
    }

    BYTE cbTargetCard = m_cbOperateCard[wTargetUser][0];
    m_cbOutCardData = 0;
    m_bSendStatus = 1;
    m_wOutCardUser = INVALID_CHAIR;
    if (cbTargetAction & WIK_CHI_HU) return settleChiHu(wTargetUser, cbTargetCard);
    return performClaim(wTargetUser, strongestAction(cbTargetAction), cbTargetCard);
}

// The chair whose action ranks highest, counting the offers of chairs that have not answered
// yet; equal ranks keep the earlier one.
WORD LocalGameServer::arbitrateAnswers(WORD wChairID, BYTE cbOperateCode,
                                       BYTE& cbTargetAction) const {
    WORD wTargetUser = wChairID;
    cbTargetAction = cbOperateCode;
    for (WORD wUser = 0; wUser < GAME_PLAYER; ++wUser) {
        BYTE cbUserAction = m_bResponse[wUser] ? m_cbPerformAction[wUser] : m_cbUserAction[wUser];
        if (m_gameLogic->getUserActionRank(cbUserAction) >
            m_gameLogic->getUserActionRank(cbTargetAction)) {
            wTargetUser = wUser;
            cbTargetAction = cbUserAction;
        }
    }
    return wTargetUser;
}

// Some chair offered a win has not answered: every possible winner answers first.
bool LocalGameServer::isWinStillOpen() const {
    for (WORD wUser = 0; wUser < GAME_PLAYER; ++wUser) {
        if (!m_bResponse[wUser] && (m_cbUserAction[wUser] & WIK_CHI_HU)) return true;
    }
    return false;
}

void LocalGameServer::passAllOffers() {
    clearAnswers();
    std::memset(m_cbUserAction, 0, sizeof(m_cbUserAction));
    if (m_bQiangGang) {
        for (WORD wUser = 0; wUser < GAME_PLAYER; ++wUser) {
            m_lAllGangScore[wUser] += m_lGangScore[wUser];
        }
        m_bQiangGang = 0;
    }
    dispatchCardData(m_wResumeUser, false);
    m_bGangShangPao = 0;
    m_cbGangCount = 1;
}

// A win on another chair's tile, for every chair that answered with a win. Stepping on from
// the provider, the winner reached last takes the kong situations.
bool LocalGameServer::settleChiHu(WORD wTargetUser, BYTE cbTargetCard) {
    m_cbChiHuCard = cbTargetCard;
    for (WORD wUser = nextChair(m_wProvideUser); wUser != m_wProvideUser;
         wUser = nextChair(wUser)) {
        if (!(m_cbPerformAction[wUser] & WIK_CHI_HU)) continue;
        m_ChiHuRight[wUser].SetEmpty();
        m_ChiHuSubRight[wUser].SetEmpty();
        m_dwChiHuKind[wUser] = m_gameLogic->analyseChiHuCard(
            m_cbCardIndex[wUser], m_WeaveItemArray[wUser], m_cbWeaveItemCount[wUser], m_cbChiHuCard,
            m_ChiHuRight[wUser], m_ChiHuSubRight[wUser], wUser, m_cbKouCard[wUser],
            m_cbKouCount[wUser]);
        if (m_dwChiHuKind[wUser] != WIK_CHI_HU) continue;
        m_cbCardIndex[wUser][m_gameLogic->switchToCardIndex(m_cbChiHuCard)]++;
        wTargetUser = wUser;
    }
    if (m_bGangShangPao) m_ChiHuSubRight[wTargetUser].orEqualWithRightData(CHR_GANG_SHANG_PAO);
    if (m_bQiangGang) m_ChiHuSubRight[wTargetUser].orEqualWithRightData(CHR_QIANG_GANG);
    settleHand();
    return true;
}

// A pung or kong of the discard: the meld is laid out, the claimer becomes current; after a
// kong it draws the replacement tile.
bool LocalGameServer::performClaim(WORD wTargetUser, BYTE cbTargetAction, BYTE cbTargetCard) {
    // clang-format off
    if (!TW_PRECONDITION(kSource, m_cbWeaveItemCount[wTargetUser]<MAX_WEAVE)) return false;
    // clang-format on
    const bool bGang = cbTargetAction == WIK_GANG;
    const BYTE cbRemoveCard[3] = {cbTargetCard, cbTargetCard, cbTargetCard};
    if (cbTargetAction != WIK_PENG && !bGang) {
        TW_PRECONDITION(kSource, false);
        return false;
    }
    if (!m_gameLogic->removeCard(m_cbCardIndex[wTargetUser], cbRemoveCard, bGang ? 3 : 2)) {
        TW_PRECONDITION(kSource, false);
        return false;
    }

    const WORD wProvideUser = m_wProvideUser == INVALID_CHAIR ? wTargetUser : m_wProvideUser;
    tagWeaveItem& WeaveItem = m_WeaveItemArray[wTargetUser][m_cbWeaveItemCount[wTargetUser]++];
    WeaveItem = tagWeaveItem{};
    WeaveItem.cbWeaveKind = cbTargetAction;
    WeaveItem.cbCenterCard = cbTargetCard;
    WeaveItem.wProvideUser = wProvideUser;
    std::memset(WeaveItem.cbCardData, cbTargetCard, bGang ? 4 : 3);

    CMD_S_OperateResult OperateResult{};
    OperateResult.wOperateUser = wTargetUser;
    OperateResult.wProvideUser = wProvideUser;
    OperateResult.cbOperateCode = cbTargetAction;
    OperateResult.cbOperateCard[0] = cbTargetCard;
    if (!bGang) {
        OperateResult.cbOperateCard[1] = cbTargetCard;
        OperateResult.cbOperateCard[2] = cbTargetCard;
        m_bGangShangPao = 0;
        m_bGangStatus = 0;
    }
    clearAnswers();
    std::memset(m_cbUserAction, 0, sizeof(m_cbUserAction));
    sendOperateResult(OperateResult);
    m_wCurrentUser = wTargetUser;

    if (bGang) {
        m_bGangStatus = 1;
        enterGangScore(wTargetUser, wProvideUser, 2);
        m_bGangShangPao = 1;
        addGangScoreToTally();
        m_cbGangCount++;
        if (m_bUserListen[wTargetUser]) sendUpdateCard(wTargetUser);
        dispatchCardData(wTargetUser, true);
    }
    return true;
}

// An action on the chair's own turn, after its draw: a kong or a self-drawn win.
bool LocalGameServer::OnUserOwnTurnOperate(WORD wChairID, BYTE cbOperateCode,
                                           const BYTE cbOperateCard[3]) {
    if (cbOperateCode == WIK_NULL) return false;
    if ((m_cbUserAction[wChairID] & cbOperateCode) != cbOperateCode) return false;
    // clang-format off
    if (!TW_PRECONDITION(kSource, (cbOperateCode==WIK_NULL)||(cbOperateCode==WIK_CHI_HU)||(m_gameLogic->isValidCard(cbOperateCard[0])==true))) {
        // clang-format on
        return false;
    }
    m_bSendStatus = 1;
    m_cbUserAction[wChairID] = WIK_NULL;
    m_cbPerformAction[wChairID] = WIK_NULL;
    if (cbOperateCode == WIK_GANG) return OnUserGangOwnTurn(wChairID, cbOperateCard[0]);
    if (cbOperateCode == WIK_CHI_HU) return OnUserZiMo(wChairID);
    return true;
}

// A kong of the chair's own tiles: the fourth tile added to an exposed pung, or four concealed
// tiles. An added kong may be robbed; otherwise the replacement tile follows at once.
bool LocalGameServer::OnUserGangOwnTurn(WORD wChairID, BYTE cbGangCard) {
    const BYTE cbCardIndex = m_gameLogic->switchToCardIndex(cbGangCard);
    const bool bAddedGang = m_cbCardIndex[wChairID][cbCardIndex] == 1;
    if (bAddedGang) {
        BYTE cbWeaveIndex = 0xFF;
        for (BYTE i = 0; i < m_cbWeaveItemCount[wChairID]; ++i) {
            const tagWeaveItem& WeaveItem = m_WeaveItemArray[wChairID][i];
            if (WeaveItem.cbWeaveKind == WIK_PENG && WeaveItem.cbCenterCard == cbGangCard) {
                cbWeaveIndex = i;
                break;
            }
        }
        // clang-format off
        if (!TW_PRECONDITION(kSource, cbWeaveIndex!=0xFF)) return false;
        // clang-format on
        tagWeaveItem& WeaveItem = m_WeaveItemArray[wChairID][cbWeaveIndex];
        WeaveItem.cbPublicCard = 1;
        WeaveItem.cbWeaveKind = WIK_GANG;
        WeaveItem.cbCenterCard = cbGangCard;
        WeaveItem.cbCardData[3] = cbGangCard;
        WeaveItem.wProvideUser = wChairID;
    } else {
        // clang-format off
        if (!TW_PRECONDITION(kSource, m_cbCardIndex[wChairID][cbCardIndex]==4)) return false;
        // clang-format on
        if (!TW_PRECONDITION(kSource, m_cbWeaveItemCount[wChairID] < MAX_WEAVE)) return false;
        tagWeaveItem& WeaveItem = m_WeaveItemArray[wChairID][m_cbWeaveItemCount[wChairID]++];
        WeaveItem = tagWeaveItem{};
        WeaveItem.cbWeaveKind = WIK_GANG;
        WeaveItem.cbCenterCard = cbGangCard;
        WeaveItem.wProvideUser = wChairID;
        std::memset(WeaveItem.cbCardData, cbGangCard, 4);
        enterGangScore(wChairID, INVALID_CHAIR, 2);
        addGangScoreToTally();
    }
    m_cbCardIndex[wChairID][cbCardIndex] = 0;
    m_bGangStatus = 1;

    CMD_S_OperateResult OperateResult{};
    OperateResult.wOperateUser = wChairID;
    OperateResult.wProvideUser = wChairID;
    OperateResult.cbOperateCode = WIK_GANG;
    OperateResult.cbOperateCard[0] = cbGangCard;
    sendOperateResult(OperateResult);

    if (bAddedGang && estimateUserRespond(wChairID, cbGangCard, EstimatKind_GangCard, true)) {
        m_bQiangGang = 1;
    }
    if (!m_bQiangGang) m_bGangShangPao = 1;
    if (bAddedGang) {
        enterGangScore(wChairID, INVALID_CHAIR, 1);
        if (!m_bQiangGang) addGangScoreToTally();
    }
    m_cbGangCount++;
    if (m_bUserListen[wChairID]) sendUpdateCard(wChairID);
    if (!m_bQiangGang) dispatchCardData(wChairID, true);
    return true;
}

// A self-drawn win. The banker's dealt hand counts its 14th tile as the draw.
bool LocalGameServer::OnUserZiMo(WORD wChairID) {
    if (m_cbOutCardCount == 0) {
        m_wProvideUser = wChairID;
        m_cbProvideCard = m_cbSendCardData;
    }
    if (!m_gameLogic->removeCard(m_cbCardIndex[wChairID], m_cbProvideCard)) {
        TW_PRECONDITION(kSource, false);
        return false;
    }
    m_ChiHuRight[wChairID].SetEmpty();
    m_ChiHuSubRight[wChairID].SetEmpty();
    m_dwChiHuKind[wChairID] = m_gameLogic->analyseChiHuCard(
        m_cbCardIndex[wChairID], m_WeaveItemArray[wChairID], m_cbWeaveItemCount[wChairID],
        m_cbProvideCard, m_ChiHuRight[wChairID], m_ChiHuSubRight[wChairID], wChairID,
        m_cbKouCard[wChairID], m_cbKouCount[wChairID]);
    m_cbCardIndex[wChairID][m_gameLogic->switchToCardIndex(m_cbProvideCard)]++;
    if (!TW_PRECONDITION(kSource, m_dwChiHuKind[wChairID] == WIK_CHI_HU)) return false;

    m_cbChiHuCard = m_cbProvideCard;
    if (m_bGangStatus) m_ChiHuSubRight[wChairID].orEqualWithRightData(CHR_GANG_KAI);
    settleHand();
    return true;
}

bool LocalGameServer::OnUserListenCard(WORD wChairID) {
    if (m_bHandSettled) return false;
    // clang-format off
    if (!TW_PRECONDITION(kSource, wChairID==m_wCurrentUser)) return false;
    // clang-format on
    if (!TW_PRECONDITION(kSource, wChairID < GAME_PLAYER)) return false;
    m_bUserListen[wChairID] = 1;
    m_bListenOutPending[wChairID] = 1;
    if (m_wFirstListenUser == INVALID_CHAIR) m_wFirstListenUser = wChairID;
    sendListenCard(wChairID);
    return true;
}

// Registers the triplets a declared chair keeps face down. Each is tested on its own against
// the whole hand; one that would break the ready hand, that the hand does not hold three of,
// or that is already kept back is dropped.
bool LocalGameServer::OnUserKouCard(WORD wChairID, const CMD_C_KouCard& KouCard) {
    if (!TW_PRECONDITION(kSource, wChairID < GAME_PLAYER)) return false;
    if (!TW_PRECONDITION(kSource, KouCard.cbKouCount <= CountArray(KouCard.cbKouCard))) {
        return false;
    }
    for (BYTE i = 0; i < KouCard.cbKouCount; ++i) {
        const BYTE cbKouCard = KouCard.cbKouCard[i];
        if (m_cbKouCount[wChairID] >= CountArray(m_cbKouCard[wChairID])) break;
        if (!m_gameLogic->isValidCard(cbKouCard) || isKouCard(wChairID, cbKouCard)) continue;
        const BYTE cbCardIndex = m_gameLogic->switchToCardIndex(cbKouCard);
        if (m_cbCardIndex[wChairID][cbCardIndex] < 3) continue;
        if (m_gameLogic->IsMingGang(m_cbCardIndex[wChairID], m_WeaveItemArray[wChairID],
                                    m_cbWeaveItemCount[wChairID], 3, cbCardIndex, wChairID,
                                    false)) {
            m_cbKouCard[wChairID][m_cbKouCount[wChairID]++] = cbKouCard;
        }
    }
    return true;
}

// Enters the payments of the kong just made into m_lGangScore: the discarder pays for a
// claimed kong, both others for a kong of one's own tiles. Kongs in a row double each time.
void LocalGameServer::enterGangScore(WORD wGangUser, WORD wPayUser, LONG lCellTimes) {
    std::memset(m_lGangScore, 0, sizeof(m_lGangScore));
    const LONG lScore = lCellTimes * m_lCellScore * (LONG{1} << (m_cbGangCount - 1));
    for (WORD wUser = 0; wUser < GAME_PLAYER; ++wUser) {
        if (wUser == wGangUser || (wPayUser != INVALID_CHAIR && wUser != wPayUser)) continue;
        m_lGangScore[wUser] -= lScore;
        m_lGangScore[wGangUser] += lScore;
    }
}

void LocalGameServer::addGangScoreToTally() {
    for (WORD wUser = 0; wUser < GAME_PLAYER; ++wUser)
        m_lAllGangScore[wUser] += m_lGangScore[wUser];
}

void LocalGameServer::clearAnswers() {
    std::memset(m_bResponse, 0, sizeof(m_bResponse));
    std::memset(m_cbPerformAction, 0, sizeof(m_cbPerformAction));
    std::memset(m_cbOperateCard, 0, sizeof(m_cbOperateCard));
}
