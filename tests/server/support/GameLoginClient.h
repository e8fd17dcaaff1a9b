#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Classes/platform/GameServerInfo.h"
#include "Classes/platform/GlobalUserData.h"
#include "Classes/platform/OwnUserAccount.h"
#include "tests/server/support/TestServer.h"

// The game's own login client (PlazaClientRequest with its packet layer) pointed at the
// test's server: one login or registration as the login scene would start it, run on the
// main thread's scheduler until the client reports the outcome. The client's virtual time
// stands still while the server is deciding a request, so a slow hash on a busy machine
// never looks like a lost server. A test that steps its clocks itself gives the step to wait
// with instead.
class GameLoginClient : public OwnUserAccount {
  public:
    // One room server of the list, as the client's record held it.
    struct Server {
        WORD kind = 0;
        WORD id = 0;
        WORD port = 0;
        std::string address;
        DWORD onlineCount = 0;
        std::string name;
    };
    struct Outcome {
        bool answered = false;
        bool success = false;
        std::vector<std::string> errors;
        bool listFinished = false;
        std::vector<Server> servers;
    };

    explicit GameLoginClient(TestServer& server, std::function<void()> wait = {});
    ~GameLoginClient() override;

    Outcome login(const std::string& name, const std::string& password);
    Outcome registerAccount(const std::string& name, const std::string& password, int face,
                            int gender);

    // The own record as the last successful logon left it.
    GlobalUserData user;

    GlobalUserData* getOwnUserData() override { return &user; }
    bool isRememberPassword() const override { return false; }
    bool isAutoLogin() const override { return false; }

  private:
    Outcome run(bool registration);

    void waitAWhile();

    TestServer& m_server;
    std::function<void()> m_wait;
    std::filesystem::path m_settings;
};
