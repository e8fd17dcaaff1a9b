/*
 * Turns the packets of the room server into notifications. OnEventTCPSocketReadWithCommand picks a
 * handler by main command; the handler picks by sub command, checks the payload size, reads the
 * bytes into a message structure and hands a new record to postRecord. Game messages take a
 * shorter path through kGameRecordRoutes, where a table row replaces a handler. The only state
 * kept between packets is the game status and the look-on flag from SUB_GF_OPTION, and the status
 * decides how a later SUB_GF_SCENE is read, so the option has to arrive before its scene. An
 * unknown sub command is accepted without effect, while an unknown main command is refused.
 */
#include "Classes/platform/RoomClientReponse.h"

#include <string>

#include "Classes/net/TextObject.h"
#include "Classes/platform/GameMessage.h"
#include "Classes/platform/GameSitFailed.h"
#include "Classes/platform/GameStatusFree.h"
#include "Classes/platform/GameStatusPlay.h"
#include "Classes/platform/GameUserChat.h"
#include "Classes/platform/GlobalUserData.h"
#include "Classes/platform/PlatformEvents.h"
#include "Classes/platform/RoomClientRequest.h"
#include "Classes/platform/RoomMessages.h"
#include "Classes/platform/ServerOnLineCount.h"
#include "Classes/platform/TableFrameMessages.h"
#include "Classes/platform/TableStatusInfo.h"
#include "Classes/platform/TextConversion.h"
#include "Classes/platform/WirePayload.h"
#include "Classes/platform/WireText.h"
#include "Classes/table/GameEndInfo.h"
#include "Classes/table/GameListenCard.h"
#include "Classes/table/GameOperateNotify.h"
#include "Classes/table/GameOperateResult.h"
#include "Classes/table/GameOutCard.h"
#include "Classes/table/GameProtocol.h"
#include "Classes/table/GameSendCard.h"
#include "Classes/table/GameStartInfo.h"
#include "Classes/table/GameUserTrustee.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Precondition.h"
#include "engine/core/RefPtr.h"

namespace {

constexpr const char* kSource = "Classes/RoomClientReponse";

// Posts a record made for the post; an observer that keeps it retains it.
template <class T>
void postRecord(const char* name, T* pRecord) {
    // Takes over the reference that came with `new` instead of adding one, so this function's hold
    // ends when it returns. Callers must not use their pointer after the call.
    auto record = tw::RefPtr<T>::adopt(pRecord);
    tw::NotificationCenter::shared().postNotification(name, record.get());
}

// Does no bounds check: callers compare the offset with the payload size first.
const char* bytesAt(const void* pData, std::size_t offset) {
    return static_cast<const char*>(pData) + offset;
}

// A game message of one fixed size: refused unless the payload has exactly that size,
// otherwise its record is built from it and posted.
template <class Message, class Record>
bool postGameRecord(const char* szEvent, const void* pData, std::uint16_t wDataSize) {
    if (!TW_PRECONDITION(kSource, wDataSize == sizeof(Message))) return false;
    // The message is a temporary that ends with this statement, so a record that an observer
    // retains must hold its own copy of the data.
    postRecord(szEvent, new Record(readPayload<Message>(pData, wDataSize)));
    return true;
}

// Which game sub command carries which message, record and notification.
struct GameRecordRoute {
    WORD wSubCmdID;
    const char* szEvent;
    // An instantiation of postGameRecord. The message and record types are fixed in the
    // instantiation, which gives all rows the same signature and lets them share one table.
    bool (*post)(const char* szEvent, const void* pData, std::uint16_t wDataSize);
};

// OnGameMessage searches this from the top and takes the first match, so a sub command should
// appear once. A new fixed-size game message needs only a row here. The listen and update commands
// share one structure and one record type, so observers tell them apart by the notification name
// alone.
constexpr GameRecordRoute kGameRecordRoutes[] = {
    {SUB_S_GAME_START, EVENT_GAME_START, postGameRecord<CMD_S_GameStart, GameStartInfo>},
    {SUB_S_OUT_CARD, EVENT_OUT_CARD, postGameRecord<CMD_S_OutCard, GameOutCard>},
    {SUB_S_SEND_CARD, EVENT_SEND_CARD, postGameRecord<CMD_S_SendCard, GameSendCard>},
    {SUB_S_OPERATE_NOTIFY, EVENT_OPERATE_NOTIFY,
     postGameRecord<CMD_S_OperateNotify, GameOperateNotify>},
    {SUB_S_OPERATE_RESULT, EVENT_OPERATE_RESULT,
     postGameRecord<CMD_S_OperateResult, GameOperateResult>},
    {SUB_S_GAME_END, EVENT_GAME_END, postGameRecord<CMD_S_GameEnd, GameEndInfo>},
    {SUB_S_TRUSTEE, EVENT_GAME_TRUSTEE, postGameRecord<CMD_S_Trustee, GameUserTrustee>},
    {SUB_S_LISTEN_CARD, EVENT_LISTEN_CARD, postGameRecord<CMD_S_ListenCard, GameListenCard>},
    {SUB_S_UPDATE_CARD, EVENT_UPDATE_CARD, postGameRecord<CMD_S_ListenCard, GameListenCard>},
};

}  // namespace

bool RoomClientReponse::OnEventTCPSocketReadWithCommand(CMD_Command Command, void* pData,
                                                        std::uint16_t wDataSize) {
    switch (Command.wMainCmdID) {
        case MDM_GR_LOGON:
            return OnSocketMainLogon(Command, pData, wDataSize);
        case MDM_GR_USER:
            return OnSocketMainUser(Command, pData, wDataSize);
        case MDM_GR_INFO:
            return OnSocketMainInfo(Command, pData, wDataSize);
        case MDM_GR_STATUS:
            return OnSocketMainStatus(Command, pData, wDataSize);
        case MDM_GR_SYSTEM:
            return OnSocketMainSystem(Command, pData, wDataSize);
        case MDM_GR_SERVER_INFO:
            return OnSocketMainServerInfo(Command, pData, wDataSize);
        case MDM_GF_GAME:
            return OnGameMessage(Command, pData, wDataSize);
        case MDM_GF_FRAME:
            return OnGameSceneMessage(Command, pData, wDataSize);
        // Listed so that they don't reach the default branch, which would refuse them. Their
        // payload is not looked at.
        case MDM_GR_IGNORED_1:
        case MDM_GR_IGNORED_2:
            return true;
        default:
            tw::log("room server sent unknown main command %u", Command.wMainCmdID);
            return false;
    }
}

// Success and finish are only logged; the error is the one logon reply whose payload is read.
bool RoomClientReponse::OnSocketMainLogon(CMD_Command Command, const void* pData,
                                          std::uint16_t wDataSize) {
    switch (Command.wSubCmdID) {
        case SUB_GR_LOGON_SUCCESS:
            tw::log("登录成功");
            return true;
        case SUB_GR_LOGON_ERROR:
            return OnLogonError(pData, wDataSize);
        case SUB_GR_LOGON_FINISH:
            tw::log("登录完成");
            return true;
        default:
            return true;
    }
}

// Closes the connection first and posts the server's text afterwards, so observers of
// EVENT_LOGON_ERROR run when the disconnect has already been requested.
bool RoomClientReponse::OnLogonError(const void* pData, std::uint16_t wDataSize) {
    if (!TW_PRECONDITION(kSource, wDataSize >= sizeof(CMD_LogonError))) return false;
    // The request is null once clearRequest has run, which happens when the request is closing the
    // connection itself. The error text is still posted then.
    if (m_pRequest && m_pRequest->getSocketDataWrapper()) {
        m_pRequest->getSocketDataWrapper()->disConnection();
    }
    // A bare head carries no text, so nothing is posted. This return also protects the length
    // below: with equal sizes, the unsigned subtraction of the head and 1 would wrap to a huge
    // value. With 10 bytes after the head, at most 9 are read as text.
    if (wDataSize == sizeof(CMD_LogonError)) return true;
    // The payload's last byte counts as the text's NUL.
    const std::string text(
        fieldText(bytesAt(pData, sizeof(CMD_LogonError)), wDataSize - sizeof(CMD_LogonError) - 1));
    // The std::string copy guarantees a terminating NUL for the conversion, even if the payload
    // has none.
    postRecord(EVENT_LOGON_ERROR, new TextObject(GBKToUTF8(text.c_str())));
    return true;
}

bool RoomClientReponse::OnSocketMainUser(CMD_Command Command, const void* pData,
                                         std::uint16_t wDataSize) {
    switch (Command.wSubCmdID) {
        case SUB_GR_USER_COME:
            return OnSocketSubUserCome(pData, wDataSize);
        case SUB_GR_USER_STATUS:
            return OnSocketSubStatus(pData, wDataSize);
        case SUB_GR_USER_SCORE:
            return OnSocketSubScore(pData, wDataSize);
        // The three refusals share one structure and one notification, so observers can't tell
        // which sub command arrived.
        case SUB_GR_SIT_FAILED:
        case SUB_GR_SIT_FAILED_2:
        case SUB_GR_SIT_FAILED_3:
            return OnSocketSubSitFailed(pData, wDataSize);
        case SUB_GR_USER_CHAT:
            return OnSocketSubChat(pData, wDataSize);
        default:
            return true;
    }
}

// Accepts a payload longer than the head; whatever follows the head is not used here.
bool RoomClientReponse::OnSocketSubUserCome(const void* pData, std::uint16_t wDataSize) {
    if (!TW_PRECONDITION(kSource, wDataSize >= sizeof(tagPhoneUserInfoHead))) return false;
    const auto info = readPayload<tagPhoneUserInfoHead>(pData, wDataSize);
    postRecord(EVENT_USER_COME, new GlobalUserData(&info));
    return true;
}

bool RoomClientReponse::OnSocketSubStatus(const void* pData, std::uint16_t wDataSize) {
    if (!TW_PRECONDITION(kSource, wDataSize >= sizeof(CMD_GR_UserStatus))) return false;
    const auto status = readPayload<CMD_GR_UserStatus>(pData, wDataSize);
    // Only these four fields come from the message. Observers must find the user by dwUserID and
    // merge them, not replace a complete user record with this one.
    auto* pUser = new GlobalUserData();
    pUser->dwUserID = status.dwUserID;
    pUser->wTableID = status.wTableID;
    pUser->wChairID = status.wChairID;
    pUser->cbUserStatus = status.cbUserStatus;
    postRecord(EVENT_USER_STATUS, pUser);
    return true;
}

bool RoomClientReponse::OnSocketSubScore(const void* pData, std::uint16_t wDataSize) {
    if (!TW_PRECONDITION(kSource, wDataSize >= sizeof(CMD_GR_UserScore))) return false;
    const auto score = readPayload<CMD_GR_UserScore>(pData, wDataSize);
    // Partly filled like the status record: only the user id and the score come from the message.
    auto* pUser = new GlobalUserData();
    pUser->dwUserID = score.dwUserID;
    pUser->UserScore = score.UserScore;
    postRecord(EVENT_USER_SCORE, pUser);
    return true;
}

// A shorter payload reads as if the missing bytes were 0.
bool RoomClientReponse::OnSocketSubSitFailed(const void* pData, std::uint16_t wDataSize) {
    // There is no size check here: even an empty payload gives a zeroed message, and the event is
    // still posted.
    const auto failed = readPayload<CMD_GR_SitFailed>(pData, wDataSize);
    postRecord(EVENT_SIT_FAILED, new GameSitFailed(&failed));
    return true;
}

// Serves both the room's and the table frame's chat command. The size is checked in two steps: the
// head must be present before wChatLength can be relied on, then the total must match it exactly.
// A wChatLength of 20 needs CHAT_HEAD_SIZE + 20 bytes.
bool RoomClientReponse::OnSocketSubChat(const void* pData, std::uint16_t wDataSize) {
    if (!TW_PRECONDITION(kSource, wDataSize >= CHAT_HEAD_SIZE)) return false;
    const auto chat = readPayload<CMD_GF_UserChat>(pData, wDataSize);
    if (!TW_PRECONDITION(kSource, wDataSize == CHAT_HEAD_SIZE + chat.wChatLength)) return false;
    postRecord(EVENT_USER_CHAT, new GameUserChat(&chat));
    return true;
}

// The table and chair counts are only logged; nothing is stored or posted from them.
bool RoomClientReponse::OnSocketMainInfo(CMD_Command Command, const void* pData,
                                         std::uint16_t wDataSize) {
    switch (Command.wSubCmdID) {
        case SUB_GR_SERVER_INFO: {
            if (!TW_PRECONDITION(kSource, wDataSize >= sizeof(CMD_GR_ServerInfo))) return false;
            const auto info = readPayload<CMD_GR_ServerInfo>(pData, wDataSize);
            tw::log("配置消息桌子数：%d椅子数目:%d", info.wTableCount, info.wChairCount);
            return true;
        }
        case SUB_GR_CONFIG_FINISH:
            tw::log("配置消息配置完成");
            return true;
        default:
            return true;
    }
}

bool RoomClientReponse::OnSocketMainStatus(CMD_Command Command, const void* pData,
                                           std::uint16_t wDataSize) {
    switch (Command.wSubCmdID) {
        case SUB_GR_TABLE_INFO: {
            if (!TW_PRECONDITION(kSource, wDataSize >= sizeof(CMD_GR_TableInfo))) return false;
            const auto head = readPayload<CMD_GR_TableInfo>(pData, wDataSize);
            const std::size_t wHeadSize = sizeof(CMD_GR_TableInfo);
            // The count comes from the server, so it must agree with the real size before the loop
            // uses it as its limit. With wTableCount 3 the payload has to be the head plus exactly
            // three entries.
            if (!TW_PRECONDITION(
                    kSource, wDataSize == wHeadSize + head.wTableCount * sizeof(tagTableStatus))) {
                return false;
            }
            // Created only after the size checks, because the raw pointer has no owner until
            // postRecord adopts it. A return added in between would leak the list.
            auto* pList = new TableStatusList();
            // An entry's position in the array is passed on as its table index, so the order of
            // the entries matters.
            for (WORD wTable = 0; wTable < head.wTableCount; ++wTable) {
                const auto entry = readPayload<tagTableStatus>(
                    bytesAt(pData, wHeadSize + wTable * sizeof(tagTableStatus)),
                    sizeof(tagTableStatus));
                // The local pointer holds the creator's reference and append adds the list's own.
                // When the local goes out of scope, the list's reference remains.
                auto info = tw::RefPtr<TableStatusInfo>::adopt(new TableStatusInfo(wTable, &entry));
                pList->append(info.get());
            }
            postRecord(EVENT_TABLE_INFO, pList);
            return true;
        }
        case SUB_GR_TABLE_STATUS: {
            if (!TW_PRECONDITION(kSource, wDataSize >= sizeof(CMD_GR_TableStatus))) return false;
            const auto status = readPayload<CMD_GR_TableStatus>(pData, wDataSize);
            // Unlike the entries of the full list, this record gets no separate index and is built
            // from the message alone.
            postRecord(EVENT_TABLE_STATUS, new TableStatusInfo(&status));
            return true;
        }
        default:
            return true;
    }
}

bool RoomClientReponse::OnSocketMainSystem(CMD_Command Command, const void* pData,
                                           std::uint16_t wDataSize) {
    if (Command.wSubCmdID != SUB_GR_MESSAGE) return true;
    return OnSystemMessage(pData, wDataSize);
}

// The text is the payload after the head; its last byte counts as its NUL. Its UTF-8 form
// replaces it in the record's content field.
bool RoomClientReponse::OnSystemMessage(const void* pData, std::uint16_t wDataSize) {
    // Strictly greater, so that at least one text byte follows the head. Together with the exact
    // check below this makes wMessageLength at least 1, and the subtraction of 1 can't wrap.
    if (!TW_PRECONDITION(kSource, wDataSize > MESSAGE_HEAD_SIZE)) return false;
    // Reads the head only, which leaves the content field zeroed until the converted text is
    // copied in.
    auto message = readPayload<CMD_GF_Message>(pData, MESSAGE_HEAD_SIZE);
    if (!TW_PRECONDITION(kSource, wDataSize == MESSAGE_HEAD_SIZE + message.wMessageLength)) {
        return false;
    }
    const std::string text(
        fieldText(bytesAt(pData, MESSAGE_HEAD_SIZE), message.wMessageLength - 1u));
    // Conversion can lengthen the text: ten Chinese characters of 2 bytes each in GBK take 30
    // bytes in UTF-8 instead of 20. The field size is therefore passed as the limit.
    // wMessageLength keeps the length from the wire and does not describe the converted text.
    copyUtf8Field(message.szContent, sizeof(message.szContent), GBKToUTF8(text.c_str()));
    postRecord(EVENT_ROOM_SYSTEM_MESSAGE, new GameMessage(&message));
    return true;
}

bool RoomClientReponse::OnSocketMainServerInfo(CMD_Command Command, const void* pData,
                                               std::uint16_t wDataSize) {
    if (Command.wSubCmdID != SUB_GR_ONLINE_COUNT) return true;
    // The message has no entry count, so the size alone gives it: a payload three entries long
    // yields three records. An empty payload passes too and posts an empty list.
    if (!TW_PRECONDITION(kSource, wDataSize % sizeof(tagOnLineCountInfo) == 0)) return false;
    auto* pList = new ServerOnLineCountList();
    for (std::size_t offset = 0; offset < wDataSize; offset += sizeof(tagOnLineCountInfo)) {
        const auto entry =
            readPayload<tagOnLineCountInfo>(bytesAt(pData, offset), sizeof(tagOnLineCountInfo));
        auto count = tw::RefPtr<ServerOnLineCount>::adopt(new ServerOnLineCount(&entry));
        pList->append(count.get());
    }
    postRecord(EVENT_SERVER_ONLINECOUNT, pList);
    return true;
}

// Chat and system messages reuse the handlers of the room commands and so post under the same
// names as those.
bool RoomClientReponse::OnGameSceneMessage(CMD_Command Command, const void* pData,
                                           std::uint16_t wDataSize) {
    switch (Command.wSubCmdID) {
        case SUB_GF_OPTION: {
            if (!TW_PRECONDITION(kSource, wDataSize == sizeof(CMD_GF_Option))) return false;
            const auto option = readPayload<CMD_GF_Option>(pData, wDataSize);
            // Remembered for the next scene message, which does not say itself which structure it
            // carries.
            m_cbGameStatus = option.cbGameStatus;
            m_bLookon = option.cbLookonFlag != 0;
            return true;
        }
        case SUB_GF_SCENE:
            return OnGameScene(pData, wDataSize);
        case SUB_GF_USER_CHAT:
            return OnSocketSubChat(pData, wDataSize);
        case SUB_GF_MESSAGE:
            return OnSystemMessage(pData, wDataSize);
        default:
            return true;
    }
}

// The last option says which scene structure this is; other statuses carry none we read.
bool RoomClientReponse::OnGameScene(const void* pData, std::uint16_t wDataSize) {
    // The status starts as GAME_STATUS_FREE, so a scene that comes before any option is read as
    // the free scene.
    if (m_cbGameStatus == GAME_STATUS_FREE) {
        if (!TW_PRECONDITION(kSource, wDataSize == sizeof(CMD_S_StatusFree))) return false;
        const auto scene = readPayload<CMD_S_StatusFree>(pData, wDataSize);
        postRecord(EVENT_GAME_SCENE, new GameStatusFree(&scene));
        return true;
    }
    // The scene of a running game has its own structure and is posted under a different name from
    // the free scene.
    if (m_cbGameStatus == GAME_STATUS_PLAY) {
        if (!TW_PRECONDITION(kSource, wDataSize == sizeof(CMD_S_StatusPlay))) return false;
        const auto scene = readPayload<CMD_S_StatusPlay>(pData, wDataSize);
        postRecord(EVENT_GAME_PLAY, new GameStatusPlay(&scene));
        return true;
    }
    // Accepted without a size check or a notification, so the connection stays up.
    return true;
}

bool RoomClientReponse::OnGameMessage(CMD_Command Command, const void* pData,
                                      std::uint16_t wDataSize) {
    for (const GameRecordRoute& route : kGameRecordRoutes) {
        if (route.wSubCmdID == Command.wSubCmdID)
            return route.post(route.szEvent, pData, wDataSize);
    }
    // No row matched: the message is ignored, not treated as a protocol error.
    return true;
}
