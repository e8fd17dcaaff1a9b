/*
 * Lays a 30 x 45 colour layer over a touch recorder and checks which taps still reach the
 * recorder.
 */
#include <gtest/gtest.h>

#include "Classes/widgets/ForegroundColorLayer.h"
#include "engine/nodes/Scene.h"
#include "engine/testing/HeadlessTestHarness.h"
#include "tests/support/TouchSetRecorder.h"

namespace {

TEST(ForegroundColorLayerTest, SwallowsTouchesInsideItsRectangleOnly) {
    tw::HeadlessTestHarness harness;
    tw::Scene* scene = tw::Scene::create();
    auto* table = new TouchSetRecorder();
    scene->addChild(table);
    // The scene holds its own reference after addChild, so the one from new is given back.
    table->release();
    ForegroundColorLayer* dim = ForegroundColorLayer::layerWithColor({0, 0, 0, 100}, 30, 45);
    ASSERT_NE(dim, nullptr);
    dim->setPosition(100, 1);
    scene->addChild(dim);
    harness.runWithScene(scene);
    harness.frame();

    EXPECT_EQ(dim->rect(), tw::Rect(100, 1, 30, 45));
    struct Case {
        float x, y;
        bool reachesTable;
    };
    // The layer spans x 100 to 130 and y 1 to 46 with its edges included, so (100, 1) and (130,
    // 46) are swallowed while 95, 131 and y 47 fall outside.
    const Case cases[] = {{110, 20, false}, {95, 20, true},  {100, 1, false},
                          {130, 46, false}, {131, 20, true}, {110, 47, true}};
    for (const Case& c : cases) {
        const int before = table->began;
        harness.tap(c.x, c.y);
        EXPECT_EQ(table->began - before, c.reachesTable ? 1 : 0) << c.x << "," << c.y;
    }

    dim->removeFromParent();
    harness.tap(110, 20);
    // Three taps outside the layer, plus the one after its removal.
    EXPECT_EQ(table->began, 3 + 1) << "a removed layer no longer blocks";
}

}  // namespace
