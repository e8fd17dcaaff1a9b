/*
 * Drives the game's login client through one request and gathers its notifications into an
 * Outcome. login and registerAccount fill in the user record, which the client reaches through
 * getOwnUserData, and run sends the request and waits. Meanwhile waitAWhile moves the shared
 * scheduler on, so run belongs on the thread that owns it. The settings file, scheduler and
 * notification center are shared by the process, so logins can't overlap.
 */
#include "tests/server/support/GameLoginClient.h"

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "Classes/net/TextObject.h"
#include "Classes/platform/MD5.h"
#include "Classes/platform/PlatformEvents.h"
#include "Classes/platform/PlazaClientReponse.h"
#include "Classes/platform/PlazaClientRequest.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Scheduler.h"
#include "engine/storage/UserDefault.h"

namespace {

// Far more than any answer takes; only a hung server reaches it.
constexpr auto kGiveUpAfter = std::chrono::seconds(60);

}  // namespace

// The process id in the file name keeps test programs running side by side from sharing settings.
GameLoginClient::GameLoginClient(TestServer& server, std::function<void()> wait)
    : m_server(server),
      m_wait(std::move(wait)),
      m_settings(std::filesystem::temp_directory_path() /
                 ("tw_server_client_settings_" + std::to_string(::getpid()))) {
    // An earlier process with the same id may have left a file, whose settings would otherwise be
    // read.
    std::filesystem::remove(m_settings);
    tw::UserDefault::setSharedFile(m_settings);
}

GameLoginClient::~GameLoginClient() { std::filesystem::remove(m_settings); }

GameLoginClient::Outcome GameLoginClient::login(const std::string& name,
                                                const std::string& password) {
    // Copies at most size minus one characters, leaving the last byte as it was; a longer name is
    // cut.
    std::strncpy(user.szName, name.c_str(), sizeof(user.szName) - 1);
    std::strcpy(user.szPassword, MD5Encode(password.c_str()).c_str());
    return run(false);
}

GameLoginClient::Outcome GameLoginClient::registerAccount(const std::string& name,
                                                          const std::string& password, int face,
                                                          int gender) {
    // Registration starts from a fresh record, whereas login keeps the other fields from before.
    user = GlobalUserData();
    std::strncpy(user.szName, name.c_str(), sizeof(user.szName) - 1);
    std::strcpy(user.szPassword, MD5Encode(password.c_str()).c_str());
    user.wFaceID = static_cast<WORD>(face);
    user.cbGender = static_cast<BYTE>(gender);
    return run(true);
}

void GameLoginClient::waitAWhile() {
    if (m_wait) {
        m_wait();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Each 2 ms pause moves the client's time by 0.1 s, so 50 rounds are about 0.1 s of real time
    // but 5 s for the client. While the server is busy with a login that time is held, or the
    // client's timeouts could run out.
    if (!m_server.loginBusy()) tw::Scheduler::shared().update(0.1f);
}

GameLoginClient::Outcome GameLoginClient::run(bool registration) {
    // Must be stored before the request is sent, as the server under test has its own port.
    tw::UserDefault::shared().setStringForKey(PlazaClientRequest::kLoginHostKey,
                                              "127.0.0.1:" + std::to_string(m_server.loginPort()));
    Outcome outcome;
    tw::NotificationCenter& center = tw::NotificationCenter::shared();
    // Success alone doesn't end the wait: the server list follows, and only its end or an error
    // sets answered.
    center.addObserver(this, EVENT_SERVER_SUCCESS, [&](tw::Ref*) { outcome.success = true; });
    center.addObserver(this, EVENT_SERVER_ERROR, [&](tw::Ref* object) {
        auto* text = dynamic_cast<TextObject*>(object);
        outcome.errors.push_back(text ? text->getText() : std::string());
        outcome.answered = true;
    });
    center.addObserver(this, EVENT_LIST_FINISH, [&](tw::Ref* object) {
        outcome.listFinished = true;
        outcome.answered = true;
        if (auto* list = dynamic_cast<GameServerList*>(object)) {
            for (std::size_t i = 0; i < list->count(); ++i) {
                const GameServerInfo& info = *list->at(i);
                outcome.servers.push_back({info.wKindID, info.wServerID, info.wServerPort,
                                           info.szServerAddr, info.dwOnLineCount,
                                           info.szServerName});
            }
        }
    });
    auto request = tw::RefPtr<PlazaClientRequest>::adopt(new PlazaClientRequest(this));
    if (registration) {
        request->sendUserRegisterPacker();
    } else {
        request->sendUserLoginPacker();
    }
    // The limit is in real time, so it still ends the wait when the client's time is held.
    const auto deadline = std::chrono::steady_clock::now() + kGiveUpAfter;
    while (!outcome.answered && std::chrono::steady_clock::now() < deadline) waitAWhile();
    // A refusal closes the connection from inside the answer; let the client settle.
    for (int i = 0; i < 3; ++i) waitAWhile();
    request.reset();
    // The observers refer to the local outcome, so they must be gone before this function returns.
    center.removeAllObservers(this);
    return outcome;
}
