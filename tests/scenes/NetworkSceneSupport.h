#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Classes/platform/TextConversion.h"
#include "Classes/widgets/AlertView.h"
#include "engine/nodes/Scene.h"
#include "engine/scenes/Director.h"
#include "engine/testing/HeadlessTestHarness.h"
#include "tests/support/LoopbackServer.h"
#include "tests/platform/WireBytes.h"

using Bytes = std::vector<std::uint8_t>;

// Runs the harness's frames while the loopback server takes what arrives, until `done`
// holds (false after a few seconds of real time: a test waits on conditions, never on time).
inline bool runWithPeer(tw::HeadlessTestHarness& harness, LoopbackServer& peer,
                        const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        peer.pump();
        if (done()) return true;
        harness.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Waits (a few seconds of real time at most) until the peer has taken what `done` looks for,
// without running frames: the virtual clock stands still, so what is due later stays unsent.
inline bool waitForPeer(LoopbackServer& peer, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        peer.pump();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// The packets of the given command the peer received.
inline std::vector<LoopbackServer::Packet> packetsOf(const LoopbackServer& peer, std::uint16_t main,
                                                     std::uint16_t sub) {
    std::vector<LoopbackServer::Packet> found;
    for (const LoopbackServer::Packet& packet : peer.packets()) {
        if (packet.Command.wMainCmdID == main && packet.Command.wSubCmdID == sub) {
            found.push_back(packet);
        }
    }
    return found;
}

// The alerts shown over the running scene, in the order shown.
inline std::vector<AlertView*> shownAlerts() {
    std::vector<AlertView*> alerts;
    tw::Scene* running = tw::Director::getInstance()->getRunningScene();
    if (!running) return alerts;
    for (tw::Node* child : running->getChildren()) {
        if (auto* alert = dynamic_cast<AlertView*>(child)) alerts.push_back(alert);
    }
    return alerts;
}

inline std::string gbkText(const std::string& utf8) { return UTF8ToGBK(utf8.c_str()); }
