#pragma once

#include <array>
#include <asio.hpp>

#include "Classes/net/ClientSocket.h"
#include "Classes/net/SocketData.h"
#include "Classes/wire/PacketHead.h"
#include "engine/core/RefPtr.h"

// One bot's TCP connection on the process's shared event loop, so that thousands of bots
// need no thread each. It behaves towards the packet layer as the game's worker-thread socket
// does: the delegate hears at once that the attempt started, then each chunk as it arrives,
// and one loss when the connection fails or, once started, is closed; the packets the delegate
// supplies go out one at a time, in order. Everything runs on the thread that runs the loop,
// which must be the thread of the packet layer.
class BotSocket : public ClientSocket {
  public:
    explicit BotSocket(asio::io_context& context);
    ~BotSocket() override;

    void setDelegate(BSDSocketDelegate* pDelegate) override { m_pDelegate = pDelegate; }
    void doconnect(const char* host, int port) override;
    bool startWorker() override;
    void wakeUp() override;
    void Close() override;

  private:
    void onConnected(const asio::error_code& error);
    void readNext();
    void onRead(const asio::error_code& error, std::size_t length);
    void writeNext();
    void onWrite(const asio::error_code& error);
    void fail();

    asio::ip::tcp::socket m_socket;
    BSDSocketDelegate* m_pDelegate = nullptr;
    std::array<char, SOCKET_BUFFER> m_readBuffer{};
    tw::RefPtr<SocketData> m_writing;
    bool m_bOpened = false;
    bool m_bConnected = false;
    bool m_bStarted = false;
    bool m_bClosed = false;
    bool m_bLossTold = false;
};
