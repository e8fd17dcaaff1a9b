#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/Scheduler.h"
#include "tests/server/room/LockstepClock.h"
#include "tests/server/support/GameLoginClient.h"
#include "tests/server/support/ScratchFolder.h"
#include "tests/server/support/TestServer.h"

// The clock the room tests step: a step moves the server's clock and the clients' by the
// same amount, and never while a request is being decided or bytes are on their way, so a
// test takes the same steps however slow the machine is.

namespace {

class LockstepClockTest : public testing::Test {
  protected:
    LockstepClockTest() {
        tw::server::ServerConfig config = TestServer::defaults();
        config.room.listen = "127.0.0.1:0";
        server = std::make_unique<TestServer>((folder / "server.sqlite3").string(), config);
        lockstep = std::make_unique<LockstepClock>(*server);
    }

    struct Player {
        DWORD dwUserID = 0;
        std::string digest;
    };

    // Registers a player through the login role, counting the steps it takes.
    Player registerPlayer(const std::string& name, int& nSteps) {
        GameLoginClient login(*server, [&] {
            ++nSteps;
            lockstep->step();
        });
        EXPECT_TRUE(login.registerAccount(name, "pw", 1, 1).success);
        return {login.user.dwUserID, login.user.szPassword};
    }

    ScratchFolder folder;
    std::unique_ptr<TestServer> server;
    std::unique_ptr<LockstepClock> lockstep;
};

}  // namespace

TEST_F(LockstepClockTest, EachStepMovesTheServersClockAndTheClientsByOneStep) {
    const auto serverBefore = server->clock.now();
    const std::int64_t wallBefore = server->clock.wallMillis();
    const double clientBefore = tw::Scheduler::shared().time();
    constexpr int kSteps = 7;
    for (int i = 0; i < kSteps; ++i) lockstep->step();
    EXPECT_EQ(server->clock.now() - serverBefore, kSteps * LockstepClock::kStep);
    EXPECT_EQ(server->clock.wallMillis() - wallBefore, kSteps * LockstepClock::kStep.count());
    EXPECT_NEAR(tw::Scheduler::shared().time() - clientBefore,
                kSteps * std::chrono::duration<double>(LockstepClock::kStep).count(), 1e-6);
}

// A registration is hashed on a worker thread for as long as the machine needs; the steps
// wait for it, so the client has its answer after the few steps its own messages take. A
// clock that ran on meanwhile would take many steps, or the client would give the server up.
TEST_F(LockstepClockTest, NoStepIsTakenWhileTheServerIsStillDecidingARequest) {
    for (const char* name : {"第一位", "第二位", "第三位"}) {
        SCOPED_TRACE(name);
        int nSteps = 0;
        registerPlayer(name, nSteps);
        // The answer's step and the three the login client takes after any answer.
        EXPECT_LE(nSteps, 4);
    }
}
