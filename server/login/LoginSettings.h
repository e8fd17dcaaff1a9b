#pragma once

#include <chrono>
#include <cstdint>

#include "server/login/LoginThrottle.h"

namespace tw::server {

// What the login role decides by setting: the gold of a new account, how long a room may go
// without a heartbeat and still be listed, how many worker threads hash passwords, and the
// back-off of failed logins.
struct LoginSettings {
    std::int64_t startGold = 2000;
    std::chrono::milliseconds roomStaleAfter{15000};
    unsigned workers = 2;
    LoginThrottle::Settings throttle;
};

}  // namespace tw::server
