#pragma once

#include <sys/socket.h>

#include <array>
#include <asio.hpp>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "server/core/Connection.h"
#include "server/core/ConnectionManager.h"
#include "tests/server/support/ManualClock.h"
#include "tests/server/support/RawClient.h"

// Plays fuzz input to one server role as up to three clients would send it, deterministically:
// each client is a socket pair whose server end is a real Connection with the role's handler,
// and its packets are enciphered as the game's client does, so what the input describes gets
// through the framing and the cipher into the handler. After every delivery the role runs until
// nothing is left to do (its worker jobs included) before the input goes on. The input is a
// series of steps, each opened by one byte whose low six bits pick the client (modulo three) or
// a number:
//   00xxxxxx, 01xxxxxx  a packet: main u16, sub u16, payload length u16, payload bytes; its
//                       wire bytes wait for the next delivery
//   10xxxxxx            raw bytes: a length byte, then that many bytes as they are
//   11xxxxxx            delivery of what waits, then the clock moves on by the low bits in
//                       seconds and the role's timers run (`onTime`)
// At the end what waits is delivered and the clients hang up one after the other.
class RoleScript {
  public:
    using Factory = std::function<std::unique_ptr<tw::server::PacketHandler>(
        const std::shared_ptr<tw::server::Connection>&)>;

    RoleScript();
    ~RoleScript();

    asio::io_context& context() { return m_context; }
    asio::thread_pool& workers() { return m_workers; }
    ManualClock& clock() { return m_clock; }

    // What the role does: a handler per connection, how many worker jobs are still to come
    // back, and what runs when the clock has moved.
    void setRole(Factory factory, std::function<int()> pending, std::function<void()> onTime);
    void play(const std::uint8_t* data, std::size_t size);
    // Hangs up every client, closes what is left and lets the workers finish: the role may go
    // away after this.
    void finish();

  private:
    struct Client {
        std::unique_ptr<RawClient> raw;
        std::vector<std::uint8_t> waiting;
    };

    std::uint8_t byte();
    std::uint16_t word();
    std::vector<std::uint8_t> take(std::size_t count);
    Client& client(unsigned index);
    void deliver();
    void settle();
    void hangUp(Client& client);
    // With TW_FUZZ_LOG set, each packet a client receives is printed (to follow one input).
    void report(const Client& client, const std::vector<RawClient::Packet>& packets);

    asio::io_context m_context;
    asio::thread_pool m_workers{1};
    ManualClock m_clock;
    tw::server::ConnectionLimits m_limits;
    tw::server::ConnectionManager m_manager{m_limits};
    Factory m_factory;
    std::function<int()> m_pending;
    std::function<void()> m_onTime;
    std::array<Client, 3> m_clients;
    std::uint64_t m_nextId = 1;
    const std::uint8_t* m_at = nullptr;
    const std::uint8_t* m_end = nullptr;
    bool m_finished = false;
    const bool m_verbose;
};
