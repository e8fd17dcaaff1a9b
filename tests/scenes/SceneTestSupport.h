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
#include "tests/view/RecordingCommandSink.h"
#include "tests/view/SheetTiles.h"

// The recording game with three seated players, chair 2 ready, as the scene tests expect.
struct RecordingSink : RecordingCommandSink {
    RecordingSink() { users = {{0, 1}, {1, 1}, {2, 2}}; }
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

    int countEffect(const std::string& file) const {
        const std::vector<std::string> played = harness.effectsPlayed();
        return static_cast<int>(std::count(played.begin(), played.end(), file));
    }

    std::filesystem::path settingsFile;
    GameApplication app;
    tw::HeadlessTestHarness harness;
};
