/*
 * Handles what the login server sends. The main command picks the logon or the server-list branch,
 * and the sub command picks the step within it. A successful logon updates the account reached
 * through the request, while list entries gather in m_pServerList until the finish command posts
 * that list. Refusals and both finish commands close the connection through the request, so after
 * clearRequest() answers are still parsed but no account is updated and no socket closed.
 */
#include "Classes/platform/PlazaClientReponse.h"

#include <string>

#include "Classes/net/TextObject.h"
#include "Classes/platform/PlatformEvents.h"
#include "Classes/platform/PlazaClientRequest.h"
#include "Classes/platform/TextConversion.h"
#include "Classes/platform/WirePayload.h"
#include "Classes/platform/WireText.h"
#include "Classes/rules/RuleConstants.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Precondition.h"
#include "engine/storage/UserDefault.h"

namespace {

constexpr const char* kSource = "Classes/PlazaClientReponse";

// Stored-settings keys the logon writes.
constexpr const char* kUsernameKey = "username";
constexpr const char* kPasswordKey = "password";
// Despite its name, this key is set to true when the password is remembered.
constexpr const char* kIsForgetPassKey = "isForgetPass";
constexpr const char* kIsAutoLoginKey = "isAutoLogin";

}  // namespace

// False is returned only for an unknown main command. Unknown sub commands and rejected payloads
// within a known one still return true.
bool PlazaClientReponse::OnEventTCPSocketReadWithCommand(CMD_Command Command, void* pData,
                                                         std::uint16_t wDataSize) {
    switch (Command.wMainCmdID) {
        case MDM_GP_LOGON:
            OnSocketMainLogonWithCommand(Command, pData, wDataSize);
            return true;
        case MDM_GP_SERVER_LIST:
            OnSocketMainServerListWithCommand(Command, pData, wDataSize);
            return true;
        case MDM_GP_IGNORED:
            return true;
        default:
            return false;
    }
}

bool PlazaClientReponse::OnSocketMainLogonWithCommand(CMD_Command Command, void* pData,
                                                      std::uint16_t wDataSize) {
    switch (Command.wSubCmdID) {
        case SUB_GP_LOGON_SUCCESS:
            OnLogonSuccess(pData, wDataSize);
            break;
        case SUB_GP_LOGON_ERROR:
            OnLogonError(pData, wDataSize);
            break;
        case SUB_GP_LOGON_FINISH:
            closeConnection();
            break;
        default:
            break;
    }
    return true;
}

void PlazaClientReponse::OnLogonSuccess(const void* pData, std::uint16_t wDataSize) {
    if (!TW_PRECONDITION(kSource, wDataSize >= sizeof(CMD_GP_LogonSuccessPhone))) return;
    const auto logon = readPayload<CMD_GP_LogonSuccessPhone>(pData, wDataSize);
    // Taken before the post: an observer may release the request, never the account.
    OwnUserAccount* pAccount = m_pRequest ? m_pRequest->getAccount() : nullptr;
    tw::NotificationCenter::shared().postNotification(EVENT_SERVER_SUCCESS, nullptr);

    // The success notification is already out at this point, so without an account observers still
    // hear of the logon, but nothing is stored or updated.
    GlobalUserData* pUser = pAccount ? pAccount->getOwnUserData() : nullptr;
    if (!TW_PRECONDITION(kSource, pUser != nullptr)) return;
    // Must run before szName is overwritten below: the settings keep the name as typed, not the
    // one the server sends back.
    storeLoginSettings(*pAccount, *pUser);
    pUser->dwUserID = logon.dwUserID;
    pUser->dwUserNumber = logon.dwUserNumber;
    pUser->wFaceID = logon.wFaceID;
    pUser->cbUserAttr = logon.cbUserAttr;
    convertGbkFieldToUtf8(pUser->szName, logon.szName);
    // A logon to the login server gives no seat, so any table and chair left from an earlier room
    // are cleared.
    pUser->wTableID = INVALID_TABLE;
    pUser->wChairID = INVALID_CHAIR;
}

// The account name as typed and the digest are kept only when the player asked for it.
void PlazaClientReponse::storeLoginSettings(const OwnUserAccount& account,
                                            const GlobalUserData& user) {
    const bool bRemember = account.isRememberPassword();
    tw::UserDefault& settings = tw::UserDefault::shared();
    // Without the remember flag, empty strings are written rather than nothing, which wipes a name
    // and digest saved by an earlier logon.
    settings.setStringForKey(
        kUsernameKey,
        bRemember ? std::string(fieldText(user.szName, sizeof(user.szName))) : std::string());
    settings.setStringForKey(
        kPasswordKey, bRemember ? std::string(fieldText(user.szPassword, sizeof(user.szPassword)))
                                : std::string());
    settings.setBoolForKey(kIsForgetPassKey, bRemember);
    settings.setBoolForKey(kIsAutoLoginKey, account.isAutoLogin());
}

void PlazaClientReponse::OnLogonError(const void* pData, std::uint16_t wDataSize) {
    if (!TW_PRECONDITION(kSource, wDataSize >= sizeof(CMD_LogonError))) return;
    closeConnection();
    // A bare error code closes the connection without a notification. The return also protects the
    // length below: with 4 bytes, 4 - 4 - 1 would wrap around to a huge unsigned value. With 10
    // bytes, at most 5 text bytes are read after the code.
    if (wDataSize == sizeof(CMD_LogonError)) return;
    // The text ends at the payload's last byte at the latest: that byte counts as its NUL.
    const std::string text(fieldText(static_cast<const char*>(pData) + sizeof(CMD_LogonError),
                                     wDataSize - sizeof(CMD_LogonError) - 1));
    auto pText = tw::RefPtr<TextObject>::adopt(new TextObject(GBKToUTF8(text.c_str())));
    tw::NotificationCenter::shared().postNotification(EVENT_SERVER_ERROR, pText.get());
}

bool PlazaClientReponse::OnSocketMainServerListWithCommand(CMD_Command Command, void* pData,
                                                           std::uint16_t wDataSize) {
    switch (Command.wSubCmdID) {
        case SUB_GP_LIST_SERVER: {
            // Entries are 180 bytes each, so 360 bytes give two rooms, while 400 bytes leave a
            // remainder of 40 and the whole payload is skipped. An empty payload passes and adds
            // nothing.
            if (!TW_PRECONDITION(kSource, wDataSize % sizeof(tagGameServer) == 0)) break;
            const auto* pBytes = static_cast<const char*>(pData);
            for (std::size_t i = 0; i < wDataSize / sizeof(tagGameServer); ++i) {
                const auto entry = readPayload<tagGameServer>(pBytes + i * sizeof(tagGameServer),
                                                              sizeof(tagGameServer));
                InsertServerItemToList(&entry, 1);
            }
            break;
        }
        case SUB_GP_LIST_FINISH:
            // Observers get the handler's own list, not a copy, and it is not emptied afterwards.
            tw::NotificationCenter::shared().postNotification(EVENT_LIST_FINISH,
                                                              m_pServerList.get());
            closeConnection();
            break;
        default:
            break;
    }
    return true;
}

// Searches the list linearly for each entry's server id. With ids 5 and 7 stored, a new 7 stops at
// index 1 and replaces that room, keeping its position; a 9 runs to the end and is appended.
void PlazaClientReponse::InsertServerItemToList(const tagGameServer* pServers, std::size_t nCount) {
    for (std::size_t i = 0; i < nCount; ++i) {
        auto pInfo = tw::RefPtr<GameServerInfo>::adopt(new GameServerInfo(&pServers[i]));
        std::size_t index = 0;
        while (index < m_pServerList->count() &&
               m_pServerList->at(index)->wServerID != pInfo->wServerID) {
            ++index;
        }
        if (index < m_pServerList->count()) {
            m_pServerList->replace(index, pInfo.get());
        } else if (m_pServerList->count() < kMaxServers) {
            m_pServerList->append(pInfo.get());
        } else if (!m_bListOverflowLogged) {
            // The flag is never reset, so a handler logs the overflow once however many rooms
            // follow. Rooms already listed can still be replaced when the list is full.
            m_bListOverflowLogged = true;
            tw::log("%s: the server list holds %zu rooms; further rooms are dropped", kSource,
                    kMaxServers);
        }
    }
}

// Does nothing once the request has been cleared or while it has no packet layer.
void PlazaClientReponse::closeConnection() {
    if (m_pRequest && m_pRequest->getSocketDataWrapper()) {
        m_pRequest->getSocketDataWrapper()->disConnection();
    }
}
