/*
 * Speaks the server's enciphered packet protocol over one blocking socket. Outgoing packets are
 * laid out and enciphered by encode, then written with sendBytes. Incoming bytes gather in
 * m_received through receive, and takePacket cuts whole packets off its front and deciphers them.
 * Both directions share m_cipher, and m_closed, once set, ends further reading from the socket.
 * The public reading methods are loops over these two steps that differ in whether they wait and
 * in what ends them.
 */
#include "tests/server/support/RawClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <stdexcept>

#include "Classes/wire/ByteOrder.h"
#include "tests/support/LoopbackSocket.h"

namespace {

// Thirty seconds for one wait in poll. readPacket and waitClosed poll again after each chunk, so
// this bounds the server's silence and not the length of the whole call.
constexpr int kGuardMs = 30000;
// The cipher's key source returns this same value at each call, so what it supplies does not
// change from run to run.
constexpr std::uint32_t kFixedKey = 0x13572468;

}  // namespace

RawClient::RawClient() : m_cipher([] { return kFixedKey; }) {}

// The default constructor is private, which std::make_unique cannot reach, hence the plain new.
std::unique_ptr<RawClient> RawClient::overSocket(int fd) {
    std::unique_ptr<RawClient> client(new RawClient());
    client->m_fd = fd;
    return client;
}

// Delegating to the default constructor first means the object counts as constructed, so the
// destructor still runs and closes the socket when the body throws.
RawClient::RawClient(std::uint16_t port, int receiveBuffer) : RawClient() {
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The buffer size has to be set before connecting, because TCP settles its window scaling
    // during the handshake.
    if (m_fd >= 0 && receiveBuffer > 0) {
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof(receiveBuffer));
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (m_fd < 0 || ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
        throw std::runtime_error("cannot connect to the test server");
}

RawClient::~RawClient() { ::close(m_fd); }

bool RawClient::sendBytes(const void* data, std::size_t size) {
    return tw::testing::sendAll(m_fd, static_cast<const std::uint8_t*>(data), size);
}

std::vector<std::uint8_t> RawClient::encode(std::uint16_t mainCmd, std::uint16_t subCmd,
                                            const std::vector<std::uint8_t>& payload) {
    // Room for the initial key and the padding after the packet.
    std::vector<std::uint8_t> buffer(SOCKET_HEAD_SIZE + payload.size() + 8, 0);
    // Only the commands at offsets 4 and 6 and the payload are set here; the first four bytes go
    // to EncryptBuffer as zeros.
    ByteOrder::store16(buffer.data() + 4, mainCmd);
    ByteOrder::store16(buffer.data() + 6, subCmd);
    // An empty vector may hand out a null pointer, which memcpy must not get even for zero bytes.
    if (!payload.empty()) {
        std::memcpy(buffer.data() + SOCKET_HEAD_SIZE, payload.data(), payload.size());
    }
    // The returned size decides how much of the buffer is kept, as the packet may grow into the
    // spare room. Sizes are passed as 16-bit numbers, so head, payload and the 8 spare bytes
    // together must stay within 65535.
    const std::uint16_t size = m_cipher.EncryptBuffer(
        buffer.data(), static_cast<std::uint16_t>(SOCKET_HEAD_SIZE + payload.size()),
        static_cast<std::uint16_t>(buffer.size()));
    return std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + size);
}

bool RawClient::sendPacket(std::uint16_t mainCmd, std::uint16_t subCmd,
                           const std::vector<std::uint8_t>& payload) {
    const auto bytes = encode(mainCmd, subCmd, payload);
    return sendBytes(bytes.data(), bytes.size());
}

// Does one poll and at most one recv. False covers a timeout, nothing to read and the end of the
// connection alike; m_closed tells the last one apart.
bool RawClient::receive(bool wait) {
    if (m_closed) return false;
    pollfd fd{m_fd, POLLIN, 0};
    if (::poll(&fd, 1, wait ? kGuardMs : 0) != 1) return false;
    std::uint8_t chunk[16384];
    const ssize_t got = ::recv(m_fd, chunk, sizeof(chunk), 0);
    // Zero is an orderly end and a negative result an error such as a reset; both count as closed.
    if (got <= 0) {
        m_closed = true;
        return false;
    }
    m_received.insert(m_received.end(), chunk, chunk + got);
    m_bytesReceived += static_cast<std::uint64_t>(got);
    return true;
}

// Returns none, and leaves the bytes where they are, until a whole packet has arrived. The size is
// at offset 2, so four bytes are needed before it can be read. A size out of range throws at once
// instead of waiting for bytes that may not come.
std::optional<RawClient::Packet> RawClient::takePacket() {
    if (m_received.size() < 4) return std::nullopt;
    const std::uint16_t size = ByteOrder::load16(m_received.data() + 2);
    if (size < SOCKET_HEAD_SIZE || size > SOCKET_PACKET)
        throw std::runtime_error("the server sent a malformed packet");
    if (m_received.size() < size) return std::nullopt;
    std::array<std::uint8_t, SOCKET_BUFFER> work{};
    std::memcpy(work.data(), m_received.data(), size);
    m_received.erase(m_received.begin(), m_received.begin() + size);
    m_cipher.countReceivedPacket();
    if (m_cipher.CrevasseBuffer(work.data(), size) == 0)
        throw std::runtime_error("the server sent a packet that does not decipher");
    Packet packet;
    packet.Command.wMainCmdID = ByteOrder::load16(work.data() + 4);
    packet.Command.wSubCmdID = ByteOrder::load16(work.data() + 6);
    // A packet of exactly SOCKET_HEAD_SIZE bytes gives an empty payload.
    packet.Payload.assign(work.begin() + SOCKET_HEAD_SIZE, work.begin() + size);
    return packet;
}

// Looks at the gathered bytes before the socket, since one chunk may hold several packets; those
// are still returned after the connection has ended. A wait that runs out also gives none.
std::optional<RawClient::Packet> RawClient::readPacket() {
    for (;;) {
        if (auto packet = takePacket()) return packet;
        if (!receive(true)) return std::nullopt;
    }
}

std::vector<RawClient::Packet> RawClient::readWaiting() {
    while (receive(false)) {
    }
    // A packet that has arrived in part stays in m_received for a later call.
    std::vector<Packet> packets;
    while (auto packet = takePacket()) packets.push_back(std::move(*packet));
    return packets;
}

std::uint16_t RawClient::localPort() const {
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    if (::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
    return ntohs(address.sin_port);
}

// What arrives while waiting is kept, so packets sent before the close can still be read
// afterwards.
bool RawClient::waitClosed() {
    while (receive(true)) {
    }
    return m_closed;
}

// The end of the connection shows up behind any unread bytes, so these are read first, and kept.
bool RawClient::isOpenNow() {
    while (receive(false)) {
    }
    return !m_closed;
}
