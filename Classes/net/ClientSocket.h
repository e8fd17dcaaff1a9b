#pragma once

#include "Classes/net/BSDSocketDelegate.h"
#include "engine/core/Ref.h"

// The TCP client the packet layer writes to and reads from, whatever moves the bytes. The
// game's own is BSDSocket (a worker thread per connection); a process with thousands of
// connections puts them all on one event loop instead. The delegate hears of the connection,
// its loss, and each received chunk, and supplies the packets to write.
class ClientSocket : public tw::Ref {
  public:
    // Not owned; once cleared, no call reaches the old delegate.
    virtual void setDelegate(BSDSocketDelegate* pDelegate) = 0;
    // Starts a connection attempt and tells the delegate at once, whatever the attempt said.
    virtual void doconnect(const char* host, int port) = 0;
    // Starts moving bytes; false when the socket cannot (no connection attempt, or closed).
    virtual bool startWorker() = 0;
    // A packet has been queued at the delegate: take it now.
    virtual void wakeUp() = 0;
    // Closes the connection once; later calls do nothing.
    virtual void Close() = 0;
};
