#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/RefPtr.h"
#include "server/core/ConnectionTraffic.h"
#include "tests/server/room/CountingSocket.h"
#include "tests/server/support/TestServer.h"

// Moves the server's manual clock and the game clients' scheduler on together, one step at a
// time, and only once nothing is in flight: every connection the game's clients in this
// process opened (it makes their sockets) has had all it sent read and handled by its role and
// all its role queued for it received, and no role is still checking a login or a logon. Each
// step then runs the rooms' timers and sweeps at once and hands the clients what they received.
// A test takes the same steps to the same states however fast or loaded the machine is.
class LockstepClock {
  public:
    static constexpr std::chrono::milliseconds kStep{100};

    // Makes the sockets of every game client from now on, until destroyed.
    explicit LockstepClock(TestServer& server);
    ~LockstepClock();
    LockstepClock(const LockstepClock&) = delete;
    LockstepClock& operator=(const LockstepClock&) = delete;

    void step();
    // Returns once nothing is in flight (or, with a failure, when a hung server kept something
    // in flight for far longer than any step takes).
    void settle();

  private:
    using Key = std::pair<std::uint16_t, std::uint16_t>;  // server port, client port

    bool isQuiet();
    // The traffic of every role's connections, or none while a role has a request in progress.
    std::optional<std::map<Key, tw::server::ConnectionTraffic>> serverTraffic();

    TestServer& m_server;
    std::vector<tw::RefPtr<CountingSocket>> m_sockets;
};
