/*
 * Drives one player through the room client, from logon to the end of its last wanted hand.
 * Packets enter through OnEventTCPSocketReadWithCommand, which marks this client as the poster and
 * lets the wrapped handler turn them into notifications; onEvent then updates the counters and
 * answers with requests. During a hand the computer player gets the table events, and its
 * decisions come back through OnGameWithCommand as further requests. The poster marker is shared
 * by all clients of the process, so packets have to be handled on one thread. connect() has to
 * come before drop(), reconnect() or request(), which use the request without checking it.
 */
#include "tests/server/room/GameRoomClient.h"

#include <cstring>

#include "Classes/net/TextObject.h"
#include "Classes/platform/GameMessage.h"
#include "Classes/platform/GameSitFailed.h"
#include "Classes/platform/GameStatusPlay.h"
#include "Classes/platform/GameUserChat.h"
#include "Classes/platform/PlatformEvents.h"
#include "Classes/platform/RoomClientReponse.h"
#include "Classes/table/GameEndInfo.h"
#include "Classes/table/GameListenCard.h"
#include "Classes/table/GameOperateNotify.h"
#include "Classes/table/GameOperateResult.h"
#include "Classes/table/GameOutCard.h"
#include "Classes/table/GameProtocol.h"
#include "Classes/table/GameSendCard.h"
#include "Classes/table/GameStartInfo.h"
#include "Classes/table/SeatCommands.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scheduler.h"

namespace {

// The client whose packets are being handled: the notifications posted meanwhile are its.
GameRoomClient* g_pPosting = nullptr;

// An event missing from this list never reaches onEvent, even if a branch there handles it.
constexpr const char* kEvents[] = {
    EVENT_LOGON_ERROR,         EVENT_USER_COME,      EVENT_USER_STATUS,    EVENT_SIT_FAILED,
    EVENT_TABLE_INFO,          EVENT_GAME_SCENE,     EVENT_GAME_PLAY,      EVENT_GAME_START,
    EVENT_SEND_CARD,           EVENT_OPERATE_NOTIFY, EVENT_OPERATE_RESULT, EVENT_GAME_END,
    EVENT_UPDATE_CARD,         EVENT_USER_SCORE,     EVENT_OUT_CARD,       EVENT_USER_CHAT,
    EVENT_ROOM_SYSTEM_MESSAGE, EVENT_GAME_TRUSTEE,   EVENT_LISTEN_CARD,
};

// Seconds on the shared scheduler between a hand's end and readying for the next one.
constexpr float kReadyDelay = 1.0f;

}  // namespace

GameRoomClient::GameRoomClient(DWORD dwUserID, const char* szPassword, const std::string& address,
                               WORD wPort, BYTE cbPiao)
    : m_address(address), m_wPort(wPort), m_cbPiao(cbPiao) {
    user.dwUserID = dwUserID;
    std::strncpy(user.szPassword, szPassword, sizeof(user.szPassword) - 1);
    // Until a record brings a real table, isSeated() is false, and that makes EVENT_TABLE_INFO ask
    // for a seat.
    user.wTableID = INVALID_TABLE;
    user.wChairID = INVALID_CHAIR;
    observe();
}

GameRoomClient::~GameRoomClient() {
    // The observers and the delayed ready both capture this, so they have to go before the members
    // do.
    tw::NotificationCenter::shared().removeAllObservers(this);
    tw::Scheduler::shared().unscheduleAllForTarget(this);
    disconnect();
}

// A post calls the observers of every client; the marker check lets only the client whose packet
// is being handled act on it. Outside packet handling the marker is null and the post is ignored.
void GameRoomClient::observe() {
    for (const char* szName : kEvents) {
        tw::NotificationCenter::shared().addObserver(this, szName, [this, szName](tw::Ref* p) {
            if (g_pPosting == this) onEvent(szName, p);
        });
    }
}

void GameRoomClient::connect() {
    auto pServer = tw::RefPtr<GameServerInfo>::adopt(new GameServerInfo);
    std::strncpy(pServer->szServerAddr, m_address.c_str(), sizeof(pServer->szServerAddr) - 1);
    pServer->wServerPort = m_wPort;
    m_pRequest = tw::RefPtr<RoomClientRequest>::adopt(new RoomClientRequest(pServer.get(), this));
    m_pRequest->setDelegate(this);
    // Set as soon as the attempt starts; the delegate's callbacks correct it later.
    m_bConnected = true;
    wrapResponse();
}

void GameRoomClient::disconnect() {
    if (!m_pRequest) return;
    // The delegate is cleared first so that giving up the request cannot call back into this
    // client.
    m_pRequest->setDelegate(nullptr);
    m_pRequest.reset();
    m_bConnected = false;
    m_bEntered = false;
}

void GameRoomClient::drop() {
    if (SocketDataWrapper* pWrapper = m_pRequest->getSocketDataWrapper()) {
        pWrapper->disConnection();
    }
    m_bConnected = false;
    // Without a player the table events of the rest of this hand go unanswered; the next
    // EVENT_GAME_START makes a new one.
    m_pPlayer.reset();
}

// The seat in user is kept, so if it still stands, EVENT_TABLE_INFO enters the table again instead
// of asking for a new seat. That needs m_bEntered cleared here.
void GameRoomClient::reconnect() {
    m_bEntered = false;
    m_bAskTrustee = true;
    m_pPlayer.reset();
    m_pRequest->reconnect();
    m_bConnected = true;
    wrapResponse();
}

void GameRoomClient::wrapResponse() {
    if (SocketDataWrapper* pWrapper = m_pRequest->getSocketDataWrapper()) {
        pWrapper->setResponseDelegate(this);
    }
}

bool GameRoomClient::OnEventTCPSocketReadWithCommand(CMD_Command Command, void* pData,
                                                     std::uint16_t wDataSize) {
    RoomClientReponse* pResponse = m_pRequest ? m_pRequest->getResponse() : nullptr;
    if (pResponse == nullptr) return true;
    // Restoring the previous marker, not null, keeps an outer client's handling intact when calls
    // nest.
    GameRoomClient* pPrevious = g_pPosting;
    g_pPosting = this;
    const bool bResult = pResponse->OnEventTCPSocketReadWithCommand(Command, pData, wDataSize);
    g_pPosting = pPrevious;
    return bResult;
}

// The loading scene's and the online scene's part, as far as playing needs it.
void GameRoomClient::onEvent(const char* szName, tw::Ref* pObject) {
    if (m_tap) m_tap(szName, pObject);
    const std::string name = szName;
    if (name == EVENT_SEND_CARD) {
        m_bOwnTurn = static_cast<GameSendCard*>(pObject)->wSendCardUser == user.wChairID;
    } else if (name == EVENT_OUT_CARD || name == EVENT_OPERATE_RESULT || name == EVENT_GAME_END) {
        m_bOwnTurn = false;
    }
    if (name == EVENT_OPERATE_RESULT) {
        const auto* pResult = static_cast<GameOperateResult*>(pObject);
        // With both chairs equal, no other chair's discard was claimed, so the record of discards
        // stays as it is.
        if (pResult->wProvideUser != pResult->wOperateUser) {
            m_seen.claimedFrom(pResult->wProvideUser);
        }
    }
    if (name == EVENT_LOGON_ERROR) {
        auto* pText = dynamic_cast<TextObject*>(pObject);
        m_logonErrors.push_back(pText ? pText->getText() : std::string());
    } else if (name == EVENT_USER_COME || name == EVENT_USER_STATUS || name == EVENT_USER_SCORE) {
        if (auto* pRecord = dynamic_cast<GlobalUserData*>(pObject)) onUserRecord(szName, *pRecord);
    } else if (name == EVENT_TABLE_INFO) {
        // After a first logon this asks for any seat, and the later EVENT_USER_STATUS enters the
        // table; a client that already has its seat enters here. m_bEntered keeps the two paths
        // from both sending it.
        if (!isSeated()) m_pRequest->SendSitDownPacketTable(0xFFFF, 0xFFFF, "");
        if (isSeated() && !m_bEntered) {
            m_bEntered = true;
            m_pRequest->SendEnterTableOk();
        }
    } else if (name == EVENT_SIT_FAILED) {
        auto* pFailed = dynamic_cast<GameSitFailed*>(pObject);
        m_sitFailures.push_back(pFailed ? pFailed->szDescribe : "");
        if (pFailed && pFailed->cbLackGold) m_bLackGold = true;
    } else if (name == EVENT_GAME_TRUSTEE) {
        ++m_nTrusteeNotices;
    } else if (name == EVENT_USER_CHAT) {
        m_chats.push_back(static_cast<GameUserChat*>(pObject)->szChatMessage);
    } else if (name == EVENT_ROOM_SYSTEM_MESSAGE) {
        const auto* pMessage = static_cast<GameMessage*>(pObject);
        m_systemMessages.push_back(pMessage->szContent);
        m_systemMessageTypes.push_back(pMessage->wMessageType);
    } else if (name == EVENT_GAME_SCENE) {
        readyForHand();
    } else if (name == EVENT_GAME_PLAY) {
        ++m_nStatusPlays;
        m_seen.agreesWith(*static_cast<GameStatusPlay*>(pObject));
        // Asked once per reconnect, at the first running hand the room sends back.
        if (m_bAskTrustee) m_pRequest->sendStusteeControl(true);
        m_bAskTrustee = false;
    } else if (name == EVENT_OUT_CARD) {
        ++m_nDiscards;
        const auto* pOutCard = static_cast<GameOutCard*>(pObject);
        m_seen.discarded(pOutCard->wOutCardUser, pOutCard->cbOutCardData);
    } else if (name == EVENT_GAME_START) {
        ++m_nHandStarts;
        m_nDiscards = 0;
        m_seen.clear();
        m_pPlayer = LocalGameAIProcess::gameAIWithTarget(this, user.wChairID);
        m_pPlayer->gameStartEvent(static_cast<GameStartInfo*>(pObject));
    } else if (name == EVENT_GAME_END) {
        auto* pEnd = static_cast<GameEndInfo*>(pObject);
        // A client without a seat holds INVALID_CHAIR, which must not index the score arrays. The
        // total joins both parts: a game score of 6 and a piao score of -2 give 4.
        if (user.wChairID < GAME_PLAYER) {
            m_handTotals.push_back(pEnd->lGameScore[user.wChairID] +
                                   pEnd->lPiaoScore[user.wChairID]);
        }
        m_pPlayer.reset();
        // With three hands wanted, ends 1 and 2 schedule another ready and end 3 does not.
        if (++m_nHandEnds < m_nHandsWanted) {
            tw::Scheduler::shared().performAfter(this, kReadyDelay, [this] { readyForHand(); });
        }
    } else if (m_pPlayer) {
        if (name == EVENT_SEND_CARD) m_pPlayer->sendCardEvent(static_cast<GameSendCard*>(pObject));
        if (name == EVENT_OPERATE_NOTIFY) {
            m_pPlayer->operateNofifyEvent(nullptr, static_cast<GameOperateNotify*>(pObject));
        }
        if (name == EVENT_OPERATE_RESULT) {
            m_pPlayer->operateResultEvent(static_cast<GameOperateResult*>(pObject));
        }
        if (name == EVENT_UPDATE_CARD)
            m_pPlayer->gameUpdateCard(static_cast<GameListenCard*>(pObject));
    }
}

void GameRoomClient::onUserRecord(const char* szName, const GlobalUserData& record) {
    if (record.dwUserID != user.dwUserID) {
        // A score record alone does not count as having heard of another user.
        if (std::string(szName) != EVENT_USER_SCORE) m_othersHeardOf.insert(record.dwUserID);
        return;
    }
    if (std::string(szName) == EVENT_USER_SCORE) {
        user.UserScore = record.UserScore;
        return;
    }
    user.takeSeat(record);
    if (std::string(szName) == EVENT_USER_COME) user.UserScore = record.UserScore;
    // A seat learned from EVENT_USER_COME is only stored; entering then waits for
    // EVENT_TABLE_INFO.
    if (std::string(szName) == EVENT_USER_STATUS && isSeated() && !m_bEntered) {
        m_bEntered = true;
        m_pRequest->SendEnterTableOk();
    }
}

void GameRoomClient::readyForHand() {
    // A delayed call can still come due after disconnect() has released the request.
    if (!m_pRequest) return;
    // The piao goes first because the last chair's ready starts the deal.
    m_pRequest->OnPiaoCard(m_cbPiao);
    m_pRequest->SendUserReady();
}

// Called by the computer player with raw command bytes. The size is not looked at, so the buffer
// must hold every byte read here: two for an operation, five for SUB_C_KOU_CARD. Other commands
// are ignored and still answered with true.
bool GameRoomClient::OnGameWithCommand(WORD wSubCmdID, const void* pData, WORD /*wDataSize*/,
                                       WORD /*wChairID*/) {
    if (!m_pRequest) return true;
    const auto* pBytes = static_cast<const BYTE*>(pData);
    switch (wSubCmdID) {
        case SUB_C_OUT_CARD:
            m_pRequest->OnOutCard(pBytes[offsetof(CMD_S_OutCard, cbOutCardData)]);
            break;
        case SUB_C_OPERATE_CARD:
            // The buffer holds these two bytes in the opposite order to the request's arguments.
            m_pRequest->OnCardOperate(pBytes[1], pBytes[0]);
            break;
        case SUB_C_LISTEN_CARD:
            m_pRequest->OnListenCard();
            break;
        case SUB_C_KOU_CARD:
            m_pRequest->OnSubKouCardWithData(pBytes, pBytes[4]);
            break;
        default:
            break;
    }
    return true;
}
