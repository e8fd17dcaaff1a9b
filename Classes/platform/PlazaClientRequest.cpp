/*
 * Runs the client side of a login-server connection. Construction reads the host setting, resolves
 * it, and wires the packet layer to a response handler that points back to this object. The send
 * methods then build a request from the account's current user record, so that record must be
 * filled before they are called.
 */
#include "Classes/platform/PlazaClientRequest.h"

#include <charconv>
#include <optional>

#include "Classes/platform/HostResolver.h"
#include "Classes/platform/PlazaClientReponse.h"
#include "Classes/platform/PlazaMessages.h"
#include "Classes/platform/WireText.h"
#include "engine/core/Precondition.h"
#include "engine/storage/UserDefault.h"

namespace {
constexpr const char* kSource = "Classes/PlazaClientRequest";

// The account name in GBK and the password digest, as both requests carry them.
void fillAccountFields(const GlobalUserData& user, char (&szAccount)[32],
                       char (&szPassword)[PASSWORD_FIELD_SIZE]) {
    // The field is first copied into a string, because the converter is given a NUL-terminated
    // text.
    const std::string name(fieldText(user.szName, sizeof(user.szName)));
    convertUtf8ToGbkField(szAccount, name.c_str());
    copyUtf8Field(szPassword, sizeof(szPassword),
                  fieldText(user.szPassword, sizeof(user.szPassword)));
}

}  // namespace

// The shared account may be missing as well; the connection is still set up, but the send methods
// then send nothing.
PlazaClientRequest::PlazaClientRequest(OwnUserAccount* pAccount)
    : m_pAccount(pAccount ? pAccount : OwnUserAccount::shared()) {
    initInstance();
}

// Disconnects and detaches the handler before either object is let go. The back pointer is cleared
// because someone else may still hold a reference to the handler.
PlazaClientRequest::~PlazaClientRequest() {
    m_pSocketDataWrapper->disConnection();
    m_pSocketDataWrapper->setResponseDelegate(nullptr);
    m_pResponse->clearRequest();
    m_pResponse.reset();
    m_pSocketDataWrapper.reset();
}

std::pair<std::string, int> PlazaClientRequest::parseLoginHost(const std::string& setting) {
    const std::size_t colon = setting.rfind(':');
    if (colon == std::string::npos) return {setting, kLoginPort};
    int port = 0;
    const char* first = setting.data() + colon + 1;
    const char* last = setting.data() + setting.size();
    const auto [end, error] = std::from_chars(first, last, port);
    // The text after the last colon must be a whole number from 1 to 65535. "host:7700" gives
    // 7700, while "host:", "host:77x" and "host:70000" all fall back to 7601 and keep the host
    // part.
    if (error != std::errc() || end != last || port <= 0 || port > 65535) port = kLoginPort;
    return {setting.substr(0, colon), port};
}

bool PlazaClientRequest::initInstance() {
    const auto [host, port] =
        parseLoginHost(tw::UserDefault::shared().getStringForKey(kLoginHostKey, kDefaultLoginHost));
    // The lookup is synchronous, so constructing a request can block the calling thread until the
    // resolver answers.
    const std::optional<std::string> address = resolveHostAddress(host.c_str());
    // Without an address the packet layer reports the failure at once.
    m_pSocketDataWrapper = tw::RefPtr<SocketDataWrapper>::adopt(
        new SocketDataWrapper(address ? address->c_str() : "", port));
    m_pResponse = tw::RefPtr<PlazaClientReponse>::adopt(new PlazaClientReponse(this));
    // The handler is attached before connect(), so it is in place for the first answer.
    m_pSocketDataWrapper->setResponseDelegate(m_pResponse.get());
    if (m_pSocketDataWrapper->isConnected()) m_pSocketDataWrapper->connect();
    return address.has_value();
}

GlobalUserData* PlazaClientRequest::ownUser() const {
    return m_pAccount ? m_pAccount->getOwnUserData() : nullptr;
}

void PlazaClientRequest::sendUserLoginPacker() {
    GlobalUserData* pUser = ownUser();
    if (!TW_PRECONDITION(kSource, pUser != nullptr)) return;
    // Zero-initialising also clears the reserved and alignment bytes, which go out with the rest
    // of the structure.
    CMD_GP_UserLogin login{};
    login.dwClientVersion = PLATFORM_CLIENT_VERSION;
    fillAccountFields(*pUser, login.szAccount, login.szPassword);
    login.cbClientType = PLATFORM_CLIENT_TYPE;
    m_pSocketDataWrapper->SendData(MDM_GP_LOGON, SUB_GP_USER_LOGIN, &login, sizeof(login));
}

void PlazaClientRequest::sendUserRegisterPacker() {
    GlobalUserData* pUser = ownUser();
    if (!TW_PRECONDITION(kSource, pUser != nullptr)) return;
    // Unlike a login, a registration also carries the face and gender chosen in the user record.
    CMD_GP_UserRegister request{};
    request.wFaceID = pUser->wFaceID;
    request.cbGender = pUser->cbGender;
    request.dwClientVersion = PLATFORM_CLIENT_VERSION;
    fillAccountFields(*pUser, request.szAccount, request.szPassword);
    request.cbClientType = PLATFORM_CLIENT_TYPE;
    m_pSocketDataWrapper->SendData(MDM_GP_LOGON, SUB_GP_USER_REGISTER, &request, sizeof(request));
}
