#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Classes/view/TableAppFacts.h"
#include "Classes/view/TableCommandSink.h"

// A game that writes down what the table sends it, as text lines ("out 0x11", "operate 0x15
// 0x08", "listen", "kou 0x11 0x22", "trustee", "back"), so a test can compare the whole
// conversation at once.
class RecordingCommandSink : public TableCommandSink {
  public:
    void outCard(std::uint8_t cbCard) override { record("out", {cbCard}); }
    void operateCard(std::uint8_t cbCard, std::uint8_t cbCode) override {
        record("operate", {cbCard, cbCode});
    }
    void listenCard() override { sent.push_back("listen"); }
    void kouCard(const std::uint8_t* cbCards, int count) override {
        record("kou", std::vector<std::uint8_t>(cbCards, cbCards + count));
    }
    bool isTrustee() const override { return trustee; }
    void setStusteeStatusCallback() override {
        trustee = !trustee;
        sent.push_back("trustee");
    }
    void backGameCallback() override { sent.push_back("back"); }
    void openChat() override { sent.push_back("chat"); }
    std::uint16_t ownChair() const override { return chair; }
    std::vector<TableSeatedUser> seatedUsers() const override { return users; }

    std::vector<std::string> sent;
    bool trustee = false;
    std::uint16_t chair = 0;
    std::vector<TableSeatedUser> users;

  private:
    void record(const char* what, const std::vector<std::uint8_t>& bytes) {
        std::string line = what;
        for (std::uint8_t b : bytes) {
            char hex[8];
            std::snprintf(hex, sizeof hex, " 0x%02x", b);
            line += hex;
        }
        sent.push_back(line);
    }
};

// Application facts a test sets directly.
class FakeAppFacts : public TableAppFacts::Source {
  public:
    bool isNetworkGame() const override { return network; }
    bool isChinese() const override { return chinese; }
    bool isPower() const override { return power; }
    std::uint32_t ownUserId() const override { return userId; }
    std::uint16_t ownUserChair() const override { return chair; }
    std::uint8_t ownUserStatus() const override { return status; }
    void vibrate() const override { ++vibrations; }

    bool network = false;
    bool chinese = false;
    bool power = false;
    std::uint32_t userId = 0;
    std::uint16_t chair = 0;
    std::uint8_t status = 2;
    mutable int vibrations = 0;
};

// The recording game with three seated players, chair 2 ready.
struct RecordingSink : RecordingCommandSink {
    RecordingSink() { users = {{0, 1}, {1, 1}, {2, 2}}; }
};
