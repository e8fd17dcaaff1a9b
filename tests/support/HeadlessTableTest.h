#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/view/TableAppFacts.h"
#include "Classes/view/TableCommandSink.h"
#include "engine/testing/HeadlessTestHarness.h"
#include "tests/support/ScopedSettingsFile.h"

// The headless engine on a virtual clock and stored settings in a file of the test's own,
// for tests of the table screen and the scenes around it. Tearing down ends the scenes
// first, then takes away the table's command sinks and facts, so no test sees another's.
class HeadlessTableTest : public ::testing::Test {
  protected:
    void TearDown() override {
        harness.reset();
        TableCommandSink::install(false, nullptr);
        TableCommandSink::install(true, nullptr);
        TableAppFacts::setSource(nullptr);
    }

    // How often the effect `file` was played so far.
    int countEffect(const std::string& file) const {
        const std::vector<std::string> played = harness.effectsPlayed();
        return static_cast<int>(std::count(played.begin(), played.end(), file));
    }

    tw::testing::ScopedSettingsFile settingsFile;
    tw::HeadlessTestHarness harness;
};
