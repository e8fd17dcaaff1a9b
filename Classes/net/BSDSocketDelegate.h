#pragma once

#include "Classes/net/SocketData.h"
#include "engine/core/RefPtr.h"

// What a socket client reports to its owner. The first operation runs on the thread that
// called doconnect; the other three on the socket's worker thread, so an implementation
// guards what it shares with other threads. The base versions do nothing.
class BSDSocketDelegate {
  public:
    virtual ~BSDSocketDelegate() = default;

    // The connection attempt has been started (not necessarily completed).
    virtual void socketClientDidConnectionSuccess() {}
    // The connection is lost: waiting, receiving or sending failed, or the socket was closed.
    virtual void socketClientDisconnectWithError() {}
    // The next packet to write, or none. A packet of length 0 is taken but nothing is written.
    virtual tw::RefPtr<SocketData> getSocketSendData() { return {}; }
    // One received chunk of 1 to SOCKET_BUFFER bytes, exactly as recv returned it.
    virtual void socketDidReadData(const char* /*pData*/, int /*nLength*/) {}
};
