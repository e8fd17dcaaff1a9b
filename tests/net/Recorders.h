/*
 * Provides the receivers that the packet layer's tests plug in to see what the layer tells the
 * outside: dispatched packets, connection events and posted error texts. Each one stores or counts
 * what it is given in public members, which a test reads after driving the layer.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Classes/net/ClientReponseDelegate.h"
#include "Classes/net/ClientRequestListener.h"
#include "Classes/net/SocketDataWrapper.h"
#include "Classes/net/TextObject.h"
#include "engine/core/NotificationCenter.h"

// A response handler that keeps every dispatched packet. It refuses packets of
// `refusedMainCmd` and runs `onPacket` (if set) inside the dispatch.
class RecordingHandler : public ClientReponseDelegate {
  public:
    struct Received {
        std::uint16_t main;
        std::uint16_t sub;
        std::vector<std::uint8_t> payload;
    };

    bool OnEventTCPSocketReadWithCommand(CMD_Command Command, void* pData,
                                         std::uint16_t wDataSize) override {
        const auto* bytes = static_cast<const std::uint8_t*>(pData);
        // The payload is copied, so the record does not depend on the buffer behind pData. The
        // packet is recorded before the verdict, so a refused one is kept too.
        received.push_back({Command.wMainCmdID, Command.wSubCmdID,
                            std::vector<std::uint8_t>(bytes, bytes + wDataSize)});
        // The callback gets a reference into `received`, which is valid only until that vector
        // grows or is replaced.
        if (onPacket) onPacket(received.back());
        return Command.wMainCmdID != refusedMainCmd;
    }

    std::vector<Received> received;
    std::uint16_t refusedMainCmd = 0xFFFF;
    std::function<void(const Received&)> onPacket;
};

// A room listener that counts what it hears.
class RecordingListener : public ClientRequestListener {
  public:
    void ClientRequestDidConnectionSuccess() override { ++connected; }
    void ClientRequestDisconnectWithError() override { ++lost; }

    int connected = 0;
    int lost = 0;
};

// Records the texts posted as EVENT_SERVER_ERROR while it lives.
class ServerErrorRecorder {
  public:
    ServerErrorRecorder() {
        tw::NotificationCenter::shared().addObserver(this, EVENT_SERVER_ERROR, [this](tw::Ref* o) {
            auto* text = dynamic_cast<TextObject*>(o);
            // A null or different object leaves a placeholder, so the number of texts still equals
            // the number of posts.
            texts.push_back(text ? text->getText() : std::string("<not a text>"));
        });
    }
    // The observer captures `this`, so it has to be removed before the recorder goes away.
    ~ServerErrorRecorder() { tw::NotificationCenter::shared().removeAllObservers(this); }
    ServerErrorRecorder(const ServerErrorRecorder&) = delete;
    ServerErrorRecorder& operator=(const ServerErrorRecorder&) = delete;

    std::vector<std::string> texts;
};
