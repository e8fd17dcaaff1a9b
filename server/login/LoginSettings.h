#pragma once

#include <chrono>
#include <cstdint>

#include "server/login/LoginThrottle.h"
#include "server/login/PasswordHasher.h"

namespace tw::server {

// What the login role decides by setting: the gold of a new account, how long a room may go
// without a heartbeat and still be listed, how many worker threads hash passwords, and the
// back-off of failed logins; what a new password hash costs (tests may make it cheap).
struct LoginSettings {
    std::int64_t startGold = 2000;
    std::chrono::milliseconds roomStaleAfter{15000};
    unsigned workers = 2;
    LoginThrottle::Settings throttle;
    PasswordHasher::Cost hashCost = PasswordHasher::Cost::Interactive;
};

}  // namespace tw::server
