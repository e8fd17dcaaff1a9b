#pragma once

#include <vector>

#include "Classes/view/CardSprite.h"
#include "Classes/view/SparrowCardControl.h"
#include "Classes/view/SparrowCardLayer.h"
#include "Classes/view/TableAppFacts.h"
#include "Classes/view/TableCommandSink.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "tests/support/HeadlessTableTest.h"
#include "tests/view/RecordingCommandSink.h"
#include "tests/view/SheetTiles.h"

// A running headless scene with the table's application facts and game sink installed, and
// helpers to read tiles back by slot.
// Side seats stack their standing backs one frame height (37 points) less 22 apart.
constexpr float kSideStep = 37 - 22;

class TableTest : public HeadlessTableTest {
  protected:
    void SetUp() override {
        TableAppFacts::setSource(&facts);
        TableCommandSink::install(false, &sink);
        TableCommandSink::install(true, &sink);
        scene = tw::Scene::create();
        harness.runWithScene(scene);
        harness.frame();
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

    FakeAppFacts facts;
    RecordingCommandSink sink;
    tw::Scene* scene = nullptr;
};
