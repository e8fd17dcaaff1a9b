#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Classes/scenes/ApplicationTableFacts.h"
#include "Classes/shell/GameApplication.h"
#include "Classes/view/CardSprite.h"
#include "Classes/view/TableCommandSink.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/testing/HeadlessTestHarness.h"
#include "tests/support/ScopedSettingsFile.h"
#include "tests/view/RecordingCommandSink.h"
#include "tests/view/SheetTiles.h"

// The recording game with three seated players, chair 2 ready, as the scene tests expect.
struct RecordingSink : RecordingCommandSink {
    RecordingSink() { users = {{0, 1}, {1, 1}, {2, 2}}; }
};

// The headless engine on a virtual clock with an application object (its own user record
// is the player's) whose facts the table screen reads, and stored settings in a file of the
// test's own.
class HeadlessSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ApplicationTableFacts::install();
    }

    void TearDown() override {
        harness.reset();
        TableCommandSink::install(false, nullptr);
        TableCommandSink::install(true, nullptr);
        TableAppFacts::setSource(nullptr);
    }

    int countEffect(const std::string& file) const {
        const std::vector<std::string> played = harness.effectsPlayed();
        return static_cast<int>(std::count(played.begin(), played.end(), file));
    }

    tw::testing::ScopedSettingsFile settingsFile;
    GameApplication app;
    tw::HeadlessTestHarness harness;
};
