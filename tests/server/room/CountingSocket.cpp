#include "tests/server/room/CountingSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

CountingSocket::CountingSocket() : m_pSocket(tw::RefPtr<BSDSocket>::adopt(new BSDSocket())) {}

CountingSocket::~CountingSocket() { m_pSocket->setDelegate(nullptr); }

// Clearing waits for a worker call in progress, so none reaches the old delegate afterwards.
void CountingSocket::setDelegate(BSDSocketDelegate* pDelegate) {
    if (!pDelegate) m_pSocket->setDelegate(nullptr);
    m_pDelegate.store(pDelegate);
    if (pDelegate) m_pSocket->setDelegate(this);
}

void CountingSocket::doconnect(const char* host, int port) {
    m_pSocket->doconnect(host, port);
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    const int fd = m_pSocket->getSocket();
    if (fd >= 0 && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        m_wLocalPort = ntohs(address.sin_port);
        m_wServerPort = static_cast<std::uint16_t>(port);
    }
}

// The packet layer wakes the socket once for every packet it queues.
void CountingSocket::wakeUp() {
    ++m_nPacketsQueued;
    m_pSocket->wakeUp();
}

void CountingSocket::Close() {
    m_bClosed = true;
    m_pSocket->Close();
}

void CountingSocket::socketClientDidConnectionSuccess() {
    if (BSDSocketDelegate* pDelegate = m_pDelegate.load())
        pDelegate->socketClientDidConnectionSuccess();
}

void CountingSocket::socketClientDisconnectWithError() {
    m_bClosed = true;
    if (BSDSocketDelegate* pDelegate = m_pDelegate.load())
        pDelegate->socketClientDisconnectWithError();
}

tw::RefPtr<SocketData> CountingSocket::getSocketSendData() {
    BSDSocketDelegate* pDelegate = m_pDelegate.load();
    if (!pDelegate) return {};
    tw::RefPtr<SocketData> pData = pDelegate->getSocketSendData();
    if (pData) {
        m_nBytesTaken += pData->getLength();
        ++m_nPacketsTaken;
    }
    return pData;
}

// Counted once the packet layer has queued the chunk, so that a count that matches the
// server's means the client holds all of it.
void CountingSocket::socketDidReadData(const char* pData, int nLength) {
    if (BSDSocketDelegate* pDelegate = m_pDelegate.load())
        pDelegate->socketDidReadData(pData, nLength);
    if (nLength > 0) m_nBytesReceived += static_cast<std::uint64_t>(nLength);
}
