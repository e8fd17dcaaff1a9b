/*
 * Takes one login or registration packet at a time from a connection, has a worker thread decide
 * it and sends the reply. onPacket checks and unpacks the packet, decide posts the job to the
 * pool, and the job posts its outcome back to the connection's executor, where answer or refuse
 * sends it. m_deciding is set from the post until the outcome returns and bars a second request
 * meanwhile. The counter of requests in progress is shared with the worker jobs and so is atomic.
 */
#include "server/login/LoginHandler.h"

#include <cstring>

#include "Classes/platform/PlazaMessages.h"
#include "server/core/ServerLog.h"
#include "server/login/GbkText.h"
#include "server/login/LoginReplies.h"

namespace tw::server {

namespace {

// Copies the bytes rather than casting the pointer, as the payload need not be aligned for T. The
// caller must have checked that the payload holds sizeof(T) bytes.
template <class T>
T payloadAs(const Packet& packet) {
    T value{};
    std::memcpy(&value, packet.Payload.data(), sizeof(T));
    return value;
}

// A bad name only clears nameValid, and a password field without a NUL leaves the digest empty;
// neither stops the packet here. The service turns both into a refusal, so the client gets an
// answer.
void readAccountFields(const char* account, std::size_t accountSize, const char* password,
                       std::size_t passwordSize, LoginRequest& request) {
    const auto name = GbkText::fieldToUtf8(account, accountSize);
    request.nameValid = name.has_value();
    if (name) request.name = *name;
    const void* end = std::memchr(password, '\0', passwordSize);
    if (end != nullptr) request.digest.assign(password, static_cast<const char*>(end));
}

// Success has no text of its own and shares the fallback; answer asks only for refusals. A result
// added to the enum without a case here would also get the kUnavailable text.
const char* textOf(LoginOutcome::Result result) {
    switch (result) {
        case LoginOutcome::Result::WrongCredentials:
            return LoginHandler::kWrongCredentials;
        case LoginOutcome::Result::NameTaken:
            return LoginHandler::kNameTaken;
        case LoginOutcome::Result::BadName:
            return LoginHandler::kBadName;
        case LoginOutcome::Result::BadProfile:
            return LoginHandler::kBadProfile;
        case LoginOutcome::Result::TooFrequent:
            return LoginHandler::kTooFrequent;
        case LoginOutcome::Result::Success:
        case LoginOutcome::Result::Unavailable:
            break;
    }
    return LoginHandler::kUnavailable;
}

}  // namespace

LoginHandler::LoginHandler(const std::shared_ptr<Connection>& connection, LoginService& service,
                           asio::thread_pool& workers, std::atomic<int>& inProgress)
    : m_connection(connection),
      m_service(service),
      m_workers(workers),
      m_inProgress(inProgress),
      m_address(connection->address()) {}

// Returns false for a packet it does not accept, and true once the request is refused or handed to
// decide. The exact size test must come before payloadAs, which copies a whole struct without
// checking.
bool LoginHandler::onPacket(const Packet& packet) {
    if (packet.Command.wMainCmdID != MDM_GP_LOGON || m_deciding) return false;
    LoginRequest request;
    request.address = m_address;
    DWORD version = 0;
    if (packet.Command.wSubCmdID == SUB_GP_USER_LOGIN &&
        packet.Payload.size() == sizeof(CMD_GP_UserLogin)) {
        const auto login = payloadAs<CMD_GP_UserLogin>(packet);
        request.kind = LoginRequest::Kind::Login;
        version = login.dwClientVersion;
        readAccountFields(login.szAccount, sizeof(login.szAccount), login.szPassword,
                          sizeof(login.szPassword), request);
    } else if (packet.Command.wSubCmdID == SUB_GP_USER_REGISTER &&
               packet.Payload.size() == sizeof(CMD_GP_UserRegister)) {
        const auto registration = payloadAs<CMD_GP_UserRegister>(packet);
        request.kind = LoginRequest::Kind::Register;
        version = registration.dwClientVersion;
        request.face = registration.wFaceID;
        request.gender = registration.cbGender;
        readAccountFields(registration.szAccount, sizeof(registration.szAccount),
                          registration.szPassword, sizeof(registration.szPassword), request);
    } else {
        return false;
    }
    // Checked only after unpacking, since each of the two structs carries its own version field.
    // The match is exact, so a newer client is refused as well. No job has been posted yet, so
    // neither m_deciding nor the counter needs undoing.
    if (version != PLATFORM_CLIENT_VERSION) {
        logLine(LogLevel::Info, "login: refused client version %08x from %s", version,
                m_address.c_str());
        refuse(kVersionRefused);
        return true;
    }
    decide(std::move(request));
    return true;
}

void LoginHandler::decide(LoginRequest request) {
    auto connection = m_connection.lock();
    if (!connection) return;
    m_deciding = true;
    // Raised before the post, so time spent waiting in the pool's queue counts too. The posted
    // reply lowers it again.
    ++m_inProgress;
    // The service and the counter outlive the workers' jobs; this handler may not, so the
    // job reaches it only through the connection.
    asio::post(m_workers, [this, &service = m_service, &inProgress = m_inProgress,
                           request = std::move(request), weak = m_connection,
                           executor = connection->executor()] {
        // Runs on a worker thread and must not touch the handler's members: `this` is only carried
        // along for the reply below.
        LoginOutcome outcome = service.handle(request);
        asio::post(executor, [this, &inProgress, weak, outcome = std::move(outcome)] {
            // Lowered before the connection is looked at, so a client that left early does not
            // keep the count up.
            --inProgress;
            // The handler lives as long as its connection, which this lock keeps.
            if (const auto alive = weak.lock(); alive && alive->isOpen()) {
                // Changed only on the connection's executor, so a plain bool is enough. If the
                // connection has closed, it stays set and no answer is sent.
                m_deciding = false;
                answer(outcome);
            }
        });
    });
}

// Sends the logon success first, then the room packets, then the finish command. With no rooms
// alive, the client gets the success directly followed by the finish.
void LoginHandler::answer(const LoginOutcome& outcome) {
    if (outcome.result != LoginOutcome::Result::Success) {
        logLine(LogLevel::Info, "login: refused a request from %s: %s", m_address.c_str(),
                textOf(outcome.result));
        refuse(textOf(outcome.result));
        return;
    }
    const auto connection = m_connection.lock();
    if (!connection) return;
    logLine(LogLevel::Info, "login: user %u logged on from %s", outcome.account.userId,
            m_address.c_str());
    const auto success = LoginReplies::success(outcome.account);
    connection->send(MDM_GP_LOGON, SUB_GP_LOGON_SUCCESS, success.data(),
                     static_cast<std::uint16_t>(success.size()));
    for (const auto& batch : LoginReplies::serverList(outcome.rooms)) {
        connection->send(MDM_GP_SERVER_LIST, SUB_GP_LIST_SERVER, batch.data(),
                         static_cast<std::uint16_t>(batch.size()));
    }
    connection->send(MDM_GP_SERVER_LIST, SUB_GP_LIST_FINISH);
}

// Used both for a version refused at once and for a refusal by the service. If the connection is
// already gone, the refusal is dropped.
void LoginHandler::refuse(const char* text) {
    const auto connection = m_connection.lock();
    if (!connection) return;
    const auto payload = LoginReplies::refusal(0, text);
    connection->send(MDM_GP_LOGON, SUB_GP_LOGON_ERROR, payload.data(),
                     static_cast<std::uint16_t>(payload.size()));
}

}  // namespace tw::server
