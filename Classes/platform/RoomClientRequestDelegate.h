#pragma once

// The listener of a room connection (first the loading scene, later the online game scene):
// told when the connection has been started and when it is lost. The base versions do
// nothing.
class RoomClientRequestDelegate {
  public:
    virtual ~RoomClientRequestDelegate() = default;

    virtual void RoomClientDidConnectionSuccess() {}
    virtual void RoomClientDisconnectWithError() {}
};
