#pragma once

#include <asio.hpp>
#include <atomic>
#include <memory>

#include "server/core/Connection.h"
#include "server/core/PacketHandler.h"
#include "server/login/LoginRequest.h"
#include "server/login/LoginService.h"

namespace tw::server {

// The login role's side of one connection. It reads a login or registration request (each
// of its exact size), turns it into a LoginRequest, lets a worker thread decide it and, back
// on the I/O thread, answers: the logon success, the room list in packets and the list's
// end; or a refusal with its text. The client closes the connection once answered. Any
// other command, or a second request while one is being decided, breaks the protocol.
class LoginHandler : public PacketHandler {
  public:
    // The texts of the refusals, UTF-8 (sent in GBK).
    static constexpr const char* kWrongCredentials = "帐号或密码错误";
    static constexpr const char* kNameTaken = "该帐号已被注册";
    static constexpr const char* kBadName = "帐号名称不合法";
    static constexpr const char* kTooFrequent = "登录过于频繁，请稍后再试";
    static constexpr const char* kVersionRefused = "客户端版本过旧，请更新游戏";
    static constexpr const char* kBadProfile = "头像或性别不正确";
    static constexpr const char* kUnavailable = "服务器忙，请稍后再试";

    // `inProgress` counts the role's requests between reading and answering.
    LoginHandler(const std::shared_ptr<Connection>& connection, LoginService& service,
                 asio::thread_pool& workers, std::atomic<int>& inProgress);

    bool onPacket(const Packet& packet) override;

  private:
    void decide(LoginRequest request);
    void answer(const LoginOutcome& outcome);
    void refuse(const char* text);

    std::weak_ptr<Connection> m_connection;
    LoginService& m_service;
    asio::thread_pool& m_workers;
    std::atomic<int>& m_inProgress;
    std::string m_address;
    bool m_deciding = false;
};

}  // namespace tw::server
