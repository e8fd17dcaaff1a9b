#include "tests/server/fuzz/RoleScript.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "Classes/wire/PacketHead.h"

RoleScript::RoleScript() : m_verbose(std::getenv("TW_FUZZ_LOG") != nullptr) {}

RoleScript::~RoleScript() { finish(); }

void RoleScript::setRole(Factory factory, std::function<int()> pending,
                         std::function<void()> onTime) {
    m_factory = std::move(factory);
    m_pending = std::move(pending);
    m_onTime = std::move(onTime);
}

void RoleScript::play(const std::uint8_t* data, std::size_t size) {
    m_at = data;
    m_end = data + size;
    while (m_at < m_end) {
        const std::uint8_t op = *m_at++;
        switch (op >> 6) {
            case 0:
            case 1: {
                Client& to = client(op & 0x3F);
                const std::uint16_t mainCmd = word();
                const std::uint16_t subCmd = word();
                const auto payload = take(word() % (SOCKET_PACKET - SOCKET_HEAD_SIZE + 1));
                const auto bytes = to.raw->encode(mainCmd, subCmd, payload);
                to.waiting.insert(to.waiting.end(), bytes.begin(), bytes.end());
                break;
            }
            case 2: {
                Client& to = client(op & 0x3F);
                const auto bytes = take(byte());
                to.waiting.insert(to.waiting.end(), bytes.begin(), bytes.end());
                break;
            }
            default:
                deliver();
                m_clock.advance(std::chrono::seconds(op & 0x3F));
                if (m_onTime) m_onTime();
                m_manager.sweep(m_clock.now());
                settle();
                break;
        }
    }
    deliver();
}

void RoleScript::finish() {
    if (m_finished) return;
    m_finished = true;
    for (Client& each : m_clients) hangUp(each);
    m_manager.closeAll("the script ended");
    m_workers.join();
    m_context.poll();
}

std::uint8_t RoleScript::byte() { return m_at < m_end ? *m_at++ : 0; }

std::uint16_t RoleScript::word() {
    const std::uint8_t low = byte();
    return static_cast<std::uint16_t>(low | (byte() << 8));
}

std::vector<std::uint8_t> RoleScript::take(std::size_t count) {
    count = std::min<std::size_t>(count, static_cast<std::size_t>(m_end - m_at));
    std::vector<std::uint8_t> bytes(m_at, m_at + count);
    m_at += count;
    return bytes;
}

// A client is connected when the input first names it: its server end is assigned to the
// role as if accepted (the address is then "unknown").
RoleScript::Client& RoleScript::client(unsigned index) {
    Client& chosen = m_clients[index % m_clients.size()];
    if (chosen.raw) return chosen;
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) std::abort();
    chosen.raw = RawClient::overSocket(ends[0]);
    asio::ip::tcp::socket socket(m_context);
    socket.assign(asio::ip::tcp::v4(), ends[1]);
    auto connection = std::make_shared<tw::server::Connection>(
        std::move(socket), m_manager, m_limits, m_clock, m_nextId++, "fuzz");
    m_manager.add(connection);
    connection->start(m_factory);
    return chosen;
}

void RoleScript::deliver() {
    for (Client& each : m_clients) {
        if (!each.raw || each.waiting.empty()) continue;
        each.raw->sendBytes(each.waiting.data(), each.waiting.size());
        each.waiting.clear();
        settle();
    }
}

// Runs the role until it has nothing ready and no worker job to come back, reading what the
// clients are sent so that no write waits on a full socket.
void RoleScript::settle() {
    for (;;) {
        const std::size_t ran = m_context.poll();
        m_context.restart();
        for (Client& each : m_clients) {
            if (each.raw) report(each, each.raw->readWaiting());
        }
        if (ran > 0) continue;
        if (m_pending() == 0) return;
        std::this_thread::yield();
    }
}

void RoleScript::report(const Client& client, const std::vector<RawClient::Packet>& packets) {
    if (!m_verbose) return;
    for (const RawClient::Packet& packet : packets) {
        std::fprintf(stderr, "client %d got %u/%u, %zu bytes\n",
                     static_cast<int>(&client - m_clients.data()), packet.Command.wMainCmdID,
                     packet.Command.wSubCmdID, packet.Payload.size());
    }
}

void RoleScript::hangUp(Client& client) {
    if (!client.raw) return;
    client.raw.reset();
    settle();
}
