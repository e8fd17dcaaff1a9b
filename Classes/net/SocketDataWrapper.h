#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <utility>

#include "Classes/net/BSDSocket.h"
#include "Classes/net/BSDSocketDelegate.h"
#include "Classes/net/ClientReponseDelegate.h"
#include "Classes/net/ClientRequestListener.h"
#include "Classes/net/ClientSocket.h"
#include "Classes/net/InitialKey.h"
#include "Classes/net/SocketData.h"
#include "Classes/wire/PacketCipher.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Scheduler.h"

// Name of the notification posted (with a TextObject) when a connection without a room
// listener is lost.
inline constexpr const char* EVENT_SERVER_ERROR = "EVENT_SERVER_ERROR";
// The text posted with it.
inline constexpr const char* SERVER_CONNECT_FAILED_TEXT = "服务器连接失败，请检查网络连接是否正常";

// One connection to one server, seen as a stream of commands. Outgoing commands are framed,
// enciphered and queued for the socket's worker; incoming chunks are queued by the worker
// (at most kMaxRecvQueueBytes; a peer that sends more than the client takes off in time
// loses the connection) and a 0.1 s main-thread pump takes everything queued, cuts it into
// packets, deciphers them and hands each to the response handler. A stream that breaks the
// framing or a check byte cannot be brought back into step, so it counts as a lost
// connection, as does a message the handler refuses. A keep-alive goes out after 30 s
// without sending, and a 2 s connection check declares the server lost after 15 ticks
// without a packet; a loss is reported at the next check tick to the room listener or posted
// as EVENT_SERVER_ERROR. Timers run on the given scheduler (the main thread's by default);
// everything but the four socket delegate calls runs on that scheduler's thread.
class SocketDataWrapper : public tw::Ref, public BSDSocketDelegate {
  public:
    static constexpr float kRecvInterval = 0.1f;
    static constexpr float kKeepAliveInterval = 30.0f;
    static constexpr float kCheckInterval = 2.0f;
    // The server counts as lost at the check tick that finds more than this many ticks in a
    // row without a received packet (the 15th, 30 s).
    static constexpr int kMaxSilentChecks = 14;
    static constexpr std::uint32_t kStreamBufferSize = 81920;
    // Received bytes the worker may queue before the main thread takes them.
    static constexpr std::uint32_t kMaxRecvQueueBytes = 256 * 1024;

    // Makes the socket of each new connection; none (the default) gives a BSDSocket.
    using SocketMaker = std::function<tw::RefPtr<ClientSocket>()>;
    static void setSocketMaker(SocketMaker maker);

    SocketDataWrapper(const char* host, int port, tw::Scheduler* pScheduler = nullptr);
    ~SocketDataWrapper() override;

    bool initInstance(const char* host, int port);
    void connect();
    void disConnection();

    void SendData(unsigned short wMainCmdID, unsigned short wSubCmdID);
    // Refused (precondition report, nothing queued) when the payload does not fit a packet.
    void SendData(unsigned short wMainCmdID, unsigned short wSubCmdID, void* pData,
                  unsigned short wDataSize);

    // Not owned: the client that sets the handler releases it and clears it here.
    void setResponseDelegate(ClientReponseDelegate* pDelegate) { m_pResponseDelegate = pDelegate; }
    ClientReponseDelegate* getResponseDelegate() const { return m_pResponseDelegate; }
    // Not owned; none for the login client.
    void setRoomListener(ClientRequestListener* pListener) { m_pRoomListener = pListener; }
    ClientRequestListener* getRoomListener() const { return m_pRoomListener; }

    bool isConnected() const { return m_bConnected.load(); }
    const char* getHost() const { return m_szHost; }
    int getPort() const { return m_nPort; }
    // The worker-thread socket under this connection; none when a socket maker supplied another.
    BSDSocket* getSocket() const { return dynamic_cast<BSDSocket*>(m_pSocket.get()); }
    const PacketCipher& getCipher() const { return m_Cipher; }
    int getNoDataCount() const { return m_nNoDataCount; }
    // Received bytes queued and not yet taken by the pump.
    std::uint32_t getRecvQueueBytes();
    // Where the first packet's initial key comes from (tests and fuzzing fix it).
    void setKeySource(PacketCipher::KeySource source) { m_Cipher.setKeySource(std::move(source)); }

    // Timers.
    void setupKeepAliveTimer();
    void keepAlive();
    void removeAlive();
    void checkServerIsConnection();
    void IsConnection();

    // Socket delegate.
    void socketClientDidConnectionSuccess() override;
    void socketClientDisconnectWithError() override;
    tw::RefPtr<SocketData> getSocketSendData() override;
    void socketDidReadData(const char* pData, int nLength) override;

    // Send and receive steps.
    void PushSendToQueue(tw::RefPtr<SocketData> pData);
    // Queues a received chunk, filling up the last queued one first; false (nothing queued)
    // when the queue would exceed kMaxRecvQueueBytes.
    bool PushRecvToQueue(const char* pData, std::uint32_t dwLength);
    tw::RefPtr<SocketData> PopRecvToQueue();
    void RemoteRecvData();
    // Stage 1: cuts the byte stream at packet boundaries.
    void RemoteSocketData(const char* pData, std::uint32_t dwLength);
    // Stage 2: checks, deciphers and dispatches whole packets.
    void didReceivedData(const char* pData, std::uint32_t dwLength);

    // Cipher.
    std::uint16_t EncryptBuffer(std::uint8_t* pBuffer, std::uint16_t wSize,
                                std::uint16_t wBufferSize);
    std::uint16_t CrevasseBuffer(std::uint8_t* pBuffer, std::uint16_t wSize);
    void resetKeys();

  private:
    void ThreadConnect();
    void markDisconnected();
    void loseStream(const char* szReason);
    void reportLoss();
    void dispatchPacket(std::uint8_t* pPacket, std::uint16_t wSize);
    void takeNextExpectedSize();
    void clearStreamBuffer();
    void clearQueues();

    tw::Scheduler* m_pScheduler;
    tw::RefPtr<ClientSocket> m_pSocket;
    char m_szHost[255] = {};
    int m_nPort = 0;

    std::uint8_t m_cbStreamBuffer[kStreamBufferSize] = {};
    std::uint32_t m_dwStreamFill = 0;
    std::uint32_t m_dwExpectedSize = 0;
    std::uint8_t m_cbPacketBuffer[kStreamBufferSize] = {};
    std::uint32_t m_dwPacketFill = 0;

    PacketCipher m_Cipher{InitialKey::make};

    std::mutex m_SendMutex;
    std::deque<tw::RefPtr<SocketData>> m_SendQueue;
    std::mutex m_RecvMutex;
    std::deque<tw::RefPtr<SocketData>> m_RecvQueue;
    std::uint32_t m_dwRecvQueueBytes = 0;

    std::atomic<bool> m_bConnected{true};
    ClientReponseDelegate* m_pResponseDelegate = nullptr;
    ClientRequestListener* m_pRoomListener = nullptr;
    float m_fKeepAliveInterval = kKeepAliveInterval;
    int m_nNoDataCount = 0;
    bool m_bIdle = true;
    // Main thread: the received stream broke or a message was refused; nothing more of this
    // connection is dispatched.
    bool m_bStreamLost = false;
};
