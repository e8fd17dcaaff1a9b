// The registration screen: the input checks, gender, the paged face chooser and what a
// registration writes into the own record.
#include "Classes/platform/MD5.h"
#include "Classes/plaza/SPTextFieldTTF.h"
#include "Classes/plaza/ScrollLayer.h"
#include "Classes/plaza/ScrollView.h"
#include "Classes/plaza/UserRegisterScene.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "tests/plaza/PlazaTestSupport.h"

namespace {

// Drives the registration screen through its callbacks and through simulated touches, then reads
// the outcome back from the scene graph, the user's own record and the recorded jobs. SetUp puts a
// new scene on show for each test and keeps a plain pointer to its first child, the layer under
// test. The helpers fill in the form, look up the chooser and ask whether a menu can be pressed.
// Most checks of what is on screen come after a frame has run, so a new test should run one
// between its callback and its checks.
class UserRegisterSceneTest : public PlazaSceneTest {
  protected:
    void SetUp() override {
        PlazaSceneTest::SetUp();
        tw::Scene* scene = UserRegisterScene::scene();
        show(scene);
        // The scene owns this layer, so the pointer must not be used once another scene has taken
        // its place.
        screen = dynamic_cast<UserRegisterScene*>(scene->getChildren().front());
        ASSERT_NE(screen, nullptr);
    }
    void fill(const std::string& name, const std::string& password, const std::string& repeat) {
        screen->accountField()->setString(name);
        screen->passwordField()->setString(password);
        screen->repeatField()->setString(repeat);
    }
    // The tag has to name a child that holds menu items only. One disabled item makes the answer
    // false, while a menu without items counts as enabled.
    bool menuEnabled(int tag) const {
        for (tw::Node* child : screen->getChildByTag(tag)->getChildren()) {
            if (!dynamic_cast<tw::MenuItem*>(child)->isEnabled()) return false;
        }
        return true;
    }
    // Looked up anew on each call, so a closed chooser gives null; the tests use this to tell open
    // from closed.
    ScrollView* chooser() const {
        return dynamic_cast<ScrollView*>(screen->getChildByTag(UserRegisterScene::kTagChooser));
    }
    UserRegisterScene* screen = nullptr;
};

TEST_F(UserRegisterSceneTest, InputChecksShowTheirAlertAndRegisterNothing) {
    struct Case {
        const char *name, *password, *repeat, *text;
    };
    // The second case has two equal, empty passwords, so only the check for empty fields can catch
    // it. In the third the passwords also differ, yet the text for empty fields is expected, which
    // fixes the order of the two checks.
    for (const Case& c :
         {Case{"", "a", "a", "用户名和密码不能为空!"}, Case{"me", "", "", "用户名和密码不能为空!"},
          Case{"me", "a", "", "用户名和密码不能为空!"},
          Case{"me", "a", "b", "两次输入的密码要一致!"}}) {
        fill(c.name, c.password, c.repeat);
        screen->userLoginCallback(nullptr);
        harness.frame();
        AlertView* alert = shownAlert();
        ASSERT_NE(alert, nullptr) << c.text;
        EXPECT_TRUE(harness.isTextShown(c.text));
        EXPECT_TRUE(harness.isTextShown("非法输入"));
        // Takes the alert away so that the next case has to raise its own.
        alert->removeFromParent();
    }
    EXPECT_TRUE(jobs.entries.empty());
}

TEST_F(UserRegisterSceneTest, ARegistrationWritesTheRecordAndReplacesThisScreenAtOnce) {
    // One press turns the initial male into female, which the record below holds as 2.
    screen->checkItemCallback(nullptr);
    EXPECT_FALSE(screen->isMale());
    screen->setFaceImageWithID(37);
    fill("新玩家", "pw1", "pw1");
    const std::size_t depth = tw::Director::getInstance()->getSceneStackSize();
    screen->userLoginCallback(nullptr);
    EXPECT_STREQ(own().szName, "新玩家");
    EXPECT_STREQ(own().szPassword, MD5Encode("pw1").c_str());
    EXPECT_EQ(own().cbGender, 2);
    EXPECT_EQ(own().wFaceID, 37);
    ASSERT_EQ(jobs.entries.size(), 1u);
    EXPECT_TRUE(jobs.entries[0].job.isRegister);
    harness.frame();
    // The depth was taken before the callback, so a scene pushed on top would give depth + 1 here.
    EXPECT_EQ(tw::Director::getInstance()->getSceneStackSize(), depth) << "replaced";
    EXPECT_EQ(tw::Director::getInstance()->getRunningScene(), jobs.entries[0].scene);
}

TEST_F(UserRegisterSceneTest, GenderItemsAlwaysShowExactlyOneTick) {
    EXPECT_TRUE(screen->isMale());
    for (int press = 0; press < 3; ++press) {
        screen->checkItemCallback(nullptr);
        harness.frame();
        const bool male = screen->isMale();
        auto* maleLook = dynamic_cast<tw::Sprite*>(screen->maleItem()->getNormalImage());
        auto* femaleLook = dynamic_cast<tw::Sprite*>(screen->femaleItem()->getNormalImage());
        ASSERT_NE(maleLook, nullptr);
        ASSERT_NE(femaleLook, nullptr);
        EXPECT_NE(maleLook->getTexture(), femaleLook->getTexture());
        // The screen starts as male, so presses 0, 1 and 2 give female, male, female: male after
        // the odd ones.
        EXPECT_EQ(male, press % 2 == 1);
    }
}

TEST_F(UserRegisterSceneTest, TheFaceShownIsTheCellOfItsNumber) {
    screen->setFaceImageWithID(89);
    auto* face = dynamic_cast<tw::Sprite*>(screen->getChildByTag(UserRegisterScene::kTagFace));
    ASSERT_NE(face, nullptr);
    // The sheet has 8 faces of 80 units in a row: 89 % 8 = 1 gives x = 80, and 89 / 8 = 11 gives y
    // = 880.
    EXPECT_EQ(face->getTextureRect(), tw::Rect(80, 880, 80, 80));
    EXPECT_EQ(screen->faceID(), 89);
}

TEST_F(UserRegisterSceneTest, TheChooserHasEightPagesAndTheLastHoldsFaces84To89) {
    screen->changeImageCallback(nullptr);
    harness.frame();
    ASSERT_NE(chooser(), nullptr);
    EXPECT_NE(screen->getChildByTag(UserRegisterScene::kTagChooserBack), nullptr);
    EXPECT_FALSE(menuEnabled(UserRegisterScene::kTagButtonMenu));
    EXPECT_FALSE(menuEnabled(UserRegisterScene::kTagFormMenu));
    ASSERT_EQ(chooser()->pageCount(), 8);
    // Seven pages of 12 hold faces 0 to 83, which leaves six of the 90 for the last page.
    for (int page = 0; page < 7; ++page) {
        EXPECT_EQ(chooser()->pageAt(page)->getChildrenCount(), 12u);
    }
    std::vector<int> last;
    for (tw::Node* face : chooser()->pageAt(7)->getChildren()) last.push_back(face->getTag());
    EXPECT_EQ(last, (std::vector<int>{84, 85, 86, 87, 88, 89}));
}

TEST_F(UserRegisterSceneTest, ATapOnAFaceOfTheShownPageChoosesItAndClosesTheChooser) {
    screen->changeImageCallback(nullptr);
    harness.frame();
    for (int i = 0; i < 7; ++i) chooser()->goToNextPage();
    harness.advance(0.3);
    EXPECT_EQ(screen->currentPage(), 7);
    const float x0 = 40;                             // (480 - 400) / 2
    // Faces are 80 wide and 90 apart, starting 30 inside the page: the second spans x = 160 to
    // 240, and the tap hits its middle at 200. On page 7 that is face 7 * 12 + 1 = 85.
    harness.tap(x0 + 90 + 30 + 40, 320 - 130 + 40);  // the second face of the page
    harness.frame();
    EXPECT_EQ(screen->faceID(), 85);
    EXPECT_EQ(chooser(), nullptr);
    EXPECT_EQ(screen->getChildByTag(UserRegisterScene::kTagChooserBack), nullptr);
    EXPECT_TRUE(menuEnabled(UserRegisterScene::kTagButtonMenu));
    EXPECT_TRUE(menuEnabled(UserRegisterScene::kTagFormMenu));
}

TEST_F(UserRegisterSceneTest, ADragOrATapBetweenFacesChoosesNothing) {
    // Neither of the two faces nearest to the touches below, so choosing one of them by mistake
    // would change the number.
    screen->setFaceImageWithID(3);
    screen->changeImageCallback(nullptr);
    harness.frame();
    // Both ends lie on the first face, x = 70 to 150, so only the movement of 30 points tells this
    // from a tap on it.
    harness.touchDown(100, 220);
    harness.touchMove(130, 220);
    harness.touchUp(130, 220);
    harness.advance(0.3);
    // The first face ends at x = 150 and the second starts at 160; this tap lands at 155.
    harness.tap(40 + 30 + 85, 320 - 130 + 40);  // between the first two faces
    harness.frame();
    EXPECT_EQ(screen->faceID(), 3);
    EXPECT_NE(chooser(), nullptr);
}

}  // namespace
