#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/nodes/Scene.h"
#include "engine/scenes/Director.h"
#include "tests/scenes/DemoTable.h"
#include "tests/scenes/SceneTestSupport.h"
#include "tests/support/OffscreenPictureFixture.h"

namespace {

constexpr std::uint64_t kPictureSeed = 1;

// Renders one hand of the table server offscreen and writes the screen at the deal, after the
// first claim, after the first kong and at the end as PNG files into the folder named by
// TW_VIEW_PICTURES, for a person to look at. Skipped when the variable is not set or SDL cannot
// render offscreen here.
class TablePicturesTest : public HeadlessSceneTest {
  protected:
    void SetUp() override {
        HeadlessSceneTest::SetUp();
        if (const std::string why = pictures.open(harness); !why.empty()) GTEST_SKIP() << why;
    }

    void capture(const std::string& name) {
        ASSERT_TRUE(pictures.capture(name));
        written.push_back(name);
    }

    tw::testing::OffscreenPictureFixture pictures{"TW_VIEW_PICTURES"};
    std::vector<std::string> written;
};

TEST_F(TablePicturesTest, AHandAtTheDealAClaimAKongAndTheEnd) {
    tw::Scene* scene = tw::Scene::create();
    tw::Director::getInstance()->runWithScene(scene);
    tw::seedRandom(kPictureSeed);
    DemoTable demo(scene);
    std::vector<DemoTable::Moment> due;
    demo.setObserver([&](DemoTable::Moment moment) { due.push_back(moment); });
    demo.start();
    double time = 0;
    bool dealShown = false;
    bool ended = false;
    while (!ended && time < 600) {
        pictures.frame();
        time += tw::testing::OffscreenPictureFixture::kStep;
        if (!dealShown && time >= 7.4) {
            dealShown = true;
            capture("table-deal.png");
        }
        for (DemoTable::Moment moment : due) {
            if (moment == DemoTable::Moment::Claim) capture("table-claim.png");
            if (moment == DemoTable::Moment::Kong) capture("table-kong.png");
            if (moment == DemoTable::Moment::End) {
                capture("table-end.png");
                ended = true;
            }
        }
        due.clear();
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(written.size(), 4u);
}

}  // namespace
