/*
 * Carries one TCP connection through asynchronous operations on a shared event loop. startWorker
 * may come before or after the connection completes, and whichever comes second issues the first
 * read and write. From then on each finished operation starts the next, while wakeUp resumes
 * writing after the delegate had run out of packets. The handlers hold a reference to the socket,
 * so it lives until its last pending operation has ended.
 */
#include "apps/tilewright-bot/BotSocket.h"

#include <arpa/inet.h>

#include "Classes/net/BSDSocket.h"
#include "engine/core/Log.h"

BotSocket::BotSocket(asio::io_context& context) : m_socket(context) {}

BotSocket::~BotSocket() {
    asio::error_code ignored;
    m_socket.close(ignored);
}

void BotSocket::doconnect(const char* host, int port) {
    const std::uint32_t dwAddress = BSDSocket::name_resolve(host);
    asio::error_code error;
    if (!m_bOpened && !m_bClosed && port > 0 && port <= 0xFFFF && dwAddress != 0xFFFFFFFFu) {
        m_socket.open(asio::ip::tcp::v4(), error);
        m_bOpened = !error;
    }
    if (m_bOpened) {
        // address_v4 takes its number in host byte order, hence the ntohl.
        const asio::ip::tcp::endpoint endpoint(asio::ip::address_v4(ntohl(dwAddress)),
                                               static_cast<unsigned short>(port));
        m_socket.async_connect(endpoint, [self = tw::RefPtr<BotSocket>(this)](
                                             const asio::error_code& e) { self->onConnected(e); });
    } else {
        tw::log("Could not connect to server:%s", host ? host : "");
    }
    // Told even when nothing could be opened; startWorker then returns false.
    if (m_pDelegate) m_pDelegate->socketClientDidConnectionSuccess();
}

bool BotSocket::startWorker() {
    if (!m_bOpened || m_bClosed || m_bStarted) return false;
    m_bStarted = true;
    if (m_bConnected) {
        readNext();
        writeNext();
    }
    return true;
}

void BotSocket::onConnected(const asio::error_code& error) {
    if (error || m_bClosed) {
        fail();
        return;
    }
    m_bConnected = true;
    asio::error_code ignored;
    // Without this a small packet could wait for earlier data to be acknowledged.
    m_socket.set_option(asio::ip::tcp::no_delay(true), ignored);
    if (!m_bStarted) return;
    readNext();
    writeNext();
}

void BotSocket::readNext() {
    m_socket.async_read_some(
        asio::buffer(m_readBuffer),
        [self = tw::RefPtr<BotSocket>(this)](const asio::error_code& error, std::size_t length) {
            self->onRead(error, length);
        });
}

void BotSocket::onRead(const asio::error_code& error, std::size_t length) {
    if (error || length == 0 || m_bClosed) {
        fail();
        return;
    }
    if (m_pDelegate) m_pDelegate->socketDidReadData(m_readBuffer.data(), static_cast<int>(length));
    // The delegate may have called Close() while it handled the chunk. The next read overwrites
    // m_readBuffer, so the bytes passed on are good only until here.
    if (!m_bClosed) readNext();
}

void BotSocket::wakeUp() {
    if (m_bConnected && m_bStarted) writeNext();
}

// Packets of length 0 are taken and skipped, as the worker-thread socket does.
void BotSocket::writeNext() {
    // m_writing marks a write in progress and keeps its bytes alive. A second async_write before
    // the first has ended could mix the two packets on the wire.
    if (m_writing || m_bClosed || !m_pDelegate) return;
    tw::RefPtr<SocketData> next;
    while ((next = m_pDelegate->getSocketSendData()) && next->getLength() == 0) {
    }
    if (!next) return;
    m_writing = next;
    asio::async_write(m_socket, asio::buffer(m_writing->getData(), m_writing->getLength()),
                      [self = tw::RefPtr<BotSocket>(this)](const asio::error_code& error,
                                                           std::size_t) { self->onWrite(error); });
}

void BotSocket::onWrite(const asio::error_code& error) {
    m_writing.reset();
    if (error) {
        fail();
        return;
    }
    writeNext();
}

// A loss is told once, to a started socket, also for operations that end because of a Close().
void BotSocket::fail() {
    // A pending read and a pending write can both end with an error after one close.
    if (m_bLossTold) return;
    m_bLossTold = true;
    m_bClosed = true;
    asio::error_code ignored;
    m_socket.close(ignored);
    if (m_bStarted && m_pDelegate) m_pDelegate->socketClientDisconnectWithError();
}

void BotSocket::Close() {
    if (m_bClosed || !m_bOpened) return;
    m_bClosed = true;
    asio::error_code ignored;
    m_socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    m_socket.close(ignored);
    // Pending operations now end with an error and tell the loss, as a stopped worker would.
}
