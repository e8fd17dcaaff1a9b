#pragma once

#include <cstdint>
#include <vector>

#include "Classes/net/SocketDataWrapper.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Scheduler.h"
#include "server/codec/ServerPacketCodec.h"
#include "tests/net/Recorders.h"

// A packet layer that is never connected, joined by hand to a server codec: what the layer
// queues for sending is taken off its send queue and fed to the codec, and server bytes are
// handed to the layer as the worker would hand them. Its timers run on a private scheduler,
// so receive-path and timer tests need no socket and no real time.
class PacketPipe {
  public:
    using Bytes = std::vector<std::uint8_t>;

    PacketPipe() {
        wrapper = tw::RefPtr<SocketDataWrapper>::adopt(
            new SocketDataWrapper("127.0.0.1", 7601, &scheduler));
        handler = tw::RefPtr<RecordingHandler>::adopt(new RecordingHandler());
        wrapper->setResponseDelegate(handler.get());
    }
    ~PacketPipe() {
        if (wrapper) wrapper->setResponseDelegate(nullptr);
    }

    // The client's first packet, so that the server learns the key.
    void logon() {
        std::uint8_t logon[40] = {1, 2, 3};
        wrapper->SendData(1, 2, logon, sizeof(logon));
        flushToServer();
    }

    // Moves every queued client packet to the server and returns what it read from them.
    std::vector<ServerPacketCodec::Packet> flushToServer() {
        std::vector<ServerPacketCodec::Packet> packets;
        while (tw::RefPtr<SocketData> data = wrapper->getSocketSendData())
            server.feed(data->getData(), data->getLength(), packets);
        return packets;
    }

    Bytes serverPacket(std::uint16_t main, std::uint16_t sub, const Bytes& payload = {}) {
        return server.encode(main, sub, payload.data(), static_cast<std::uint16_t>(payload.size()));
    }

    // One chunk as the worker queues it, without a receive tick.
    void queue(const Bytes& chunk) {
        wrapper->socketDidReadData(reinterpret_cast<const char*>(chunk.data()),
                                   static_cast<int>(chunk.size()));
    }

    // One chunk as the worker queues it, then one receive tick.
    void deliver(const Bytes& chunk) {
        queue(chunk);
        wrapper->RemoteRecvData();
    }

    // Advances the private scheduler to virtual time `seconds` in 0.1 s frames.
    void runUntil(double seconds) {
        while (scheduler.time() + 1e-6 < seconds) scheduler.update(0.1f);
    }

    tw::Scheduler scheduler;
    tw::RefPtr<SocketDataWrapper> wrapper;
    tw::RefPtr<RecordingHandler> handler;
    ServerPacketCodec server;
};
