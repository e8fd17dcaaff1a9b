/*
 * Checks over real loopback TCP connections that sendAll delivers a block larger than the socket
 * buffers complete and in order, and that it returns false once the peer is gone or the descriptor
 * is invalid. Before each test the fixture opens a listener, connects the client end and accepts
 * the server end; afterwards it closes whatever is still open.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include "tests/support/LoopbackSocket.h"

namespace {

using tw::testing::LoopbackListener;
using tw::testing::openLoopbackListener;
using tw::testing::sendAll;

int connectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A connection through a fresh listener whose accepted end has a small receive buffer.
class LoopbackSocketTest : public ::testing::Test {
  protected:
    void SetUp() override {
        listener = openLoopbackListener(4096);
        ASSERT_GT(listener.port, 0);
        client = connectTo(listener.port);
        ASSERT_GE(client, 0);
        // The poll bounds the wait to 10 s, so a connection that never arrives fails the test
        // instead of blocking in accept.
        pollfd waiting{listener.fd, POLLIN, 0};
        ASSERT_EQ(::poll(&waiting, 1, 10000), 1);
        server = ::accept(listener.fd, nullptr, nullptr);
        ASSERT_GE(server, 0);
    }
    void TearDown() override {
        for (int fd : {client, server, listener.fd}) {
            // -1 marks an end that was never opened or that the test has closed itself.
            if (fd >= 0) ::close(fd);
        }
    }

    LoopbackListener listener;
    int client = -1;
    int server = -1;
};

TEST_F(LoopbackSocketTest, SendsMoreThanTheBuffersHoldInFull) {
    std::vector<std::uint8_t> bytes(1 << 20);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    std::vector<std::uint8_t> received;
    // The reader has to run alongside the send: 1 MiB does not fit the buffers, so a blocking send
    // would wait for someone to take bytes off.
    std::thread reader([&] {
        std::uint8_t buffer[16384];
        ssize_t got = 0;
        while ((got = ::recv(server, buffer, sizeof(buffer), 0)) > 0) {
            received.insert(received.end(), buffer, buffer + got);
        }
    });
    const bool sent = sendAll(client, bytes.data(), bytes.size());
    ::shutdown(client, SHUT_WR);
    // The shutdown makes recv return 0 after the last byte, which ends the reader; only after the
    // join may received be read without a lock.
    reader.join();
    EXPECT_TRUE(sent);
    EXPECT_EQ(received, bytes);
}

TEST_F(LoopbackSocketTest, SendingToAClosedPeerFailsWithoutSignal) {
    ::close(client);
    client = -1;
    // The first bytes may still go into the socket's buffer; the peer's reset stops the rest.
    const std::vector<std::uint8_t> bytes(1 << 22, 0x5a);
    EXPECT_FALSE(sendAll(server, bytes.data(), bytes.size()));
    EXPECT_FALSE(sendAll(-1, bytes.data(), 1));
}

}  // namespace
