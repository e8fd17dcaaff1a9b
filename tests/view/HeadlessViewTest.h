#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/view/TableAppFacts.h"
#include "Classes/view/TableCommandSink.h"
#include "engine/testing/HeadlessTestHarness.h"
#include "tests/support/ScopedSettingsFile.h"
#include "tests/view/RecordingCommandSink.h"
#include "tests/view/SheetTiles.h"

// The recording game with three seated players, chair 2 ready.
struct RecordingSink : RecordingCommandSink {
    RecordingSink() { users = {{0, 1}, {1, 1}, {2, 2}}; }
};

// The headless engine on a virtual clock, stored settings in a file of the test's own, and
// the table's application facts set by the test: an offline table, the own player on chair 0
// with the status of a fresh user record.
class HeadlessViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        facts.status = 0;
        TableAppFacts::setSource(&facts);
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
    FakeAppFacts facts;
    tw::HeadlessTestHarness harness;
};
