#pragma once

#include "server/core/Clock.h"
#include "server/login/LoginRequest.h"
#include "server/login/LoginSettings.h"
#include "server/login/LoginThrottle.h"
#include "server/login/PasswordHasher.h"
#include "server/storage/AccountStore.h"
#include "server/storage/RoomRegistry.h"

namespace tw::server {

// The decisions of the login role, run on a worker thread because they hash and wait for
// the database: check a login against the stored hash (with the back-off of failed ones),
// create an account for a registration, and list the rooms that are alive. Thread-safe.
class LoginService {
  public:
    LoginService(Database& database, const LoginSettings& settings, const Clock& clock);

    LoginOutcome handle(const LoginRequest& request);
    LoginOutcome login(const LoginRequest& request);
    LoginOutcome registerAccount(const LoginRequest& request);

    // Account names: 1 to 31 bytes of UTF-8 without control characters.
    static bool isValidName(const std::string& utf8Name);
    // A digest: 32 lowercase hexadecimal digits.
    static bool isValidDigest(const std::string& digest);

  private:
    LoginOutcome succeed(const Account& account);

    LoginSettings m_settings;
    const Clock& m_clock;
    AccountStore m_accounts;
    RoomRegistry m_rooms;
    PasswordHasher m_hasher;
    LoginThrottle m_throttle;
};

}  // namespace tw::server
