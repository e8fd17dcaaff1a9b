// The auto-play bar: sliding in and out, and its button.
#include "Classes/view/StusteeStatusLayer.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "tests/view/HeadlessViewTest.h"

namespace {

// Runs the auto-play bar alone in a headless scene and checks its slide, its translucency and its
// button. SetUp puts the bar one bar height below the origin, so it starts out of view, and
// installs one recorder for both values of the network flag, so a test can go online and still
// read the same sink.sent. Motion and delays are stepped through with harness.advance.
class StusteeStatusLayerTest : public HeadlessViewTest {
  protected:
    void SetUp() override {
        HeadlessViewTest::SetUp();
        TableCommandSink::install(false, &sink);
        TableCommandSink::install(true, &sink);
        scene = tw::Scene::create();
        harness.runWithScene(scene);
        bar = StusteeStatusLayer::node();
        bar->setPosition(0, -bar->getContentSize().height);
        scene->addChild(bar, 10);
        harness.frame();
    }

    RecordingSink sink;
    tw::Scene* scene = nullptr;
    StusteeStatusLayer* bar = nullptr;
};

TEST_F(StusteeStatusLayerTest, SlidesIntoViewAndBackBelowTheScreen) {
    const float h = bar->getContentSize().height;
    ASSERT_GT(h, 0);
    // Passing true brings the bar up to y 0 and passing false sends it down to -h. After 0.1 s it
    // must still be on its way.
    bar->setHidden(true);
    harness.advance(0.1);
    EXPECT_LT(bar->getPosition().y, 0);
    harness.advance(0.2);
    EXPECT_EQ(bar->getPosition(), (tw::Point{0, 0}));
    bar->setHidden(false);
    harness.advance(0.3);
    EXPECT_EQ(bar->getPosition(), (tw::Point{0, -h}));
}

TEST_F(StusteeStatusLayerTest, TheHandUnderTheBarShowsThrough) {
    bar->setHidden(true);
    harness.advance(0.3);
    const std::vector<tw::DrawRecord> drawn = harness.drawnWithTexture("stustee_icon.png");
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_LT(drawn.front().opacity, 255);
    EXPECT_GT(drawn.front().opacity, 128);
}

TEST_F(StusteeStatusLayerTest, OfflineButtonSwitchesAutoPlay) {
    bar->changeStusteeStatusCallback(bar->item());
    EXPECT_EQ(sink.sent, std::vector<std::string>{"trustee"});
    EXPECT_TRUE(bar->item()->isEnabled());
}

TEST_F(StusteeStatusLayerTest, OnlineButtonRestsTwoSeconds) {
    facts.network = true;
    bar->changeStusteeStatusCallback(bar->item());
    EXPECT_EQ(sink.sent, std::vector<std::string>{"trustee"});
    EXPECT_FALSE(bar->item()->isEnabled());
    harness.advance(1.9);
    EXPECT_FALSE(bar->item()->isEnabled());
    // This makes 2.1 s in total, so the two checks place the end of the rest between 1.9 s and 2.1
    // s.
    harness.advance(0.2);
    EXPECT_TRUE(bar->item()->isEnabled());
}

}  // namespace
