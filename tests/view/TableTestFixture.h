#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/view/CardSprite.h"
#include "Classes/view/SparrowCardControl.h"
#include "Classes/view/SparrowCardLayer.h"
#include "Classes/view/TableAppFacts.h"
#include "Classes/view/TableCommandSink.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/storage/UserDefault.h"
#include "engine/testing/HeadlessTestHarness.h"
#include "tests/view/RecordingCommandSink.h"
#include "tests/view/SheetTiles.h"

// A running headless scene with the table's application facts and game sink installed, and
// helpers to read tiles back by slot.
// Side seats stack their standing backs one frame height (37 points) less 22 apart.
constexpr float kSideStep = 37 - 22;

class TableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        settingsFile = std::filesystem::temp_directory_path() /
                       ("tw_view_settings_" + std::to_string(::getpid()));
        std::filesystem::remove(settingsFile);
        tw::UserDefault::setSharedFile(settingsFile);
        TableAppFacts::setSource(&facts);
        TableCommandSink::install(false, &sink);
        TableCommandSink::install(true, &sink);
        scene = tw::Scene::create();
        harness.runWithScene(scene);
        harness.frame();
    }

    void TearDown() override {
        harness.reset();
        TableCommandSink::install(false, nullptr);
        TableCommandSink::install(true, nullptr);
        TableAppFacts::setSource(nullptr);
        std::filesystem::remove(settingsFile);
    }

    // A table layer added to the scene as the game scenes add it.
    SparrowCardLayer* addTableLayer() {
        SparrowCardLayer* layer = SparrowCardLayer::cardLayer();
        scene->addChild(layer, 4);
        return layer;
    }

    static std::vector<float> xsBySlot(tw::SpriteBatchNode* sheet) {
        std::vector<float> xs;
        for (CardSprite* tile : tilesBySlot(sheet)) xs.push_back(tile->getPosition().x);
        return xs;
    }

    int countEffect(const std::string& file) const {
        const std::vector<std::string> played = harness.effectsPlayed();
        return static_cast<int>(std::count(played.begin(), played.end(), file));
    }

    std::filesystem::path settingsFile;
    tw::HeadlessTestHarness harness;
    FakeAppFacts facts;
    RecordingCommandSink sink;
    tw::Scene* scene = nullptr;
};
