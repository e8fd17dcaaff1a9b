#pragma once

#include <string>
#include <utility>

#include "Classes/net/SocketDataWrapper.h"
#include "Classes/platform/OwnUserAccount.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"

class PlazaClientReponse;

// The login-server client: one short connection that sends a login or a registration for the
// own user, receives the logon answer and the room-server list, and is closed again. It owns
// the packet layer and the response handler; the outcome arrives as EVENT_SERVER_SUCCESS,
// EVENT_SERVER_ERROR and EVENT_LIST_FINISH. The server's host is the stored setting
// kLoginHostKey ("host" or "host:port"; default 127.0.0.1, port 7601).
class PlazaClientRequest : public tw::Ref {
  public:
    static constexpr const char* kLoginHostKey = "loginHost";
    static constexpr const char* kDefaultLoginHost = "127.0.0.1";
    static constexpr int kLoginPort = 7601;

    // Connects at once. Without an account the shared one is used.
    explicit PlazaClientRequest(OwnUserAccount* pAccount = nullptr);
    ~PlazaClientRequest() override;

    bool initInstance();
    void sendUserLoginPacker();
    void sendUserRegisterPacker();

    SocketDataWrapper* getSocketDataWrapper() const { return m_pSocketDataWrapper.get(); }
    PlazaClientReponse* getResponse() const { return m_pResponse.get(); }
    OwnUserAccount* getAccount() const { return m_pAccount; }

    // Host and port of a "host" or "host:port" setting; a bad port gives the default.
    static std::pair<std::string, int> parseLoginHost(const std::string& setting);

  private:
    GlobalUserData* ownUser() const;

    OwnUserAccount* m_pAccount;
    tw::RefPtr<SocketDataWrapper> m_pSocketDataWrapper;
    tw::RefPtr<PlazaClientReponse> m_pResponse;
};
