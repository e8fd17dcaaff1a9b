/*
 * Checks the player panel: its place, avatar, marks, chat bubble and record popup, and the static
 * helpers that produce its texts. user() makes a record, panel() builds a panel from it and adds
 * it to the scene, and the tests then call the show methods and read back positions, texture
 * rectangles, labels and the audio log. Places are relative to facts.chair, so a test that needs
 * another own chair sets it before building panels. The helper tests need no table and use plain
 * TEST.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Classes/platform/GlobalUserData.h"
#include "Classes/view/UserFaceInfo.h"
#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "tests/support/LogCapture.h"
#include "tests/view/TableTestFixture.h"

namespace {

class PlayerPanelTest : public TableTest {
  protected:
    // The defaults describe a seated user who is not ready; status 3 is the one that brings up the
    // ready mark. Face 11 lies off the first row and column of the sheet, so a mix-up of the two
    // shows in the avatar's rectangle.
    tw::RefPtr<GlobalUserData> user(WORD chair, BYTE gender = 1, BYTE status = 2) {
        auto record = tw::RefPtr<GlobalUserData>::adopt(new GlobalUserData());
        std::strcpy(record->szName, "张飞");
        record->wChairID = chair;
        record->cbGender = gender;
        record->cbUserStatus = status;
        record->wFaceID = 11;
        return record;
    }

    UserFaceInfo* panel(WORD chair, BYTE gender = 1, BYTE status = 2) {
        // The temporary RefPtr lives only to the end of this statement, so the panel must itself
        // hold on to whatever it needs from the record later.
        UserFaceInfo* face = UserFaceInfo::userFaceWithUser(user(chair, gender, status).get());
        face->setAnchorPoint(tw::Point(0, 0));
        scene->addChild(face, 5, 101 + chair);
        return face;
    }

    // Collects label strings depth first, a label before its own children. The popup test compares
    // the whole vector, so the order of the labels in the node tree matters there.
    static std::vector<std::string> texts(tw::Node* node) {
        std::vector<std::string> found;
        for (tw::Node* child : node->getChildren()) {
            if (auto* label = dynamic_cast<tw::Label*>(child)) found.push_back(label->getString());
            for (const std::string& text : texts(child)) found.push_back(text);
        }
        return found;
    }
};

TEST_F(PlayerPanelTest, PanelsPlaceThemselvesAroundTheOwnChair) {
    facts.chair = 2;
    UserFaceInfo* own = panel(2);
    UserFaceInfo* left = panel(0);
    UserFaceInfo* right = panel(1);
    EXPECT_EQ(own->getPosition(), tw::Point(35, 55));
    EXPECT_EQ(left->getPosition(), tw::Point(35, 210)) << "the chair after the own one";
    // The right panel is placed from the right edge: 480 - 44 - 25 = 411.
    EXPECT_EQ(right->getPosition(), tw::Point(480 - 44 - 25, 210));
    EXPECT_EQ(own->panelSeat(), 1);
    EXPECT_EQ(left->panelSeat(), 2);
    EXPECT_EQ(right->panelSeat(), 0);
    // Face 11 with 8 faces to a row is row 1, column 3, and cells are 32 points wide and high,
    // hence the origin (96, 32).
    EXPECT_EQ(own->avatar()->getTextureRect(), tw::Rect(3 * 32.f, 32, 32, 32));
    harness.frame();
    EXPECT_TRUE(harness.isTextShown("张飞"));
}

TEST_F(PlayerPanelTest, FaceNumbersBeyondTheSheetShowTheFirstFace) {
    tw::testing::LogCapture log;
    auto record = user(0);
    // Valid numbers run from 0 to 95, so 96 is the first one outside the sheet.
    record->wFaceID = 96;  // the sheet holds 8 x 12 faces
    // Filling the whole array leaves no terminator, so the panel has to stop at the array's size
    // instead of searching for a NUL.
    std::memset(record->szName, 'a', sizeof record->szName);
    UserFaceInfo* face = UserFaceInfo::userFaceWithUser(record.get());
    scene->addChild(face);
    const std::vector<std::string> lines = log.lines();
    EXPECT_EQ(face->avatar()->getTextureRect(), tw::Rect(0, 0, 32, 32));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("96"), std::string::npos);
    harness.frame();
    EXPECT_TRUE(harness.isTextShown(std::string(32, 'a'))) << "a name without its NUL ends at 32";
}

// Chair 0 is the own chair here, which puts chair 1 on the left and chair 2 on the right. Each of
// the three has its own offsets for the marks.
TEST_F(PlayerPanelTest, MarksAppearAtTheirSeatPlaces) {
    UserFaceInfo* ready = panel(1, 1, 3);
    ASSERT_NE(ready->readyIcon(), nullptr) << "a ready user shows the mark at once";
    EXPECT_TRUE(ready->readyIcon()->isVisible());
    EXPECT_EQ(ready->readyIcon()->getPosition(), tw::Point(16, -10));
    UserFaceInfo* right = panel(2);
    right->showMingIcon(true);
    EXPECT_EQ(right->mingIcon()->getPosition(), tw::Point(-17, 50));
    right->showBankerIcon(true);
    EXPECT_EQ(right->bankerIcon()->getPosition(), tw::Point(15, 80));
    right->showBankerIcon(false);
    EXPECT_FALSE(right->bankerIcon()->isVisible());
    UserFaceInfo* own = panel(0);
    own->showUserReady(true);
    EXPECT_EQ(own->readyIcon()->getPosition(), tw::Point(70, 30));
    own->runRoundAction();
    EXPECT_TRUE(own->roundSprite()->isVisible());
    harness.advance(0.2);
    // After 0.2 s the animation has moved to the second 50-point frame.
    EXPECT_EQ(own->roundSprite()->getTextureRect(), tw::Rect(50, 0, 50, 50));
    own->stopRoundAction();
    EXPECT_FALSE(own->roundSprite()->isVisible());
}

// Thresholds are inclusive: 7199 still has the lowest level and 7200 the next one. Values below
// zero fall back to the lowest level, and anything from 7776000 up stays at the highest.
TEST(PlayerLevel, HighestThresholdNotAboveTheExperienceWins) {
    const struct {
        std::int64_t experience;
        const char* level;
    } cases[] = {
        {-5, "农奴"},        {0, "农奴"},       {7199, "农奴"},    {7200, "流浪汉"},
        {5283999, "洛神"},   {5284000, "将军"}, {7775999, "丞相"}, {7776000, "天子"},
        {INT64_MAX, "天子"}, {360000, "亭长"},  {2159999, "亭长"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UserFaceInfo::GetDefaultLevel(c.experience), c.level) << c.experience;
    }
}

// The phrases are the lines of the phrase list in clip order: the dialect list, then the
// Mandarin one, each line whole and without its line end.
TEST(PlayerChatPhrase, PhrasesAreTheListsLinesInClipOrder) {
    const struct {
        int index;
        const char* text;
    } cases[] = {
        {0, "邪活撒子邪活，好好打你牌⋯"},
        {11, "咋又断线老来，这网络走场的很⋯"},
        {12, "不要吵了,不要吵了,专心玩游戏⋯"},
        {19, "你是GG还是MM ？"},
        {23, "怎么又断线 网络怎么这么差~"},
    };
    for (const auto& c : cases) EXPECT_EQ(UserFaceInfo::presetPhrase(c.index), c.text) << c.index;
}

TEST(PlayerChatPhrase, OnlyTextsLongerThanFifteenBytesMatchAPhrase) {
    EXPECT_EQ(UserFaceInfo::phraseIndexOfText(UserFaceInfo::presetPhrase(0)), 0);
    EXPECT_EQ(UserFaceInfo::phraseIndexOfText(UserFaceInfo::presetPhrase(23)), 23);
    EXPECT_EQ(UserFaceInfo::phraseIndexOfText(UserFaceInfo::presetPhrase(14)), 14);
    // substr() counts bytes, not characters. A Chinese character takes three bytes in UTF-8, so 15
    // bytes of such text are only five characters.
    const std::string fifteen = UserFaceInfo::presetPhrase(2).substr(0, 15);
    ASSERT_EQ(fifteen.size(), 15u);
    EXPECT_EQ(UserFaceInfo::phraseIndexOfText(fifteen), -1);
    // Sixteen bytes pass the length test and the added x is not compared, so phrases that shared
    // their first 15 bytes could not be told apart.
    EXPECT_EQ(UserFaceInfo::phraseIndexOfText(fifteen + "x"), 2) << "first 15 bytes decide";
    EXPECT_EQ(UserFaceInfo::phraseIndexOfText("hello everybody, good luck"), -1);
}

TEST_F(PlayerPanelTest, ChatShowsForFourSecondsAndSpeaksPresetPhrases) {
    UserFaceInfo* female = panel(1, 2);
    female->showUserChat(UserFaceInfo::presetPhrase(17));
    // The clip number is the phrase index plus 2000 for gender 2, here 2000 + 17. The gender 0
    // panel at the end uses 1000, which gives 1005 for phrase 5.
    EXPECT_EQ(harness.effectsPlayed(), std::vector<std::string>{"2017.wav"});
    harness.frame();
    EXPECT_TRUE(harness.isTextShown(UserFaceInfo::presetPhrase(17)));
    EXPECT_EQ(female->chatBubble()->getPosition(), tw::Point(150, 10));
    EXPECT_EQ(female->chatBubble()->getScaleY(), -1.f);
    harness.advance(3.0);
    harness.clearAudioLog();
    female->showUserChat(UserFaceInfo::presetPhrase(2).substr(0, 15));
    EXPECT_TRUE(harness.effectsPlayed().empty()) << "15 bytes are shown, not spoken";
    // This is 6.5 s after the first chat but only 3.5 s after the second; another 0.6 s takes the
    // second past its 4 s.
    harness.advance(3.5);
    EXPECT_TRUE(female->chatBubble()->isVisible()) << "the last chat restarts the 4 s";
    // A new chat replaces the text in the bubble, so one label remains after two chats.
    EXPECT_EQ(texts(female->chatBubble()).size(), 1u);
    harness.advance(0.6);
    EXPECT_FALSE(female->chatBubble()->isVisible());

    UserFaceInfo* male = panel(0, 0);
    male->showUserChat(UserFaceInfo::presetPhrase(5));
    EXPECT_EQ(harness.effectsPlayed().back(), "1005.wav");
}

// The last argument is the number of fled games, and the total includes it: 1 of 2 + 1 + 0 + 1 = 4
// games is 25.0%. With no games at all the result is 0.0%, not a division by zero.
TEST(PlayerFleeRate, ShareOfFledGamesWithOneDecimal) {
    EXPECT_EQ(UserFaceInfo::fleeRateText(0, 0, 0, 0), "逃跑: 0.0%");
    EXPECT_EQ(UserFaceInfo::fleeRateText(2, 1, 0, 1), "逃跑: 25.0%");
    EXPECT_EQ(UserFaceInfo::fleeRateText(1, 1, 1, 0), "逃跑: 0.0%");
    EXPECT_EQ(UserFaceInfo::fleeRateText(0, 0, 2, 1), "逃跑: 33.3%");
}

TEST_F(PlayerPanelTest, AutoPlayMarkFlipsTheAvatarOncePerChange) {
    UserFaceInfo* own = panel(0);
    own->showUserTrustee(true);
    // Repeating the current state must neither play the sound nor flip again, hence the count of
    // 1; switching back is a change and brings it to 2.
    own->showUserTrustee(true);
    EXPECT_EQ(countEffect("android.wav"), 1);
    // The picture is exchanged at once, before the flip has ended; the flip itself is still
    // running at 0.1 s and over by 0.3 s.
    EXPECT_EQ(own->avatar()->getTexture()->name(), "trustee.png");
    EXPECT_EQ(own->avatar()->getTextureRect(), tw::Rect(0, 0, 32, 32));
    harness.advance(0.1);
    EXPECT_GT(own->avatar()->numberOfRunningActions(), 0u);
    harness.advance(0.2);
    EXPECT_EQ(own->avatar()->numberOfRunningActions(), 0u);
    own->showUserTrustee(false);
    EXPECT_EQ(countEffect("android.wav"), 2);
    EXPECT_EQ(own->avatar()->getTexture()->name(), "face_normal.png");
}

TEST_F(PlayerPanelTest, OnlineTouchOpensTheRecordPopupAndATouchElsewhereClosesIt) {
    facts.network = true;
    auto record = user(0);
    record->UserScore.lGold = 1200;
    record->UserScore.lWinCount = 3;
    record->UserScore.lLostCount = 1;
    record->UserScore.lFleeCount = 1;
    record->UserScore.lExperience = 72000;
    record->cbGender = 2;
    UserFaceInfo* own = UserFaceInfo::userFaceWithUser(record.get());
    scene->addChild(own, 5, 101);
    harness.frame();
    // The point lies on the own panel, whose corner is at (35, 55), while (300, 300) further down
    // lies outside both panel and popup.
    harness.tap(50, 80);
    ASSERT_NE(own->infoPopup(), nullptr);
    EXPECT_TRUE(own->infoPopup()->isVisible());
    EXPECT_EQ(own->infoPopup()->getPosition(), tw::Point(140, 100));
    // The flee rate counts all five games, 1 / (3 + 1 + 0 + 1) = 20.0%, and the level comes from
    // the experience of 72000.
    EXPECT_EQ(texts(own->infoPopup()),
              (std::vector<std::string>{"用户名:张飞", "性别: 女        等级: 平民", "金币: 1200",
                                        "战绩: 3胜/1负/0平", "逃跑: 20.0%"}));
    harness.tap(300, 300);
    // Closing hides the popup but keeps the node, so infoPopup() can still be followed here.
    EXPECT_FALSE(own->infoPopup()->isVisible());
}

TEST_F(PlayerPanelTest, OfflineTouchesDoNothing) {
    UserFaceInfo* own = panel(0);
    harness.frame();
    harness.tap(50, 80);
    // The popup is not built in advance: offline, the pointer stays null even after a touch on the
    // panel.
    EXPECT_EQ(own->infoPopup(), nullptr);
}

}  // namespace
