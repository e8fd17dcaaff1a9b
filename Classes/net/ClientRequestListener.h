#pragma once

// The room listener of a connection: the object that owns the packet layer and wants to hear,
// on the main thread, when the connection has been started and when it is lost (the room
// client). Without one, a loss is posted as "EVENT_SERVER_ERROR". The base versions do nothing.
class ClientRequestListener {
  public:
    virtual ~ClientRequestListener() = default;

    virtual void ClientRequestDidConnectionSuccess() {}
    virtual void ClientRequestDisconnectWithError() {}
};
