/*
 * Turns the packets of one connection into calls on the room service. onPacket() takes the logon
 * first and lets nothing else through until the shared user id is no longer 0; the service sets
 * that id through a callback. After that, user, frame and game commands are passed on under the
 * admitted id, not one named by the client. Every handler returns false for a packet it does not
 * accept.
 */
#include "server/room/RoomHandler.h"

#include <cstring>

#include "Classes/platform/PlatformCommands.h"
#include "Classes/platform/RoomMessages.h"
#include "Classes/platform/TableFrameMessages.h"
#include "Classes/table/GameProtocol.h"

namespace tw::server {

namespace {

// Copies the bytes instead of casting the pointer, so alignment does not matter. A payload shorter
// than T leaves the remaining fields zero; callers check the size themselves.
template <class T>
T payloadAs(const Packet& packet) {
    T value{};
    std::memcpy(&value, packet.Payload.data(), std::min(sizeof(T), packet.Payload.size()));
    return value;
}

// The terminator must lie inside the field, which is what later allows szPassword to be read as a
// C string. Only lower-case hexadecimal digits count.
bool isDigest(const char* field, std::size_t size) {
    const void* end = std::memchr(field, '\0', size);
    if (end == nullptr) return false;
    const std::size_t length = static_cast<const char*>(end) - field;
    if (length != PASSWORD_DIGEST_LENGTH) return false;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = field[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

}  // namespace

// The weak pointer does not keep the connection alive. The raw one is only an identity for
// onClose(), usable even when the weak one can no longer be locked.
RoomHandler::RoomHandler(const std::shared_ptr<Connection>& connection, RoomService& service)
    : m_connection(connection),
      m_pConnection(connection.get()),
      m_service(service),
      m_pUserID(std::make_shared<DWORD>(0)) {}

bool RoomHandler::onPacket(const Packet& packet) {
    const WORD wMainCmdID = packet.Command.wMainCmdID;
    if (wMainCmdID == MDM_GR_LOGON) return onLogon(packet);
    if (*m_pUserID == 0) return false;
    switch (wMainCmdID) {
        case MDM_GR_USER:
            return onUser(packet);
        case MDM_GF_FRAME:
            return onFrame(packet);
        case MDM_GF_GAME:
            return m_service.gameCommand(*m_pUserID, packet.Command.wSubCmdID,
                                         packet.Payload.data(),
                                         static_cast<WORD>(packet.Payload.size()));
        default:
            return false;
    }
}

// One logon per connection; the answer comes from the service once the digest is checked.
bool RoomHandler::onLogon(const Packet& packet) {
    // m_bLogonSent, not the user id, stops a second logon, because the id stays 0 while the first
    // is still being answered.
    if (m_bLogonSent || packet.Command.wSubCmdID != SUB_GR_LOGON_USERID) return false;
    if (packet.Payload.size() != sizeof(CMD_GR_LogonByUserID)) return false;
    const auto logon = payloadAs<CMD_GR_LogonByUserID>(packet);
    // Id 0 is refused because 0 stands for "not admitted" in m_pUserID.
    if (logon.dwUserID == 0 || !isDigest(logon.szPassword, sizeof(logon.szPassword))) return false;
    const auto connection = m_connection.lock();
    if (!connection) return false;
    m_bLogonSent = true;
    // The callback holds its own share of the id and not this handler, so a late answer still
    // writes to live memory.
    m_service.logon(connection, logon.dwUserID, std::string(logon.szPassword),
                    [pUserID = m_pUserID](DWORD dwUserID) { *pUserID = dwUserID; });
    return true;
}

bool RoomHandler::onUser(const Packet& packet) {
    const DWORD dwUserID = *m_pUserID;
    const std::size_t size = packet.Payload.size();
    switch (packet.Command.wSubCmdID) {
        case SUB_GR_USER_SIT_REQ: {
            const std::size_t head = offsetof(CMD_GR_UserSitReq, szTablePass);
            if (size < head || size > sizeof(CMD_GR_UserSitReq)) return false;
            const auto request = payloadAs<CMD_GR_UserSitReq>(packet);
            // The packet ends where the password ends: with cbPassLen 4 it must be exactly head +
            // 4 bytes long.
            if (head + request.cbPassLen != size) return false;
            m_service.sitDown(dwUserID, request.wTableID, request.wChairID);
            return true;
        }
        case SUB_GR_USER_STANDUP_REQ:
            m_service.standUp(dwUserID);
            return true;
        case SUB_GR_USER_LEFT_GAME_REQ:
            m_service.leaveGame(dwUserID);
            return true;
        case SUB_GR_USER_POOR:
            // The user id in the payload has to be the sender's own, so nobody can ask for relief
            // on behalf of another user.
            if (size != sizeof(DWORD) || payloadAs<DWORD>(packet) != dwUserID) return false;
            m_service.askRelief(dwUserID);
            return true;
        case SUB_GR_USER_CHAT:
            return onFrame(packet);
        default:
            return false;
    }
}

bool RoomHandler::onFrame(const Packet& packet) {
    const DWORD dwUserID = *m_pUserID;
    const std::size_t size = packet.Payload.size();
    switch (packet.Command.wSubCmdID) {
        case SUB_GF_ENTER_TABLE:
            m_service.enterTable(dwUserID);
            return true;
        case SUB_GF_USER_READY:
            m_service.ready(dwUserID);
            return true;
        case SUB_GF_USER_CHAT: {
            if (size < CHAT_HEAD_SIZE || size > sizeof(CMD_GF_UserChat)) return false;
            const auto chat = payloadAs<CMD_GF_UserChat>(packet);
            // The stated length must match the bytes received: a wChatLength of 20 needs
            // CHAT_HEAD_SIZE + 20 bytes. Whatever follows the text in the structure stays zero.
            if (CHAT_HEAD_SIZE + chat.wChatLength != size) return false;
            m_service.chat(dwUserID, chat);
            return true;
        }
        default:
            return false;
    }
}

void RoomHandler::onClose() {
    // A connection that was never admitted has nothing to undo in the service. The pointer tells
    // the service which connection closed.
    if (*m_pUserID != 0) m_service.connectionClosed(*m_pUserID, m_pConnection);
}

}  // namespace tw::server
