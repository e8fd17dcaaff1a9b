/*
 * Decides logins and registrations and returns every result as a LoginOutcome. handle picks the
 * path and turns exceptions into Unavailable. Both paths ask the throttle before they touch the
 * database or hash anything, and both end in succeed, which adds the room list. Steady time drives
 * the throttle, while wall time stamps accounts and judges how fresh the rooms are.
 */
#include "server/login/LoginService.h"

#include "server/core/ServerLog.h"
#include "server/storage/AccountName.h"
#include "server/storage/StorageError.h"

namespace tw::server {

namespace {

// Counted in bytes, not characters: ten three-byte characters (30 bytes) fit, eleven (33) do not.
constexpr std::size_t kMaxNameBytes = 31;
constexpr int kFaceCount = 90;

LoginOutcome outcome(LoginOutcome::Result result) {
    LoginOutcome out;
    out.result = result;
    return out;
}

}  // namespace

LoginService::LoginService(Database& database, const LoginSettings& settings, const Clock& clock)
    : m_settings(settings),
      m_clock(clock),
      m_accounts(database),
      m_rooms(database),
      m_hasher(settings.hashCost),
      m_throttle(settings.throttle) {}

bool LoginService::isValidName(const std::string& utf8Name) {
    if (utf8Name.empty() || utf8Name.size() > kMaxNameBytes) return false;
    // Read as unsigned, because the bytes of a multi-byte character could be negative as char and
    // would then fail the < 0x20 test.
    for (unsigned char c : utf8Name) {
        if (c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

// Upper case is refused because the hash covers the digest's text: the same digits in another case
// would not verify.
bool LoginService::isValidDigest(const std::string& digest) {
    if (digest.size() != 32) return false;
    for (char c : digest) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// The last stop for std::exception on the worker thread: whatever the database or the hasher
// throws becomes an outcome the handler can answer with.
LoginOutcome LoginService::handle(const LoginRequest& request) {
    try {
        return request.kind == LoginRequest::Kind::Login ? login(request)
                                                         : registerAccount(request);
    } catch (const StorageError& error) {
        logLine(LogLevel::Error, "login: the database failed: %s", error.what());
    } catch (const std::exception& error) {
        logLine(LogLevel::Error, "login: a request failed: %s", error.what());
    }
    return outcome(LoginOutcome::Result::Unavailable);
}

// A malformed name gets no result of its own. It skips the lookup and then follows the path of an
// unknown name, ending in WrongCredentials.
LoginOutcome LoginService::login(const LoginRequest& request) {
    const bool wellFormed = request.nameValid && isValidName(request.name);
    const std::string key = wellFormed ? AccountName::key(request.name) : std::string();
    // One reading serves both the check and the recorded failure.
    const auto now = m_clock.now();
    if (!m_throttle.allows(key, request.address, now)) {
        return outcome(LoginOutcome::Result::TooFrequent);
    }
    const std::optional<Account> account =
        wellFormed ? m_accounts.findByName(request.name) : std::nullopt;
    // The order matters: the account must exist before its hash is read, and a malformed digest
    // never reaches the hasher.
    const bool matches = account && isValidDigest(request.digest) &&
                         m_hasher.verify(account->passwordHash, request.digest);
    if (!account) m_hasher.verifyNothing(request.digest);
    if (!matches) {
        m_throttle.recordFailure(key, request.address, now);
        return outcome(LoginOutcome::Result::WrongCredentials);
    }
    // Clears the count of the name only; the failures counted for the address stay.
    m_throttle.recordSuccess(key);
    m_accounts.recordLogin(account->userId, m_clock.wallMillis());
    return succeed(*account);
}

// Runs the cheap checks first and the hash last. The throttle is only asked here: blocks left by
// failed logins also hold back registrations, but a refused registration adds no failure.
LoginOutcome LoginService::registerAccount(const LoginRequest& request) {
    if (!request.nameValid || !isValidName(request.name)) {
        return outcome(LoginOutcome::Result::BadName);
    }
    // Faces run from 0 to 89 and gender is 1 or 2. A malformed digest is reported as BadProfile
    // too.
    if (request.face < 0 || request.face >= kFaceCount ||
        (request.gender != 1 && request.gender != 2) || !isValidDigest(request.digest)) {
        return outcome(LoginOutcome::Result::BadProfile);
    }
    if (!m_throttle.allows(AccountName::key(request.name), request.address, m_clock.now())) {
        return outcome(LoginOutcome::Result::TooFrequent);
    }
    // A taken name is refused before the costly hash; the insert still refuses a name that
    // another process took in the meantime.
    if (m_accounts.findByName(request.name)) return outcome(LoginOutcome::Result::NameTaken);
    NewAccount fresh;
    fresh.name = request.name;
    fresh.passwordHash = m_hasher.hash(request.digest);
    fresh.face = request.face;
    fresh.gender = request.gender;
    fresh.gold = m_settings.startGold;
    fresh.createdAt = m_clock.wallMillis();
    const std::optional<Account> created = m_accounts.create(fresh);
    // No account back from the insert is taken to mean that the name is in use.
    if (!created) return outcome(LoginOutcome::Result::NameTaken);
    logLine(LogLevel::Info, "login: account %u registered from %s", created->userId,
            request.address.c_str());
    m_accounts.recordLogin(created->userId, m_clock.wallMillis());
    return succeed(*created);
}

LoginOutcome LoginService::succeed(const Account& account) {
    LoginOutcome out = outcome(LoginOutcome::Result::Success);
    out.account = account;
    // The oldest heartbeat time still accepted: with the default 15000 ms and a wall time of
    // 100000, the limit is 85000.
    out.rooms = m_rooms.listFresh(m_clock.wallMillis() - m_settings.roomStaleAfter.count());
    return out;
}

}  // namespace tw::server
