// The cost of one frame of a full table: every seat's hand, two melds and twenty discards per
// seat, the three player panels, the turn clock, the claim prompt and the wall count, with the
// discard marker blinking and the turn animation running. Measured headless (the table's own
// cost) and, for comparison, drawn by the software renderer.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Classes/platform/GlobalUserData.h"
#include "Classes/view/OperateNofifyControl.h"
#include "Classes/view/SparrowCardControl.h"
#include "Classes/view/SparrowCardLayer.h"
#include "Classes/view/TimerBackLayer.h"
#include "Classes/view/UserFaceInfo.h"
#include "Classes/widgets/BoxedNumber.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/RefPtr.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TextureCache.h"
#include "engine/scenes/Director.h"
#include "engine/testing/HeadlessTestHarness.h"

namespace {

const std::vector<std::uint8_t> kDiscards = {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
                                             0x18, 0x19, 0x21, 0x22, 0x23, 0x24, 0x25,
                                             0x26, 0x27, 0x28, 0x29, 0x35, 0x36};

// Two pungs taken off `provider`'s pile, then a hand of `handTiles` standing tiles.
void meldAndHand(SparrowCardControl* seat, SparrowCardControl* provider, int handTiles) {
    for (std::uint8_t card : {0x19, 0x27}) {
        const std::uint8_t pile[] = {card};
        provider->displayDiscardCard(pile, 1);
        seat->displayOperateResultWithProvider(provider->discardSheet(), 0x08, card);
    }
    std::vector<std::uint8_t> hand;
    for (int i = 0; i < handTiles; ++i) hand.push_back(static_cast<std::uint8_t>(0x21 + i % 9));
    seat->displayHandCard(hand.data(), handTiles, 0, false);
}

void addPanel(tw::Scene* scene, WORD chair) {
    auto user = tw::RefPtr<GlobalUserData>::adopt(new GlobalUserData());
    std::strcpy(user->szName, "关羽");
    user->wChairID = chair;
    user->wFaceID = static_cast<WORD>(10 + chair);
    UserFaceInfo* panel = UserFaceInfo::userFaceWithUser(user.get());
    scene->addChild(panel, 5, 101 + chair);
    if (chair == 0) panel->runRoundAction();
    panel->showBankerIcon(chair == 1);
}

// The full table of the benchmark, on the running scene of whatever backend draws.
void buildFullTable(tw::Scene* scene) {
    SparrowCardLayer* layer = SparrowCardLayer::cardLayer();
    scene->addChild(layer, 4);
    meldAndHand(layer->ownDisplay(), layer->leftDisplay(), 8);
    meldAndHand(layer->leftDisplay(), layer->rightDisplay(), 7);
    meldAndHand(layer->rightDisplay(), layer->ownDisplay(), 7);
    for (int seat = 0; seat < 3; ++seat) {
        layer->displayOfViewSeat(seat)->displayDiscardCard(kDiscards.data(),
                                                           static_cast<int>(kDiscards.size()));
    }
    layer->initHeapCardSprite();
    layer->ownDisplay()->showUnderOffLineCurrentOutCard(0);
    layer->operateControl()->setHidden(false, 0x18);
    TimerBackLayer* clock = TimerBackLayer::node();
    clock->setPosition(240, 180);
    scene->addChild(clock, 4);
    clock->showTimeClockWithChair(0, 19);
    for (WORD chair = 0; chair < 3; ++chair) addPanel(scene, chair);
}

// Headless: the scene walk, transforms and draw list of one frame.
void BM_FullTableFrame(benchmark::State& state) {
    tw::HeadlessTestHarness harness;
    tw::Scene* scene = tw::Scene::create();
    harness.runWithScene(scene);
    buildFullTable(scene);
    harness.advance(1.0);
    state.counters["drawn"] = static_cast<double>(harness.drawList().size());
    for (auto _ : state) harness.frame();
}

// The same frame drawn at 960 x 640 pixels by SDL's software renderer, offscreen.
void BM_FullTableFrameSoftwareRendered(benchmark::State& state) {
    tw::HeadlessTestHarness harness;
    tw::VirtualClock clock;
    tw::SdlBackend backend(tw::SdlBackend::Mode::Offscreen, clock);
    if (!backend.openWindow(960, 640, tw::Size(480, 320), "bench")) {
        state.SkipWithError("no offscreen rendering here");
        return;
    }
    harness.reset();
    tw::Director* director = tw::Director::getInstance();
    director->setBackend(&backend);
    tw::Scene* scene = tw::Scene::create();
    director->runWithScene(scene);
    buildFullTable(scene);
    for (int i = 0; i < 60; ++i) director->drawScene(1.0f / 60);
    for (auto _ : state) {
        clock.advance(1.0 / 60);
        director->drawScene(1.0f / 60);
    }
    director->reset();
    tw::TextureCache::getInstance()->removeAllTextures();
    director->setBackend(&harness.backend());
}

}  // namespace

BENCHMARK(BM_FullTableFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullTableFrameSoftwareRendered)->Unit(benchmark::kMicrosecond);
