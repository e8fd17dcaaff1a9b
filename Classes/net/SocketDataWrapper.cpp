/*
 * Runs one server connection across two threads: the socket's worker fills the receive queue and
 * empties the send queue, each under its own mutex, while timers on the scheduler's thread do the
 * rest. Received bytes pass from PopRecvToQueue through RemoteSocketData, didReceivedData and
 * dispatchPacket to the response handler. Outgoing commands are enciphered in SendData before they
 * are queued. A failure on either thread clears m_bConnected, and the next IsConnection tick
 * closes the connection and reports the loss.
 */
#include "Classes/net/SocketDataWrapper.h"

#include <cstring>

#include "Classes/net/TextObject.h"
#include "Classes/wire/ByteOrder.h"
#include "Classes/wire/PacketFraming.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Precondition.h"

namespace {
constexpr const char* kSource = "Classes/SocketDataWrapper";
constexpr const char* kRecvTimer = "RemoteRecvData";
constexpr const char* kKeepAliveTimer = "keepAlive";
constexpr const char* kCheckTimer = "IsConnection";

SocketDataWrapper::SocketMaker& socketMaker() {
    static SocketDataWrapper::SocketMaker maker;
    return maker;
}
}  // namespace

void SocketDataWrapper::setSocketMaker(SocketMaker maker) { socketMaker() = std::move(maker); }

SocketDataWrapper::SocketDataWrapper(const char* host, int port, tw::Scheduler* pScheduler)
    : m_pScheduler(pScheduler ? pScheduler : &tw::Scheduler::shared()) {
    // No room listener can be set yet, so a rejected host is reported through the
    // EVENT_SERVER_ERROR notification before the constructor returns.
    if (!initInstance(host, port)) {
        m_bConnected = false;
        IsConnection();
    }
}

SocketDataWrapper::~SocketDataWrapper() {
    // The timer callbacks hold a bare this, so they go before anything they use.
    m_pScheduler->unscheduleAllForTarget(this);
    if (m_pSocket) {
        // No worker call may reach this object once it is being destroyed.
        m_pSocket->setDelegate(nullptr);
        m_pSocket->Close();
        m_pSocket.reset();
    }
    m_pResponseDelegate = nullptr;
    m_pRoomListener = nullptr;
}

bool SocketDataWrapper::initInstance(const char* host, int port) {
    const SocketMaker& maker = socketMaker();
    // Made before the host is checked, because the constructor's failure path calls Close on it
    // through disConnection.
    m_pSocket = maker ? maker() : tw::RefPtr<ClientSocket>::adopt(new BSDSocket());
    m_pSocket->setDelegate(this);
    if (host == nullptr || *host == '\0' || std::strlen(host) >= sizeof(m_szHost)) {
        markDisconnected();
        return false;
    }
    std::strcpy(m_szHost, host);
    m_nPort = port;
    resetKeys();
    clearStreamBuffer();
    m_fKeepAliveInterval = kKeepAliveInterval;
    m_bIdle = true;
    return true;
}

void SocketDataWrapper::connect() {
    if (m_szHost[0] == '\0') return;
    // doconnect tells the delegate at once, and socketClientDidConnectionSuccess sets m_bConnected
    // and starts the timers. ThreadConnect must follow, so that a worker that cannot start clears
    // the flag again and the check timer reports it.
    m_pSocket->doconnect(m_szHost, m_nPort);
    ThreadConnect();
    m_pScheduler->schedule(this, kRecvTimer, kRecvInterval, [this](float) { RemoteRecvData(); });
}

void SocketDataWrapper::ThreadConnect() {
    if (!m_pSocket->startWorker()) socketClientDisconnectWithError();
}

// Leaves m_bConnected and the receive timer as they are; RemoteRecvData drops that timer at the
// first tick that finds the flag false.
void SocketDataWrapper::disConnection() {
    m_pSocket->Close();
    removeAlive();
    clearQueues();
}

void SocketDataWrapper::SendData(unsigned short wMainCmdID, unsigned short wSubCmdID) {
    SendData(wMainCmdID, wSubCmdID, nullptr, 0);
}

void SocketDataWrapper::SendData(unsigned short wMainCmdID, unsigned short wSubCmdID, void* pData,
                                 unsigned short wDataSize) {
    if (!TW_PRECONDITION(kSource, wDataSize <= SOCKET_MAX_PAYLOAD)) return;
    if (!TW_PRECONDITION(kSource, pData != nullptr || wDataSize == 0)) return;
    m_bIdle = false;

    std::uint8_t cbBuffer[SOCKET_BUFFER] = {};
    ByteOrder::store16(cbBuffer + 4, wMainCmdID);
    ByteOrder::store16(cbBuffer + 6, wSubCmdID);
    if (wDataSize != 0) std::memcpy(cbBuffer + SOCKET_HEAD_SIZE, pData, wDataSize);
    // The cipher's send state runs on from packet to packet, so packets must reach the wire in the
    // order they are enciphered here. A 10-byte payload passes 18 as wSize; the result may be
    // larger by the initial key and padding.
    const std::uint16_t wWire = EncryptBuffer(
        cbBuffer, static_cast<std::uint16_t>(SOCKET_HEAD_SIZE + wDataSize), SOCKET_BUFFER);
    if (wWire == 0) return;
    PushSendToQueue(tw::RefPtr<SocketData>::adopt(new SocketData(cbBuffer, wWire)));
}

void SocketDataWrapper::setupKeepAliveTimer() {
    m_pScheduler->schedule(this, kKeepAliveTimer, m_fKeepAliveInterval,
                           [this](float) { keepAlive(); });
}

void SocketDataWrapper::keepAlive() {
    // SendData clears m_bIdle, so the flag is set again after it. A command sent 5 s into an
    // interval makes the tick at 30 s send nothing; without further sends, the tick at 60 s sends
    // the keep-alive.
    if (m_bIdle) SendData(MDM_KEEPALIVE, SUB_KEEPALIVE);
    m_bIdle = true;
}

void SocketDataWrapper::removeAlive() {
    m_pScheduler->unschedule(this, kKeepAliveTimer);
    m_pScheduler->unschedule(this, kCheckTimer);
}

void SocketDataWrapper::checkServerIsConnection() {
    m_pScheduler->schedule(this, kCheckTimer, kCheckInterval, [this](float) { IsConnection(); });
}

void SocketDataWrapper::IsConnection() {
    // didReceivedData sets the count back to 0. After the last packet the 14th tick leaves it at
    // 14, and the 15th makes it 15, which exceeds kMaxSilentChecks.
    if (++m_nNoDataCount > kMaxSilentChecks) {
        tw::log("服务器超时，网络断开");
        m_bConnected = false;
    }
    if (m_bConnected) return;
    // Removes this check's own timer before the report, so one loss is not reported again at the
    // next tick.
    disConnection();
    reportLoss();
}

void SocketDataWrapper::reportLoss() {
    if (m_pRoomListener) {
        m_pRoomListener->ClientRequestDisconnectWithError();
        return;
    }
    auto text = tw::RefPtr<TextObject>::adopt(new TextObject(SERVER_CONNECT_FAILED_TEXT));
    tw::NotificationCenter::shared().postNotification(EVENT_SERVER_ERROR, text.get());
}

void SocketDataWrapper::socketClientDidConnectionSuccess() {
    tw::log("socket Client %s:%d DidConnection Success", m_szHost, m_nPort);
    m_bConnected = true;
    m_nNoDataCount = 0;
    setupKeepAliveTimer();
    checkServerIsConnection();
    if (m_pRoomListener) m_pRoomListener->ClientRequestDidConnectionSuccess();
}

// The worker may call this, so it changes nothing but the atomic flag; the listener hears of the
// loss from IsConnection on the scheduler's thread.
void SocketDataWrapper::socketClientDisconnectWithError() { markDisconnected(); }

// Not virtual, so that the constructor's failure path runs it as written.
void SocketDataWrapper::markDisconnected() {
    tw::log("socket Client %s:%d Disconnect With Error", m_szHost, m_nPort);
    m_bConnected = false;
}

// The socket stays open until the next check tick. Until then m_bStreamLost keeps arriving bytes
// from being dispatched, and only resetKeys lifts it.
void SocketDataWrapper::loseStream(const char* szReason) {
    tw::log("socket Client %s:%d %s; the connection is dropped", m_szHost, m_nPort, szReason);
    m_bStreamLost = true;
    clearStreamBuffer();
    m_dwPacketFill = 0;
    socketClientDisconnectWithError();
}

tw::RefPtr<SocketData> SocketDataWrapper::getSocketSendData() {
    std::lock_guard<std::mutex> lock(m_SendMutex);
    if (m_SendQueue.empty()) return {};
    tw::RefPtr<SocketData> pData = std::move(m_SendQueue.front());
    m_SendQueue.pop_front();
    return pData;
}

void SocketDataWrapper::socketDidReadData(const char* pData, int nLength) {
    if (pData == nullptr || nLength <= 0 || nLength > SOCKET_BUFFER) return;
    if (PushRecvToQueue(pData, static_cast<std::uint32_t>(nLength))) return;
    // The peer sends faster than the client takes it off: stop reading and count it as lost.
    tw::log("socket Client %s:%d received more than it can hold; the connection is dropped",
            m_szHost, m_nPort);
    m_bConnected = false;
    m_pSocket->Close();
}

void SocketDataWrapper::PushSendToQueue(tw::RefPtr<SocketData> pData) {
    {
        std::lock_guard<std::mutex> lock(m_SendMutex);
        m_SendQueue.push_back(std::move(pData));
    }
    // Called with the mutex released, since the socket may take the packet at once through
    // getSocketSendData, which locks the same mutex.
    m_pSocket->wakeUp();
}

bool SocketDataWrapper::PushRecvToQueue(const char* pData, std::uint32_t dwLength) {
    std::lock_guard<std::mutex> lock(m_RecvMutex);
    if (dwLength > kMaxRecvQueueBytes - m_dwRecvQueueBytes) return false;
    // Counts the whole chunk, so dwLength must be at most SOCKET_BUFFER, as socketDidReadData
    // ensures; SocketData would cut a longer one and the total would no longer match.
    m_dwRecvQueueBytes += dwLength;
    // Small chunks share a buffer, so the queue's memory follows its bytes.
    if (!m_RecvQueue.empty() && m_RecvQueue.back()->append(pData, dwLength)) return true;
    // Reached when the queue is empty or its last buffer lacks room: with 8000 bytes in it, a
    // 100-byte chunk is appended, but a 300-byte one starts a new buffer.
    m_RecvQueue.push_back(tw::RefPtr<SocketData>::adopt(new SocketData(pData, dwLength)));
    return true;
}

tw::RefPtr<SocketData> SocketDataWrapper::PopRecvToQueue() {
    std::lock_guard<std::mutex> lock(m_RecvMutex);
    if (m_RecvQueue.empty()) return {};
    tw::RefPtr<SocketData> pData = std::move(m_RecvQueue.front());
    m_RecvQueue.pop_front();
    m_dwRecvQueueBytes -= pData->getLength();
    return pData;
}

std::uint32_t SocketDataWrapper::getRecvQueueBytes() {
    std::lock_guard<std::mutex> lock(m_RecvMutex);
    return m_dwRecvQueueBytes;
}

void SocketDataWrapper::clearQueues() {
    {
        std::lock_guard<std::mutex> lock(m_SendMutex);
        m_SendQueue.clear();
    }
    std::lock_guard<std::mutex> lock(m_RecvMutex);
    m_RecvQueue.clear();
    m_dwRecvQueueBytes = 0;
}

void SocketDataWrapper::RemoteRecvData() {
    // A handler may release the owner's last reference while its packet is dispatched.
    tw::RefPtr<SocketDataWrapper> self(this);
    // Unless the stream was lost, this tick still delivers what was queued before the connection
    // went; only later ticks stop.
    if (!isConnected()) m_pScheduler->unschedule(this, kRecvTimer);
    // Everything queued so far, in order; what the worker adds meanwhile waits for the next
    // tick. A handler that closes the connection empties the queue and so ends the loop.
    std::size_t nChunks = 0;
    {
        std::lock_guard<std::mutex> lock(m_RecvMutex);
        nChunks = m_RecvQueue.size();
    }
    for (; nChunks > 0 && !m_bStreamLost; --nChunks) {
        tw::RefPtr<SocketData> pChunk = PopRecvToQueue();
        if (!pChunk) break;
        RemoteSocketData(pChunk->getData(), pChunk->getLength());
    }
}

// An expected size of 0 means that the next packet's size has not been read yet.
void SocketDataWrapper::clearStreamBuffer() {
    m_dwStreamFill = 0;
    m_dwExpectedSize = 0;
}

void SocketDataWrapper::takeNextExpectedSize() {
    if (m_dwStreamFill < sizeof(CMD_Info)) return;
    m_dwExpectedSize = PacketFraming::announcedSize(m_cbStreamBuffer);
    if (!PacketFraming::isPacketSize(m_dwExpectedSize))
        loseStream("announced a packet size no packet can have");
}

void SocketDataWrapper::RemoteSocketData(const char* pData, std::uint32_t dwLength) {
    if (pData == nullptr || dwLength == 0 || m_bStreamLost) return;
    const auto* pBytes = reinterpret_cast<const std::uint8_t*>(pData);
    // A chunk that is exactly one packet, arriving with nothing buffered, skips the copy into the
    // stream buffer.
    if (m_dwStreamFill == 0 && dwLength >= sizeof(CMD_Info) &&
        PacketFraming::announcedSize(pBytes) == dwLength) {
        didReceivedData(pData, dwLength);
        return;
    }
    if (dwLength > kStreamBufferSize - m_dwStreamFill) {
        loseStream("overran the stream buffer");
        return;
    }
    std::memcpy(m_cbStreamBuffer + m_dwStreamFill, pBytes, dwLength);
    m_dwStreamFill += dwLength;
    if (m_dwExpectedSize == 0) takeNextExpectedSize();

    // One chunk may complete several packets. With a 20-byte packet and 10 bytes of the next, the
    // fill is 30: the first 20 go on, the 10 left move to the front, and the next size is read
    // from them.
    while (!m_bStreamLost && m_dwExpectedSize != 0 && m_dwStreamFill >= m_dwExpectedSize) {
        const std::uint32_t dwPacket = m_dwExpectedSize;
        didReceivedData(reinterpret_cast<const char*>(m_cbStreamBuffer), dwPacket);
        if (m_bStreamLost) return;  // the buffer was emptied with the stream
        std::memmove(m_cbStreamBuffer, m_cbStreamBuffer + dwPacket, m_dwStreamFill - dwPacket);
        m_dwStreamFill -= dwPacket;
        m_dwExpectedSize = 0;
        takeNextExpectedSize();
    }
}

void SocketDataWrapper::didReceivedData(const char* pData, std::uint32_t dwLength) {
    if (m_bStreamLost) return;
    m_nNoDataCount = 0;
    if (pData == nullptr || dwLength > kStreamBufferSize - m_dwPacketFill) {
        loseStream("overran the packet buffer");
        return;
    }
    std::memcpy(m_cbPacketBuffer + m_dwPacketFill, pData, dwLength);
    m_dwPacketFill += dwLength;

    while (!m_bStreamLost && m_dwPacketFill >= SOCKET_HEAD_SIZE) {
        if (!PacketFraming::isPacketHead(m_cbPacketBuffer)) {
            loseStream("sent a packet with a wrong tag or size");
            return;
        }
        const std::uint16_t wPacketSize = PacketFraming::announcedSize(m_cbPacketBuffer);
        if (m_dwPacketFill < wPacketSize) return;
        m_Cipher.countReceivedPacket();
        // The packet is copied out first, so deciphering and the handler's writes never touch the
        // bytes of later packets.
        std::uint8_t cbWork[SOCKET_BUFFER];
        std::memcpy(cbWork, m_cbPacketBuffer, wPacketSize);
        std::memmove(m_cbPacketBuffer, m_cbPacketBuffer + wPacketSize,
                     m_dwPacketFill - wPacketSize);
        // Lowered before the dispatch, since dispatchPacket may call loseStream, which sets the
        // fill to 0.
        m_dwPacketFill -= wPacketSize;
        dispatchPacket(cbWork, wPacketSize);
    }
}

void SocketDataWrapper::dispatchPacket(std::uint8_t* pPacket, std::uint16_t wSize) {
    // Keep-alives and packets without a handler are deciphered too, as the receive state must
    // advance with every packet.
    if (CrevasseBuffer(pPacket, wSize) == 0) {
        loseStream("sent a packet with a wrong check byte");
        return;
    }
    CMD_Command command{ByteOrder::load16(pPacket + 4), ByteOrder::load16(pPacket + 6)};
    if (command.wMainCmdID == MDM_KEEPALIVE || m_pResponseDelegate == nullptr) return;
    // Holds the handler for the length of the call, since it may be cleared or released from
    // inside it.
    tw::RefPtr<ClientReponseDelegate> handler(m_pResponseDelegate);
    const auto wDataSize = static_cast<std::uint16_t>(wSize - SOCKET_HEAD_SIZE);
    if (!handler->OnEventTCPSocketReadWithCommand(command, pPacket + SOCKET_HEAD_SIZE, wDataSize))
        loseStream("sent a message the client refuses");
}

std::uint16_t SocketDataWrapper::EncryptBuffer(std::uint8_t* pBuffer, std::uint16_t wSize,
                                               std::uint16_t wBufferSize) {
    return m_Cipher.EncryptBuffer(pBuffer, wSize, wBufferSize);
}

std::uint16_t SocketDataWrapper::CrevasseBuffer(std::uint8_t* pBuffer, std::uint16_t wSize) {
    return m_Cipher.CrevasseBuffer(pBuffer, wSize);
}

// Unfinished packet bytes belong to the old key stream, so they are dropped with the keys.
void SocketDataWrapper::resetKeys() {
    m_Cipher.resetKeys();
    m_dwPacketFill = 0;
    m_bStreamLost = false;
}
