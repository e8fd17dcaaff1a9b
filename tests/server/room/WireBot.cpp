/*
 * Plays one chair over the wire format by joining a computer player to the game's messages.
 * Incoming bytes pass through receive, which checks their size, turns them into records and calls
 * the player's matching event. The player's decisions come back through OnGameWithCommand, which
 * hands them to the send callback unless the bot is silent.
 */
#include "tests/server/room/WireBot.h"

#include <cstring>

#include "Classes/table/GameEndInfo.h"
#include "Classes/table/GameListenCard.h"
#include "Classes/table/GameOperateNotify.h"
#include "Classes/table/GameOperateResult.h"
#include "Classes/table/GameOutCard.h"
#include "Classes/table/GameProtocol.h"
#include "Classes/table/GameSendCard.h"
#include "Classes/table/GameStartInfo.h"
#include "Classes/table/SeatCommands.h"

namespace {

// Gives an empty pointer unless the size is exactly that of Message. The bytes are copied into a
// local struct first because pData need not be aligned for it.
template <class Message, class Record>
tw::RefPtr<Record> decode(const void* pData, WORD wDataSize) {
    if (wDataSize != sizeof(Message)) return {};
    Message message;
    std::memcpy(&message, pData, sizeof(message));
    return tw::RefPtr<Record>::adopt(new Record(message));
}

}  // namespace

// The player gets this bot as its command target, so its decisions arrive in OnGameWithCommand.
WireBot::WireBot(WORD wChairID, tw::Scheduler& scheduler, Send send)
    : m_wChairID(wChairID),
      m_send(std::move(send)),
      m_pPlayer(LocalGameAIProcess::gameAIWithTarget(this, wChairID, scheduler)) {}

bool WireBot::receive(WORD wSubCmdID, const void* pData, WORD wDataSize) {
    LocalGameAIProcess& player = *m_pPlayer;
    switch (wSubCmdID) {
        case SUB_S_GAME_START: {
            auto pRecord = decode<CMD_S_GameStart, GameStartInfo>(pData, wDataSize);
            if (pRecord) player.gameStartEvent(pRecord.get());
            return static_cast<bool>(pRecord);
        }
        case SUB_S_SEND_CARD: {
            auto pRecord = decode<CMD_S_SendCard, GameSendCard>(pData, wDataSize);
            if (pRecord) player.sendCardEvent(pRecord.get());
            return static_cast<bool>(pRecord);
        }
        case SUB_S_OUT_CARD:
            // A discard is only checked for size; nothing is passed on to the player.
            return wDataSize == sizeof(CMD_S_OutCard);
        case SUB_S_OPERATE_NOTIFY: {
            auto pRecord = decode<CMD_S_OperateNotify, GameOperateNotify>(pData, wDataSize);
            if (pRecord) player.operateNofifyEvent(nullptr, pRecord.get());
            return static_cast<bool>(pRecord);
        }
        case SUB_S_OPERATE_RESULT: {
            auto pRecord = decode<CMD_S_OperateResult, GameOperateResult>(pData, wDataSize);
            if (pRecord) player.operateResultEvent(pRecord.get());
            return static_cast<bool>(pRecord);
        }
        // Hand ends are counted here for handEnds(), and a message of the wrong size doesn't
        // count.
        case SUB_S_GAME_END:
            if (wDataSize != sizeof(CMD_S_GameEnd)) return false;
            ++m_nHandEnds;
            return true;
        case SUB_S_TRUSTEE:
            return wDataSize == sizeof(CMD_S_Trustee);
        case SUB_S_LISTEN_CARD:
            return wDataSize == sizeof(CMD_S_ListenCard);
        case SUB_S_UPDATE_CARD: {
            // This update travels in the same struct as SUB_S_LISTEN_CARD, but only this one
            // reaches the player.
            auto pRecord = decode<CMD_S_ListenCard, GameListenCard>(pData, wDataSize);
            if (pRecord) player.gameUpdateCard(pRecord.get());
            return static_cast<bool>(pRecord);
        }
        // An unknown command fails just as a wrong size does.
        default:
            return false;
    }
}

// The computer player's commands as the room client puts them on the wire: the discard is
// the tile alone.
bool WireBot::OnGameWithCommand(WORD wSubCmdID, const void* pData, WORD wDataSize, WORD wChairID) {
    // True is returned though nothing is sent, so the player gets the same answer as for a sent
    // command.
    if (m_bSilent) return true;
    if (wSubCmdID == SUB_C_OUT_CARD) {
        // The player passes its discard in the server's CMD_S_OutCard layout, so pData must hold
        // that many bytes. Only the tile is copied into the client's command.
        CMD_S_OutCard OutCard;
        std::memcpy(&OutCard, pData, sizeof(OutCard));
        const CMD_C_OutCard command{OutCard.cbOutCardData};
        m_send(wSubCmdID, &command, sizeof(command));
        return true;
    }
    m_send(wSubCmdID, pData, wDataSize);
    return true;
}
