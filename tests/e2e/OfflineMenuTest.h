#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "Classes/scenes/ApplicationTableFacts.h"
#include "Classes/scenes/LoadingScene.h"
#include "Classes/scenes/LocalGameProcessCenter.h"
#include "Classes/shell/GameApplication.h"
#include "Classes/view/TableAppFacts.h"
#include "engine/core/Random.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/scenes/Director.h"
#include "engine/storage/UserDefault.h"
#include "engine/testing/HeadlessTestHarness.h"

// The program headless from its main menu into the offline game: stored settings in a
// file of the test's own, a fixed random seed, and the wait for the end of a hand.
class OfflineMenuTest : public ::testing::Test {
  protected:
    // No hand lasts this long: the wall holds 40 tiles after the deal.
    static constexpr double kLongestHand = 600;

    void SetUp() override {
        settingsFile = std::filesystem::temp_directory_path() /
                       ("tw_e2e_settings_" + std::to_string(::getpid()));
        std::filesystem::remove(settingsFile);
        tw::UserDefault::setSharedFile(settingsFile);
        tw::seedRandom(20261223);
        LoadingScene::installAsLocalGameEntry();
        ApplicationTableFacts::install();
    }
    void TearDown() override {
        harness.reset();
        TableAppFacts::setSource(nullptr);
        std::filesystem::remove(settingsFile);
        // The hand history kept beside the settings, and its journal files.
        for (const char* suffix :
             {".history.sqlite3", ".history.sqlite3-wal", ".history.sqlite3-shm"}) {
            std::filesystem::remove(settingsFile.string() + suffix);
        }
    }

    tw::Director& director() { return harness.director(); }

    // Plays on until the table waits for the start button again (true), `player` acting for
    // the own seat every quarter second while the table is on screen.
    bool playUntilWaiting(LocalGameProcessCenter* game, bool& sawResult, bool& sawDraw,
                          const std::function<void()>& player = {}) {
        const double start = harness.time();
        while (harness.time() - start < kLongestHand) {
            harness.advance(0.25);
            const bool onTable =
                director().getRunningScene() == game->getParent() && !director().isTransitioning();
            if (player && onTable) player();
            if (director().getSceneStackSize() == 3) sawResult = true;
            const bool back = director().getSceneStackSize() == 2 && onTable;
            // The start button comes back with the draw sign, or with the result screen
            // (shown in the next frame, then closed).
            sawDraw = game->drawSign()->isVisible();
            if (back && game->startMenu()->isVisible() && (sawDraw || sawResult)) return true;
        }
        return false;
    }

    std::filesystem::path settingsFile;
    GameApplication app;
    tw::HeadlessTestHarness harness;
};
