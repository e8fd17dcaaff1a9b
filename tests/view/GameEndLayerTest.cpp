// The result screen of a hand: rows, win pictures, pattern labels, meld layout, the left
// player's notice and the countdown.
#include "Classes/platform/GlobalUserData.h"
#include "Classes/rules/ChiHuRightCodes.h"
#include "Classes/table/GameEndInfo.h"
#include "Classes/view/GameEndLayer.h"
#include "Classes/view/SparrowCardControl.h"
#include "Classes/view/SparrowCardLayer.h"
#include "engine/nodes/Scene.h"
#include "engine/scenes/Director.h"
#include "tests/view/HeadlessViewTest.h"

namespace {

// Builds a player record owned by the returned pointer. A name too long for szName is cut off,
// still with its terminator.
tw::RefPtr<GlobalUserData> player(int chair, const char* name, DWORD id) {
    auto user = tw::RefPtr<GlobalUserData>::adopt(new GlobalUserData());
    std::snprintf(user->szName, sizeof user->szName, "%s", name);
    user->wChairID = static_cast<WORD>(chair);
    user->dwUserID = id;
    return user;
}

// Gives each test a table in a running scene and a record in which nobody has won, left or
// discarded. Tests fill in the record, then call show() to lay the result screen over the table.
// The own player sits on chair 0 and has user id 500, which matches the first entry of the player
// list.
class GameEndLayerTest : public HeadlessViewTest {
  protected:
    void SetUp() override {
        HeadlessViewTest::SetUp();
        facts.chair = 0;
        facts.userId = 500;
        TableCommandSink::install(false, &sink);
        players = {player(0, "甲", 500), player(1, "乙", 501), player(2, "丙", 502)};
        gameScene = tw::Scene::create();
        harness.runWithScene(gameScene);
        table = SparrowCardLayer::cardLayer();
        gameScene->addChild(table, 4);
        harness.frame();
        record = tw::RefPtr<GameEndInfo>::adopt(new GameEndInfo());
        // Chair 0 is a real chair, so "nobody" has to be written as INVALID_CHAIR.
        record->wLeftUser = INVALID_CHAIR;
        record->wProvideUser = INVALID_CHAIR;
        for (int c = 0; c < 3; ++c) {
            record->cbCardCount[c] = 4;
            // All three chairs get the same four tiles. 0x12 is among them because setWinner()
            // names it as the winning tile, which the layout test then looks for apart from the
            // rest.
            const std::uint8_t hand[] = {0x11, 0x12, 0x13, 0x19};
            std::copy(std::begin(hand), std::end(hand), record->cbCardData[c]);
        }
    }

    // A provider equal to the winner stands for a self-drawn win; callers add CHR_ZI_MO to the
    // main bits themselves. The scores and hands are left alone.
    void setWinner(int chair, int provider, DWORD main, DWORD sub = 0) {
        record->dwChiHuRight[chair] = main;
        record->dwChiHuSubRight[chair] = sub;
        record->wProvideUser = static_cast<WORD>(provider);
        record->cbProvideCard = 0x12;
    }

    // The result goes into a scene of its own, pushed over the table's, so the stack holds two
    // scenes until it is popped. One frame is run because the checks read what was drawn. The
    // record and the players must be complete before this call.
    GameEndLayer* show() {
        GameEndLayer* layer = GameEndLayer::layerWithData(record.get(), table, players);
        tw::Scene* scene = tw::Scene::create();
        scene->addChild(layer);
        tw::Director::getInstance()->pushScene(scene, false);
        harness.frame();
        return layer;
    }

    // Gives the height of each drawing of the picture, which tells both how often it appears and
    // in which row. The rows are 100 points apart: 235 for the top one, 135 for the own one in the
    // middle and 35 for the bottom one.
    std::vector<float> winPictureRows(const char* picture) const {
        std::vector<float> ys;
        for (const tw::DrawRecord& drawn : harness.drawnWithTexture(picture)) {
            ys.push_back(drawn.destination.origin.y);
        }
        return ys;
    }

    RecordingSink sink;
    GameEndLayer::PlayerList players;
    tw::Scene* gameScene = nullptr;
    SparrowCardLayer* table = nullptr;
    tw::RefPtr<GameEndInfo> record;
};

// Comparing the whole list of heights also rules out a second picture in another row. The cheer is
// missing because chair 1 won and not the own chair 0.
TEST_F(GameEndLayerTest, SelfDrawnWinShowsZimoForTheWinnerOnly) {
    setWinner(1, 1, CHR_PI_HU | CHR_ZI_MO);
    show();
    EXPECT_EQ(winPictureRows("zimo.png"), std::vector<float>{235}) << "chair 1 is the top row";
    EXPECT_TRUE(winPictureRows("hu_icon.png").empty());
    EXPECT_TRUE(winPictureRows("fangpao.png").empty());
    EXPECT_EQ(harness.drawnWithTexture("win_back.png").size(), 1u);
    EXPECT_EQ(countEffect("GAME_WIN.wav"), 0) << "only the own win is cheered";
}

// What is drawn later covers what was drawn earlier, so positions in the draw list are compared:
// background, then band, then face and name.
TEST_F(GameEndLayerTest, WinnerBandLiesBehindTheRowOverTheBackground) {
    setWinner(1, 1, CHR_PI_HU | CHR_ZI_MO);
    show();
    const std::vector<tw::DrawRecord>& drawn = harness.drawList();
    // Finds the first drawing with both this texture and this text. Pictures have an empty text
    // and texts an empty texture name. When nothing matches, the list's size comes back, which is
    // why the band is first checked to be below it.
    auto firstOf = [&drawn](const std::string& texture, const std::string& text) {
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            if (drawn[i].textureName == texture && drawn[i].text == text) return i;
        }
        return drawn.size();
    };
    const std::size_t band = firstOf("win_back.png", "");
    ASSERT_LT(band, drawn.size());
    EXPECT_LT(firstOf("gamepartial-background.png", ""), band);
    EXPECT_LT(band, firstOf("face_normal.png", ""));
    EXPECT_LT(band, firstOf("", "乙")) << "the winner's name is drawn over the band";
}

// The provider differs from the winner, so two rows carry a picture: chair 0 won and chair 2 dealt
// in. This time the own chair wins and the cheer is played once.
TEST_F(GameEndLayerTest, WinOnADiscardShowsWonAndDealtIn) {
    setWinner(0, 2, CHR_PENG_PENG);
    show();
    EXPECT_EQ(winPictureRows("hu_icon.png"), std::vector<float>{135}) << "own row in the middle";
    EXPECT_EQ(winPictureRows("fangpao.png"), std::vector<float>{35}) << "chair 2 at the bottom";
    EXPECT_TRUE(winPictureRows("zimo.png").empty());
    EXPECT_EQ(countEffect("GAME_WIN.wav"), 1);
}

// Chair 1's score is never set and stays 0, which still has to be written out. A loss keeps its
// minus sign here, unlike in the notice for a player who left.
TEST_F(GameEndLayerTest, ScoresOfEveryRow) {
    setWinner(0, 2, CHR_PI_HU);
    record->lGameScore[0] = 400;
    record->lGameScore[2] = -400;
    record->lPiaoScore[0] = 2;
    show();
    EXPECT_TRUE(harness.isTextShown("胡牌:400分"));
    EXPECT_TRUE(harness.isTextShown("胡牌:-400分"));
    EXPECT_TRUE(harness.isTextShown("胡牌:0分"));
    EXPECT_TRUE(harness.isTextShown("漂:2分"));
}

// One label comes from the main bits, the lowest one that has a label; the sub bits follow in
// increasing order. Declared hands of other players come last, with their names: all of them on a
// self-drawn win, otherwise just the provider's.
TEST_F(GameEndLayerTest, PatternLabelsInOrder) {
    struct Case {
        const char* what;
        DWORD main;
        DWORD sub;
        int provider;
        std::vector<int> declared;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {"self-drawn bit has no label", CHR_PI_HU | CHR_ZI_MO, 0, 0, {}, {"屁胡Ｘ1"}},
        {"lowest main bit only", CHR_PENG_PENG | CHR_QI_DUI, 0, 1, {}, {"碰碰胡Ｘ2"}},
        {"sub bits in increasing order, unlabelled ones skipped",
         CHR_QI_DUI,
         CHR_BAO_HU | CHR_KA_WU_XING | 0x40 | 0x1000 | CHR_MING_SI_GUI,
         1,
         {},
         {"7对Ｘ4", "明四归Ｘ2", "卡五星Ｘ2", "包胡Ｘ2"}},
        {"self-drawn: every other declared hand",
         CHR_PI_HU | CHR_ZI_MO,
         CHR_GANG_KAI,
         0,
         {1, 2},
         {"屁胡Ｘ1", "杠开Ｘ2", "乙明牌Ｘ2", "丙明牌Ｘ2"}},
        {"on a discard: only the provider's declaration",
         CHR_PI_HU,
         0,
         2,
         {1, 2},
         {"屁胡Ｘ1", "丙明牌Ｘ2"}},
        {"the winner's own declaration is a sub bit",
         CHR_CHAO_CHAO_HAO_HUA_QI_DUI,
         CHR_MING_PAI,
         1,
         {0},
         {"超超豪华7对Ｘ128", "明牌Ｘ2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh record for each case, so that no declaration carries over to the next one. Chair
        // 0 is the winner throughout.
        GameEndInfo info;
        info.dwChiHuRight[0] = c.main;
        info.dwChiHuSubRight[0] = c.sub;
        info.wProvideUser = static_cast<WORD>(c.provider);
        for (int chair : c.declared) info.bMingPai[chair] = 1;
        EXPECT_EQ(GameEndLayer::patternLabels(info, 0, players), c.labels);
    }
    // Four spaces follow each label, the last one included. The texts expected in the rows
    // therefore end in spaces too.
    EXPECT_EQ(GameEndLayer::joinedPatternText({"屁胡Ｘ1", "杠开Ｘ2"}), "屁胡Ｘ1    杠开Ｘ2    ");
}

TEST_F(GameEndLayerTest, PatternTextIsShownInTheWinnersRow) {
    setWinner(0, 0, CHR_PI_HU | CHR_ZI_MO, CHR_QING_YI_SE);
    show();
    EXPECT_TRUE(harness.isTextShown("屁胡Ｘ1    清一色Ｘ4    "));
}

// 12 is the normal size and 7 the smallest allowed. Fourteen long labels are far too wide for a
// row, so the size must drop, but not below that limit.
TEST_F(GameEndLayerTest, LongPatternTextShrinksToFitItsRow) {
    const std::string shortText = "屁胡Ｘ1    ";
    std::string longText;
    for (int i = 0; i < 14; ++i) longText += "超超豪华7对Ｘ128    ";
    EXPECT_EQ(GameEndLayer::patternFontSize(shortText), 12);
    const float size = GameEndLayer::patternFontSize(longText);
    EXPECT_LT(size, 12);
    EXPECT_GE(size, 7);
}

// Seven meld tiles and four hand tiles make the eleven expected. The melds are three columns wide
// each, since the kong's fourth tile lies 5 points up on its middle one, and 3 points separate one
// group from the next.
TEST_F(GameEndLayerTest, MeldsLaidOutWithTheKongTileRaisedOnTheMiddleOne) {
    setWinner(0, 0, CHR_PI_HU | CHR_ZI_MO);
    tw::SpriteBatchNode* melds = table->ownDisplay()->meldSheet();
    // The two melds are mixed on purpose: the screen has to gather equal tiles itself. The pung of
    // 0x15 then comes before the kong of 0x23, although a 0x23 was added first.
    for (std::uint8_t card : {0x23, 0x15, 0x23, 0x15, 0x23, 0x15, 0x23}) {
        melds->addChild(CardSprite::spriteWithCard(card, melds, false));
    }
    GameEndLayer* layer = show();
    const std::vector<CardSprite*> tiles = tilesBySlot(layer->tileRow(0));
    // Stops the test here if the count is wrong, because the tiles are read by index below.
    ASSERT_EQ(tiles.size(), 11u);
    // The layout counts in whole points, so any fraction of the tile width is dropped before the
    // expected places are worked out.
    const float w = static_cast<float>(static_cast<int>(tiles[0]->tileSize().width));
    const float x = 60;
    const float y = 170;
    const std::vector<tw::Point> expected = {
        {x, y},
        {x + w, y},
        {x + 2 * w, y},  // pung of 0x15
        {x + 3 * w + 3, y},
        {x + 4 * w + 3, y},
        {x + 5 * w + 3, y},
        {x + 4 * w + 3, y + 5},  // the fourth 0x23 on the middle one
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tiles[i]->getPosition(), expected[i]);
    }
    EXPECT_EQ(tiles[6]->getZOrder(), 4);
    // The hand after a gap of 3: 0x11 0x13 0x19, then the winning 0x12 3 points apart.
    const float handX = x + 5 * w + 3 + w + 3;
    // With a width of 22 the hand starts at 60 + 6 * 22 + 6 = 198. The winning 0x12 is taken out
    // of its sorted place and put last, at 198 + 3 * 22 + 3 = 267.
    EXPECT_EQ(tiles[7]->getPosition(), (tw::Point{handX, y}));
    EXPECT_EQ(tiles[7]->cardValue(), 0x11);
    EXPECT_EQ(tiles[8]->cardValue(), 0x13);
    EXPECT_EQ(tiles[10]->cardValue(), 0x12);
    EXPECT_EQ(tiles[10]->getPosition(), (tw::Point{handX + 3 * w + 3, y}));
}

// The score of -600 appears as 600 points deducted, without the sign. Chair 2 is also named as
// provider, yet no dealt-in picture may appear, since nobody won.
TEST_F(GameEndLayerTest, LeftPlayerNoticeWithDeductedPointsAndNoPicture) {
    record->wLeftUser = 2;
    record->wProvideUser = 2;
    record->lGameScore[2] = -600;
    show();
    EXPECT_TRUE(harness.isTextShown("玩家[丙]逃跑,扣除600分"));
    EXPECT_TRUE(winPictureRows("fangpao.png").empty());
}

// With no own chair to go by, the own seat is found through the user id: the player with id 500 is
// now on chair 2. That chair takes the middle row, hence the picture at 135, and chair 0, the next
// one round, gets seat 2.
TEST_F(GameEndLayerTest, RowsFollowThePlayerListWhenTheOwnChairIsGone) {
    facts.chair = INVALID_CHAIR;
    players[0]->wChairID = 2;
    players[2]->wChairID = 0;
    setWinner(2, 2, CHR_PI_HU | CHR_ZI_MO);
    GameEndLayer* layer = show();
    EXPECT_EQ(layer->convertUserChirdId(2), 1);
    EXPECT_EQ(layer->convertUserChirdId(0), 2);
    EXPECT_EQ(winPictureRows("zimo.png"), std::vector<float>{135});
}

TEST_F(GameEndLayerTest, CountdownPopsTheResultAfterNineSeconds) {
    setWinner(0, 0, CHR_PI_HU | CHR_ZI_MO);
    GameEndLayer* layer = show();
    ASSERT_EQ(tw::Director::getInstance()->getSceneStackSize(), 2u);
    // Four of nine seconds have passed, leaving 5. At 8.9 s both scenes are still on the stack,
    // and at 9.1 s the result is gone. Running out of time returns to the table without sending
    // the leave command.
    harness.advance(4.0);
    EXPECT_EQ(layer->countdown(), 5);
    harness.advance(4.9);
    EXPECT_EQ(tw::Director::getInstance()->getSceneStackSize(), 2u);
    harness.advance(0.2);
    EXPECT_EQ(tw::Director::getInstance()->getSceneStackSize(), 1u);
    EXPECT_EQ(tw::Director::getInstance()->getRunningScene(), gameScene);
    EXPECT_TRUE(sink.sent.empty());
}

// Twelve seconds are more than the countdown needs, so one left running would have had time to
// act. The single entry in the sink shows that leaving was sent once.
TEST_F(GameEndLayerTest, LeaveButtonPopsAndLeavesTheGame) {
    setWinner(0, 0, CHR_PI_HU | CHR_ZI_MO);
    GameEndLayer* layer = show();
    layer->backItemCallBack(nullptr);
    EXPECT_EQ(sink.sent, std::vector<std::string>{"back"});
    harness.advance(12);
    EXPECT_EQ(sink.sent.size(), 1u) << "the countdown stopped";
}

// Both keys close the result, but only Escape sends the leave command. The second show() builds a
// new screen from the same record, and the sink is still empty at that point, so the entry found
// at the end comes from Escape.
TEST_F(GameEndLayerTest, ReturnPlaysAgainAndEscapeLeaves) {
    setWinner(0, 0, CHR_PI_HU | CHR_ZI_MO);
    show();
    harness.pressKey(tw::KeyCode::Return);
    harness.frame();
    EXPECT_EQ(tw::Director::getInstance()->getSceneStackSize(), 1u) << "back at the table";
    EXPECT_TRUE(sink.sent.empty()) << "playing again does not leave";
    show();
    harness.pressKey(tw::KeyCode::Escape);
    EXPECT_EQ(sink.sent, std::vector<std::string>{"back"});
}

}  // namespace
