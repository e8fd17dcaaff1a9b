#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/shell/GameApplication.h"
#include "Classes/view/CardSprite.h"
#include "Classes/view/TableCommandSink.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/storage/UserDefault.h"
#include "engine/testing/HeadlessTestHarness.h"

// A game that writes down what the table sends it ("out 0x11", "operate 0x15 0x08", "kou 0x11
// 0x15", "listen", "trustee", "back"), so a test compares the whole conversation at once.
class RecordingSink : public TableCommandSink {
  public:
    void outCard(std::uint8_t card) override { record("out", {card}); }
    void operateCard(std::uint8_t card, std::uint8_t code) override {
        record("operate", {card, code});
    }
    void listenCard() override { sent.push_back("listen"); }
    void kouCard(const std::uint8_t* cards, int count) override {
        record("kou", std::vector<std::uint8_t>(cards, cards + count));
    }
    bool isTrustee() const override { return trustee; }
    void setStusteeStatusCallback() override {
        trustee = !trustee;
        sent.push_back("trustee");
    }
    void backGameCallback() override { sent.push_back("back"); }
    std::uint16_t ownChair() const override { return 0; }
    std::vector<TableSeatedUser> seatedUsers() const override { return {{0, 1}, {1, 1}, {2, 2}}; }

    std::vector<std::string> sent;
    bool trustee = false;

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

// The headless engine on a virtual clock with an application object (its own user record
// is the player's) and stored settings in a file of the test's own.
class HeadlessSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        settingsFile = std::filesystem::temp_directory_path() /
                       ("tw_scene_settings_" + std::to_string(::getpid()));
        std::filesystem::remove(settingsFile);
        tw::UserDefault::setSharedFile(settingsFile);
    }

    void TearDown() override {
        harness.reset();
        TableCommandSink::install(false, nullptr);
        TableCommandSink::install(true, nullptr);
        std::filesystem::remove(settingsFile);
    }

    static std::vector<CardSprite*> tilesBySlot(tw::SpriteBatchNode* sheet) {
        std::vector<CardSprite*> tiles;
        for (tw::Node* child : sheet->getChildren()) {
            if (auto* tile = dynamic_cast<CardSprite*>(child)) tiles.push_back(tile);
        }
        std::sort(tiles.begin(), tiles.end(),
                  [](auto* a, auto* b) { return a->slotIndex() < b->slotIndex(); });
        return tiles;
    }

    static std::vector<std::uint8_t> valuesBySlot(tw::SpriteBatchNode* sheet) {
        std::vector<std::uint8_t> values;
        for (CardSprite* tile : tilesBySlot(sheet)) values.push_back(tile->cardValue());
        return values;
    }

    int countEffect(const std::string& file) const {
        const std::vector<std::string> played = harness.effectsPlayed();
        return static_cast<int>(std::count(played.begin(), played.end(), file));
    }

    std::filesystem::path settingsFile;
    GameApplication app;
    tw::HeadlessTestHarness harness;
};
