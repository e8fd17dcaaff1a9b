#include "tests/server/room/LockstepClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "Classes/net/SocketDataWrapper.h"
#include "engine/core/Scheduler.h"

namespace {

// Only a hung server keeps a step from settling this long.
constexpr auto kGiveUpAfter = std::chrono::seconds(120);
constexpr auto kPoll = std::chrono::microseconds(200);

}  // namespace

LockstepClock::LockstepClock(TestServer& server) : m_server(server) {
    SocketDataWrapper::setSocketMaker([this] {
        auto pSocket = tw::RefPtr<CountingSocket>::adopt(new CountingSocket());
        m_sockets.push_back(pSocket);
        return tw::RefPtr<ClientSocket>(pSocket.get());
    });
}

LockstepClock::~LockstepClock() { SocketDataWrapper::setSocketMaker(nullptr); }

// The rooms' timers and sweeps run at the new time at once, and what they sent has arrived
// before the clients take their step.
void LockstepClock::step() {
    settle();
    m_server.clock.advance(kStep);
    tw::server::ServerProcess& process = m_server.process();
    for (std::size_t i = 0; i < process.roomCount(); ++i) {
        tw::server::RoomRole& room = *process.room(i);
        room.withService([](tw::server::RoomService& service) { service.tick(); });
        room.server().sweepNow();
    }
    settle();
    tw::Scheduler::shared().update(std::chrono::duration<float>(kStep).count());
}

void LockstepClock::settle() {
    const auto giveUp = std::chrono::steady_clock::now() + kGiveUpAfter;
    while (!isQuiet()) {
        if (std::chrono::steady_clock::now() >= giveUp) {
            ADD_FAILURE() << "the connections of the game's clients never went quiet";
            return;
        }
        std::this_thread::sleep_for(kPoll);
    }
}

// A socket closed at the client is done once its role has seen the end too; one that never
// reached its role (refused, or closed before the role took it) is done at once.
bool LockstepClock::isQuiet() {
    const auto traffic = serverTraffic();
    if (!traffic) return false;
    bool bQuiet = true;
    std::erase_if(m_sockets, [&](const tw::RefPtr<CountingSocket>& pSocket) {
        // Not connecting yet: nothing can be in flight.
        if (pSocket->localPort() == 0) return pSocket->isClosed();
        const auto found = traffic->find({pSocket->serverPort(), pSocket->localPort()});
        if (pSocket->isClosed()) {
            if (found != traffic->end()) bQuiet = false;
            return found == traffic->end();
        }
        if (found == traffic->end() || !pSocket->isSendQueueEmpty() ||
            found->second.bytesHandled != pSocket->bytesTaken() ||
            found->second.bytesQueued != pSocket->bytesReceived()) {
            bQuiet = false;
        }
        return false;
    });
    return bQuiet;
}

// Each role's connections and its requests in progress are read together on its thread,
// where both change, so that a request between its worker and its answer is never missed.
std::optional<std::map<LockstepClock::Key, tw::server::ConnectionTraffic>>
LockstepClock::serverTraffic() {
    std::map<Key, tw::server::ConnectionTraffic> traffic;
    bool bBusy = false;
    auto collect = [&](tw::server::RoleServer& role, auto isBusy) {
        const auto [connections, busy] =
            role.onThread([&] { return std::make_pair(role.traffic(), isBusy()); });
        bBusy = bBusy || busy;
        for (const auto& connection : connections) {
            traffic[{role.port(), connection.peerPort}] = connection;
        }
    };
    tw::server::ServerProcess& process = m_server.process();
    if (tw::server::LoginRole* login = process.login()) {
        collect(login->server(), [login] { return login->requestsInProgress() > 0; });
    }
    for (std::size_t i = 0; i < process.roomCount(); ++i) {
        tw::server::RoomRole* room = process.room(i);
        collect(room->server(), [room] { return room->logonsInProgress() > 0; });
    }
    if (bBusy) return std::nullopt;
    return traffic;
}
