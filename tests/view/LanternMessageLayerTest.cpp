// The marquee strip: pieces of long texts, one text at a time, gift names.
#include "Classes/view/LanternMessageLayer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scene.h"
#include "tests/view/HeadlessViewTest.h"

namespace {

// Puts a strip on a running scene; tests read its queue to see how a text was cut and its label
// for what is on screen.
class LanternMessageLayerTest : public HeadlessViewTest {
  protected:
    void SetUp() override {
        HeadlessViewTest::SetUp();
        scene = tw::Scene::create();
        harness.runWithScene(scene);
        strip = LanternMessageLayer::node();
        scene->addChild(strip, 100);
        harness.frame();
    }

    std::string scrolling() const {
        auto* label = dynamic_cast<tw::Label*>(strip->getChildByTag(LanternMessageLayer::kTagText));
        return label ? label->getString() : std::string();
    }

    // Runs until the text shown changes (or `limit` seconds pass); the seconds it took.
    double untilChange(double limit = 60) {
        // Compares with the text at the call, so one call covers one step: text to empty strip, or
        // empty strip to next text. A strip that never changes ends the loop at the limit.
        const std::string before = scrolling();
        const double start = harness.time();
        while (scrolling() == before && harness.time() - start < limit) harness.frame();
        return harness.time() - start;
    }

    tw::Scene* scene = nullptr;
    LanternMessageLayer* strip = nullptr;
};

// No frame runs before the queue is checked, so addMessage itself does the cutting: 400 bytes give
// pieces of 160, 160 and 80.
TEST_F(LanternMessageLayerTest, LongTextScrollsAsPiecesOneAfterTheOther) {
    const std::string text = std::string(160, 'a') + std::string(160, 'b') + std::string(80, 'c');
    strip->addMessage(text);
    ASSERT_EQ(strip->queue().size(), 3u);
    EXPECT_FALSE(strip->isVisible());
    const double first = untilChange();
    EXPECT_NEAR(first, 0.5, 0.05);
    EXPECT_EQ(scrolling(), std::string(160, 'a'));
    EXPECT_TRUE(strip->isVisible());
    untilChange();
    EXPECT_EQ(scrolling(), "") << "the strip is empty between texts";
    EXPECT_FALSE(strip->isVisible());
    EXPECT_NEAR(untilChange(), 0.5, 0.05);
    EXPECT_EQ(scrolling(), std::string(160, 'b'));
    // The first call sees the second piece leave, the next one sees the third arrive.
    untilChange();
    untilChange();
    EXPECT_EQ(scrolling(), std::string(80, 'c'));
}

TEST_F(LanternMessageLayerTest, ScrollTakesFourSecondsPlusFourPerStripWidth) {
    strip->addMessage("hello");
    untilChange();
    auto* label = dynamic_cast<tw::Label*>(strip->getChildByTag(LanternMessageLayer::kTagText));
    ASSERT_NE(label, nullptr);
    const float w = label->getContentSize().width;
    EXPECT_EQ(label->getPosition(), (tw::Point{230, 5}));
    const double seconds = untilChange();
    // The text enters at x 230 and travels the strip's width plus its own. One 115 points wide
    // takes 4 * 115 / 230 + 4 = 6 seconds.
    EXPECT_NEAR(seconds, 4 * w / 230 + 4, 0.05);
    EXPECT_TRUE(strip->queue().empty());
}

TEST_F(LanternMessageLayerTest, SecondMessageWaitsForTheFirst) {
    strip->addMessage("first");
    untilChange();
    strip->addMessage("second");
    harness.advance(1.0);
    EXPECT_EQ(scrolling(), "first");
    untilChange();
    untilChange();
    EXPECT_EQ(scrolling(), "second");
}

TEST_F(LanternMessageLayerTest, LineBreaksBecomeTwoSpaces) {
    strip->addMessage("a\nb\nc");
    ASSERT_EQ(strip->queue().size(), 1u);
    EXPECT_EQ(strip->queue().front(), "a  b  c");
}

// A piece holds at most 160 bytes and these characters take three each in UTF-8. After 159 letters
// the next would end at byte 162, so the cut falls before it.
TEST_F(LanternMessageLayerTest, PiecesNeverCutACharacter) {
    std::string text = std::string(159, 'x') + "中文";
    strip->addMessage(text);
    ASSERT_EQ(strip->queue().size(), 2u);
    EXPECT_EQ(strip->queue()[0], std::string(159, 'x'));
    EXPECT_EQ(strip->queue()[1], "中文");
}

// The marker and the digit behind it give way to the gift's name. Another character in the digit's
// place is swallowed too and counts as gift 0, as does a marker that ends the text.
TEST_F(LanternMessageLayerTest, GiftNotices) {
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"张三送给李四Gift:3一份", "张三送给李四啤酒一份"},
        {"Gift:0", "掌声"},
        {"Gift:9!", "砖头!"},
        {"Gift:x?", "掌声?"},
        {"endGift:", "end掌声"},
        {"no gift here", "no gift here"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanternMessageLayer::withGiftName(c.text), c.shown) << c.text;
    }
}

// The text changes in place; an empty pattern matches everywhere, so it must replace nothing.
TEST_F(LanternMessageLayerTest, ReplaceAllCountsReplacements) {
    std::string text = "a--b--c";
    EXPECT_EQ(LanternMessageLayer::replace_all(text, "--", "-"), 2);
    EXPECT_EQ(text, "a-b-c");
    EXPECT_EQ(LanternMessageLayer::replace_all(text, "", "x"), 0);
}

}  // namespace
