/*
 * Keeps the connection to one room server and builds the packets sent over it. The constructor
 * resolves the server address and openConnection creates the socket wrapper and the response
 * handler, links both to this object and connects; the success callback then sends the logon
 * before the delegate hears of it. Each request fills a local value or structure, if it has a
 * payload, and passes through send, which does nothing without a connection. closeConnection cuts
 * the links in the reverse direction before it lets go of the wrapper, and reconnect runs both
 * halves again.
 */
#include "Classes/platform/RoomClientRequest.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "Classes/platform/HostResolver.h"
#include "Classes/platform/RoomClientReponse.h"
#include "Classes/platform/RoomMessages.h"
#include "Classes/platform/TableFrameMessages.h"
#include "Classes/platform/WireText.h"
#include "Classes/table/GameProtocol.h"
#include "Classes/table/SeatCommands.h"
#include "engine/core/Log.h"
#include "engine/core/Precondition.h"

namespace {
constexpr const char* kSource = "Classes/RoomClientRequest";
// Longest table password a sit-down request carries.
constexpr std::size_t kMaxTablePassword = sizeof(CMD_GR_UserSitReq::szTablePass) - 1;
}  // namespace

RoomClientRequest::RoomClientRequest(GameServerInfo* pServer, OwnUserAccount* pAccount)
    : m_pAccount(pAccount ? pAccount : OwnUserAccount::shared()) {
    // The result is not kept: with a null server the object exists without a wrapper, and its
    // requests do nothing.
    initInstance(pServer);
}

RoomClientRequest::~RoomClientRequest() {
    // Cleared first so that nothing during the teardown can call the delegate.
    m_pDelegate = nullptr;
    if (!m_pSocketDataWrapper) return;
    closeConnection();
}

bool RoomClientRequest::initInstance(GameServerInfo* pServer) {
    if (!TW_PRECONDITION(kSource, pServer != nullptr)) return false;
    m_pServer = pServer;
    tw::log("%s,%d", m_pServer->szServerAddr, m_pServer->wServerPort);
    const std::string host(fieldText(m_pServer->szServerAddr, sizeof(m_pServer->szServerAddr)));
    const std::optional<std::string> address = resolveHostAddress(host.c_str());
    // Written back into the server record, so reconnect uses the resolved address without another
    // lookup. If the lookup fails, the original text stays and the connection is tried with it.
    if (address) copyUtf8Field(m_pServer->szServerAddr, sizeof(m_pServer->szServerAddr), *address);
    openConnection();
    return true;
}

void RoomClientRequest::openConnection() {
    const std::string host(fieldText(m_pServer->szServerAddr, sizeof(m_pServer->szServerAddr)));
    m_pSocketDataWrapper = tw::RefPtr<SocketDataWrapper>::adopt(
        new SocketDataWrapper(host.c_str(), m_pServer->wServerPort));
    m_pResponse = tw::RefPtr<RoomClientReponse>::adopt(new RoomClientReponse(this));
    // The handler and the listener must be in place before connect, because success may be
    // reported before that call returns.
    m_pSocketDataWrapper->setResponseDelegate(m_pResponse.get());
    m_pSocketDataWrapper->setRoomListener(this);
    m_pSocketDataWrapper->connect();
}

// The wrapper may outlive this object for the rest of a dispatch: nothing it keeps may point
// back here.
void RoomClientRequest::closeConnection() {
    m_pSocketDataWrapper->setRoomListener(nullptr);
    m_pSocketDataWrapper->setResponseDelegate(nullptr);
    // The handler may be in the middle of a message and live on after the reset below, so its
    // pointer to this object has to go first.
    m_pResponse->clearRequest();
    m_pResponse.reset();
    tw::log("~RoomClientRequest socket:%u", m_pSocketDataWrapper->getReferenceCount());
    // Comes after the listener was removed, so a deliberate close is not reported to the delegate
    // as a lost connection.
    m_pSocketDataWrapper->disConnection();
    m_pSocketDataWrapper.reset();
}

// The delegate and the server record are kept, but the response handler is new: its game status
// and look-on flag are back at their defaults until the next option message.
void RoomClientRequest::reconnect() {
    if (!TW_PRECONDITION(kSource, m_pServer)) return;
    if (m_pSocketDataWrapper) closeConnection();
    openConnection();
}

void RoomClientRequest::ClientRequestDidConnectionSuccess() {
    // Sent before the delegate is told, so that requests made in its callback follow the logon.
    SendLogonPacket();
    if (m_pDelegate) m_pDelegate->RoomClientDidConnectionSuccess();
}

void RoomClientRequest::ClientRequestDisconnectWithError() {
    if (m_pDelegate) m_pDelegate->RoomClientDisconnectWithError();
}

GlobalUserData* RoomClientRequest::ownUser() const {
    return m_pAccount ? m_pAccount->getOwnUserData() : nullptr;
}

bool RoomClientRequest::canSend() const {
    return m_pSocketDataWrapper && m_pSocketDataWrapper->isConnected();
}

void RoomClientRequest::send(unsigned short wMain, unsigned short wSub, void* pData,
                             unsigned short wSize) {
    // Without a connection the request is dropped, not queued, and the caller gets no sign of it.
    if (canSend()) m_pSocketDataWrapper->SendData(wMain, wSub, pData, wSize);
}

void RoomClientRequest::SendLogonPacket() {
    GlobalUserData* pUser = ownUser();
    if (!TW_PRECONDITION(kSource, pUser != nullptr)) return;
    CMD_GR_LogonByUserID logon{};
    logon.dwUserID = pUser->dwUserID;
    copyUtf8Field(logon.szPassword, sizeof(logon.szPassword),
                  fieldText(pUser->szPassword, sizeof(pUser->szPassword)));
    logon.cbClientType = PLATFORM_CLIENT_TYPE;
    send(MDM_GR_LOGON, SUB_GR_LOGON_USERID, &logon, sizeof(logon));
}

void RoomClientRequest::SendSitDownPacketTable(unsigned short wTable, unsigned short wChair,
                                               const char* pszPassword) {
    CMD_GR_UserSitReq request{};
    request.wTableID = wTable;
    request.wChairID = wChair;
    const std::string_view password = pszPassword ? pszPassword : "";
    // A longer password is cut, which leaves at least one zero byte of the cleared structure as
    // its NUL.
    const std::size_t length = std::min(password.size(), kMaxTablePassword);
    std::memcpy(request.szTablePass, password.data(), length);
    // The length includes the NUL, and only the used part of the field is sent. For "abcd"
    // cbPassLen is 5 and the packet ends 5 bytes into szTablePass; with no password it is 1.
    request.cbPassLen = static_cast<BYTE>(length + 1);
    send(MDM_GR_USER, SUB_GR_USER_SIT_REQ, &request,
         static_cast<unsigned short>(offsetof(CMD_GR_UserSitReq, szTablePass) + request.cbPassLen));
}

void RoomClientRequest::sendStandupPacket() { send(MDM_GR_USER, SUB_GR_USER_STANDUP_REQ); }

void RoomClientRequest::sendLeftGamePacket() { send(MDM_GR_USER, SUB_GR_USER_LEFT_GAME_REQ); }

void RoomClientRequest::sendUserPoor() {
    GlobalUserData* pUser = ownUser();
    if (!TW_PRECONDITION(kSource, pUser != nullptr)) return;
    DWORD dwUserID = pUser->dwUserID;
    send(MDM_GR_USER, SUB_GR_USER_POOR, &dwUserID, sizeof(dwUserID));
}

void RoomClientRequest::SendEnterTableOk() {
    BYTE cbEnter = 1;
    send(MDM_GF_FRAME, SUB_GF_ENTER_TABLE, &cbEnter, sizeof(cbEnter));
}

void RoomClientRequest::SendUserReady() { send(MDM_GF_FRAME, SUB_GF_USER_READY); }

void RoomClientRequest::sendChatMessage(unsigned long dwTargetUserID, const char* pszText,
                                        unsigned long dwExtra) {
    GlobalUserData* pUser = ownUser();
    if (!TW_PRECONDITION(kSource, pUser != nullptr)) return;
    CMD_GF_UserChat chat{};
    // The whole text field is sent with its full size as the length, however short the text is.
    chat.wChatLength = sizeof(chat.szChatMessage);
    chat.dwReserved = static_cast<DWORD>(dwExtra);
    chat.dwSendUserID = pUser->dwUserID;
    chat.dwTargetUserID = static_cast<DWORD>(dwTargetUserID);
    convertUtf8ToGbkField(chat.szChatMessage, pszText ? pszText : "");
    send(MDM_GF_FRAME, SUB_GF_USER_CHAT, &chat, sizeof(chat));
}

void RoomClientRequest::OnOutCard(unsigned char cbCard) {
    CMD_C_OutCard outCard{cbCard};
    send(MDM_GF_GAME, SUB_C_OUT_CARD, &outCard, sizeof(outCard));
}

void RoomClientRequest::OnCardOperate(unsigned char cbCard, unsigned char cbOperateCode) {
    CMD_C_OperateCard operate{};
    operate.cbOperateCode = cbOperateCode;
    // Only the first card slot is used; any others stay 0.
    operate.cbOperateCard[0] = cbCard;
    send(MDM_GF_GAME, SUB_C_OPERATE_CARD, &operate, sizeof(operate));
}

void RoomClientRequest::sendStusteeControl(bool bTrustee) {
    CMD_C_Trustee trustee{static_cast<BYTE>(bTrustee ? 1 : 0)};
    send(MDM_GF_GAME, SUB_C_TRUSTEE, &trustee, sizeof(trustee));
}

void RoomClientRequest::OnListenCard() { send(MDM_GF_GAME, SUB_C_LISTEN_CARD); }

void RoomClientRequest::OnSubKouCardWithData(const unsigned char* pcbCards, int nCount) {
    constexpr int kMaxKou = sizeof(CMD_C_KouCard::cbKouCard);
    // Checked before the copy, since the count sets how many bytes go into the fixed array.
    if (!TW_PRECONDITION(kSource, nCount >= 0 && nCount <= kMaxKou)) return;
    if (!TW_PRECONDITION(kSource, pcbCards != nullptr || nCount == 0)) return;
    CMD_C_KouCard kou{};
    // Skipped for a count of 0, where pcbCards may be null: memcpy requires valid pointers even
    // for zero bytes.
    if (nCount > 0) std::memcpy(kou.cbKouCard, pcbCards, static_cast<std::size_t>(nCount));
    kou.cbKouCount = static_cast<BYTE>(nCount);
    send(MDM_GF_GAME, SUB_C_KOU_CARD, &kou, sizeof(kou));
}

void RoomClientRequest::OnPiaoCard(int nChoice) {
    // Checked before the narrowing to a byte, which would turn 256 into a valid-looking 0.
    if (!TW_PRECONDITION(kSource, nChoice >= 0 && nChoice <= 2)) return;
    CMD_C_PiaoCard piao{static_cast<BYTE>(nChoice)};
    send(MDM_GF_GAME, SUB_C_PIAO_CARD, &piao, sizeof(piao));
}
