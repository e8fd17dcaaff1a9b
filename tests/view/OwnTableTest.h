#pragma once

#include <cstdint>
#include <vector>

#include "Classes/view/CardSprite.h"
#include "Classes/view/SparrowCardControl.h"
#include "Classes/view/SparrowCardLayer.h"
#include "engine/nodes/Scene.h"
#include "tests/view/HeadlessViewTest.h"

// A table layer on a running scene, the own player on chair 0 of an offline game whose seat
// commands the recording game writes down, with helpers for the own hand.
class OwnTableTest : public HeadlessViewTest {
  protected:
    void SetUp() override {
        HeadlessViewTest::SetUp();
        facts.chair = 0;
        TableCommandSink::install(false, &sink);
        scene = tw::Scene::create();
        harness.runWithScene(scene);
        layer = SparrowCardLayer::cardLayer();
        scene->addChild(layer, 4);
        harness.frame();
    }

    // The own hand standing (the last tile as the drawn one), touches on.
    void dealHand(std::vector<std::uint8_t> cards, bool canDiscard = true) {
        own()->displayHandCard(cards.data(), static_cast<int>(cards.size()), 0, false);
        own()->sortCardList();
        layer->setUnderTouch(canDiscard);
        layer->tw::Layer::setTouchEnabled(true);
        harness.frame();
    }

    SparrowCardControl* own() const { return layer->ownDisplay(); }
    std::vector<CardSprite*> hand() const { return tilesBySlot(own()->handSheet()); }
    CardSprite* ownTile(std::uint8_t card) const {
        for (CardSprite* tile : hand()) {
            if (tile->cardValue() == card) return tile;
        }
        return nullptr;
    }

    RecordingSink sink;
    tw::Scene* scene = nullptr;
    SparrowCardLayer* layer = nullptr;
};
