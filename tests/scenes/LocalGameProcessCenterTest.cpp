// The offline game scene: its players and screen, the delays between the table server's
// events and the table on screen, the end of a hand and the buttons.
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Classes/platform/GlobalUserData.h"
#include "Classes/rules/ActionCodes.h"
#include "Classes/rules/ChiHuRightCodes.h"
#include "Classes/scenes/ComputerPlayerRoster.h"
#include "Classes/scenes/LocalGameProcessCenter.h"
#include "Classes/shell/SettingsLayer.h"
#include "Classes/table/GameEndInfo.h"
#include "Classes/table/GameListenCard.h"
#include "Classes/table/GameOperateNotify.h"
#include "Classes/table/GameOutCard.h"
#include "Classes/table/GameSendCard.h"
#include "Classes/table/GameStartInfo.h"
#include "Classes/view/ChatLayer.h"
#include "Classes/view/GameEndLayer.h"
#include "Classes/view/OperateNofifyControl.h"
#include "Classes/view/SparrowCardControl.h"
#include "Classes/view/SparrowCardLayer.h"
#include "Classes/view/StusteeStatusLayer.h"
#include "Classes/view/TimerBackLayer.h"
#include "Classes/view/UserFaceInfo.h"
#include "Classes/widgets/BoxedNumber.h"
#include "engine/core/Random.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/scenes/Director.h"
#include "tests/scenes/SceneTestSupport.h"
#include "tests/support/ScreenBoxes.h"
#include "tests/view/SheetTiles.h"

namespace {

// Runs the offline game above a menu scene and hands it table records directly, so each test
// decides which event comes when. Advancing the harness clock then shows the delays between an
// event and its effect on screen.
class LocalGameProcessCenterTest : public HeadlessSceneTest {
  protected:
    void SetUp() override {
        HeadlessSceneTest::SetUp();
        std::snprintf(app.getUserData()->szName, 32, "%s", "alice");
        app.getUserData()->dwUserID = 77;
        // The own name, id and chair get known values before the game is created, because it
        // overwrites the record and the leaving tests check that these values come back.
        app.getUserData()->wChairID = INVALID_CHAIR;
        menu = tw::Scene::create();
        harness.runWithScene(menu);
        harness.frame();
        game = LocalGameProcessCenter::gameProcess();
        ASSERT_NE(game, nullptr);
        tw::Scene* scene = tw::Scene::create();
        scene->addChild(game);
        tw::Director::getInstance()->pushScene(scene, false);
        harness.frame();
    }

    // A deal in which the banker is also the first to act. The fourteen tiles are chosen so that
    // discarding 0x37 leaves thirteen waiting for 0x26, which joins 0x27 and 0x28; the
    // declared-hand test uses this.
    tw::RefPtr<GameStartInfo> startRecord(WORD banker) {
        auto record = tw::RefPtr<GameStartInfo>::adopt(new GameStartInfo());
        record->wBankerUser = banker;
        record->wCurrentUser = banker;
        const std::uint8_t hand[] = {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x21,
                                     0x22, 0x23, 0x27, 0x28, 0x35, 0x35, 0x37};
        std::copy(std::begin(hand), std::end(hand), record->cbCardData);
        return record;
    }

    TimerBackLayer* clock() const { return game->clock(); }

    // The harness taps in world coordinates, while tiles and rows are known by their place inside
    // their parent, so the point is converted first.
    void tapAt(const tw::Node* node, tw::Point local) {
        const tw::Point p = node->convertToWorldSpace(local);
        harness.tap(p.x, p.y);
    }
    // Taps the middle of a row of the open chat list.
    void tapChatRow(unsigned row) {
        tw::ListView* list = game->chatLayer()->listView();
        // Rows count from the top but y grows upwards. The middle of row 1 is 1.5 row heights
        // below the top edge: with a height of 200 and rows of 30 that is y = 155.
        const float fromTop = list->getRowHeight() * (static_cast<float>(row) + 0.5f);
        tapAt(list, {40, list->getContentSize().height - fromTop});
    }
    // Chat phrases spoken so far (each has a voice file named by gender and phrase).
    int phrasesSpoken() const {
        // The whole file name must match, so 1005.wav counts while GAME_START.wav and 1_TING_2.wav
        // do not. The result is a running total, and the tests compare it before and after a step.
        const std::vector<std::string> played = harness.effectsPlayed();
        return static_cast<int>(std::count_if(played.begin(), played.end(), [](auto& file) {
            return std::regex_match(file, std::regex{R"([12]\d{3}\.wav)"});
        }));
    }

    tw::Scene* menu = nullptr;
    // Not an owner: the scene holds the layer. After the game has been left this pointer must not
    // be used, so later checks ask sharedProcessCenter() instead.
    LocalGameProcessCenter* game = nullptr;
};

TEST_F(LocalGameProcessCenterTest, OwnRecordBecomesTheOfflinePlayerAtChairZero) {
    EXPECT_EQ(LocalGameProcessCenter::sharedProcessCenter(), game);
    // The game replaces the own record for its duration; the name stored by SetUp is gone until
    // the player leaves.
    EXPECT_STREQ(app.getUserData()->szName, "小卡卡");
    EXPECT_EQ(app.getUserData()->wChairID, 0);
    EXPECT_EQ(app.getUserData()->cbUserStatus, 2);
    ASSERT_EQ(game->playerList().size(), 3u);
    // Players sit in the list by chair number, and each chair has its panel from the start, before
    // any hand is dealt.
    for (WORD chair = 0; chair < 3; ++chair) {
        EXPECT_EQ(game->playerList()[chair]->wChairID, chair);
        EXPECT_NE(game->panelOfChair(chair), nullptr);
    }
    EXPECT_EQ(game->playerList()[1]->cbUserStatus, 3);
    EXPECT_TRUE(harness.isTextShown("本地房间"));
    EXPECT_TRUE(game->startMenu()->isVisible());
    EXPECT_FALSE(game->drawSign()->isVisible());
    EXPECT_FALSE(clock()->isVisible());
    // Commands from the table go to the game itself as long as it exists.
    EXPECT_EQ(TableCommandSink::active(), game);
}

TEST_F(LocalGameProcessCenterTest, OneRandomNumberPicksItsEntryModuloTwelve) {
    // 12 and 24 both pick entry 0.
    EXPECT_STREQ(ComputerPlayerRoster::pick(12).name, ComputerPlayerRoster::pick(24).name);
    EXPECT_EQ(ComputerPlayerRoster::pick(5).faceID, 30);
    EXPECT_EQ(ComputerPlayerRoster::pick(11).gender, 2);
    for (int i = 0; i < ComputerPlayerRoster::kEntryCount; ++i) {
        // The roster is split in halves: entries 0 to 5 have gender 1, entries 6 to 11 gender 2,
        // so pick(11) above gives 2.
        EXPECT_EQ(ComputerPlayerRoster::entry(i).gender, i < 6 ? 1 : 2);
    }
}

TEST_F(LocalGameProcessCenterTest, TheTwoComputerChairsGetTwoDifferentEntries) {
    // Every first pick with every second number: never the same entry, the first as pick()
    // gives it, and each of the other eleven reachable.
    for (std::uint32_t first = 0; first < 24; ++first) {
        std::set<std::string> others;
        // 22 second numbers run twice through the eleven entries left after the first pick, as the
        // 24 first numbers run twice through the twelve.
        for (std::uint32_t second = 0; second < 22; ++second) {
            const auto two = ComputerPlayerRoster::pickTwo(first, second);
            // Pointers are compared, so this means the same roster entry and not merely an equal
            // name.
            EXPECT_EQ(two[0], &ComputerPlayerRoster::pick(first));
            EXPECT_NE(two[0], two[1]) << first << " " << second;
            // A set drops repeats, so its size is the number of different partners reached.
            others.insert(two[1]->name);
        }
        EXPECT_EQ(others.size(), 11u) << first;
    }
    // Near the top of the 32-bit range too.
    const auto top = ComputerPlayerRoster::pickTwo(0xFFFFFFFFu, 0xFFFFFFFFu);
    // Adding these two numbers would wrap in 32 bits, and the picks must still differ.
    EXPECT_NE(top[0], top[1]);
}

TEST_F(LocalGameProcessCenterTest, SeededGamesSeatTwoDifferentComputerPlayersRepeatably) {
    auto seatedNames = [&](std::uint64_t seed) {
        // Seeding comes right before the players are drawn, so that the same seed leads to the
        // same two picks.
        tw::seedRandom(seed);
        game->displayUserInfo();
        const auto& players = game->playerList();
        return std::pair<std::string, std::string>{players[1]->szName, players[2]->szName};
    };
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        const auto names = seatedNames(seed);
        EXPECT_NE(names.first, names.second) << "seed " << seed;
        // Seats the players a second time from the same seed, which also shows that earlier draws
        // have no influence.
        EXPECT_EQ(seatedNames(seed), names) << "seed " << seed;
        EXPECT_NE(game->playerList()[1]->wFaceID, game->playerList()[2]->wFaceID);
    }
    // The seeded generator is global. Without this, later tests would go on drawing from the last
    // seed.
    tw::useStrongRandom();
}

TEST_F(LocalGameProcessCenterTest, BackRestoresTheOwnRecordAndLeaves) {
    // The own record is back as soon as the callback returns, before any frame. The menu runs
    // after one frame, and the game is gone, with its registrations, after the next.
    game->backGameCallback(nullptr);
    EXPECT_STREQ(app.getUserData()->szName, "alice");
    EXPECT_EQ(app.getUserData()->dwUserID, 77u);
    EXPECT_EQ(app.getUserData()->wChairID, INVALID_CHAIR);
    harness.frame();
    EXPECT_EQ(tw::Director::getInstance()->getRunningScene(), menu);
    harness.frame();
    EXPECT_EQ(LocalGameProcessCenter::sharedProcessCenter(), nullptr);
    EXPECT_EQ(TableCommandSink::active(), nullptr);
}

TEST_F(LocalGameProcessCenterTest, BankerClockStartsTenSecondsAfterTheDeal) {
    game->gameStartEvent(startRecord(2).get());
    // Sounds and the banker icon come at once; only the clock and the touches wait for the deal to
    // finish.
    EXPECT_EQ(countEffect("GAME_START.wav"), 1);
    EXPECT_EQ(countEffect("DRAW_SICE.wav"), 1);
    EXPECT_TRUE(game->panelOfChair(2)->bankerIcon() &&
                game->panelOfChair(2)->bankerIcon()->isVisible());
    // 9.9 s and 10.05 s enclose the ten-second delay from both sides.
    harness.advance(9.9);
    EXPECT_FALSE(clock()->isVisible());
    harness.advance(0.15);
    EXPECT_TRUE(clock()->isVisible());
    // Clock seats count screen places, not chairs: chair 1 is seat 0 on the left, the own chair 0
    // is seat 1, chair 2 is seat 2 on the right.
    EXPECT_EQ(clock()->clockSeat(), 2) << "chair 2 sits on the right";
    EXPECT_TRUE(game->tableLayer()->isTouchEnabled());
}

TEST_F(LocalGameProcessCenterTest, AClockDueForATurnThatHasEndedIsNotStarted) {
    game->gameStartEvent(startRecord(0).get());  // the own banker's clock due after 10 s
    harness.advance(1);
    auto discard = tw::RefPtr<GameOutCard>::adopt(new GameOutCard());
    discard->wOutCardUser = 0;
    discard->cbOutCardData = 0x35;
    // The discard ends the banker's turn nine seconds before the banker's clock is due.
    game->outCardEvent(discard.get());
    auto draw = tw::RefPtr<GameSendCard>::adopt(new GameSendCard());
    draw->cbCardData = 0x19;
    draw->wCurrentUser = 1;
    draw->wSendCardUser = 1;
    game->sendCardEvent(draw.get());
    // Passes the 1.5 s after which a draw's clock starts, so chair 1's clock is now running.
    harness.advance(2);
    ASSERT_TRUE(clock()->isVisible());
    EXPECT_EQ(clock()->clockSeat(), 0) << "chair 1 sits on the left";
    // Twelve seconds after the deal, the banker's start time of ten seconds has gone by. Had the
    // old clock still started, the seat would be 1.
    harness.advance(9);
    EXPECT_EQ(clock()->clockSeat(), 0) << "still chair 1's turn, not the banker's";
}

TEST_F(LocalGameProcessCenterTest, DrawShownHalfASecondLaterAndItsClockAtOneAndAHalf) {
    game->gameStartEvent(startRecord(0).get());
    // Lets the deal and the banker's clock delay pass, so that neither disturbs the counts and
    // times below.
    harness.advance(12);
    SparrowCardControl* left = game->tableLayer()->leftDisplay();
    const std::size_t before = left->handSheet()->getChildrenCount();
    auto draw = tw::RefPtr<GameSendCard>::adopt(new GameSendCard());
    draw->cbCardData = 0x19;
    draw->wCurrentUser = 1;
    draw->wSendCardUser = 1;
    // Hides the banker's clock; a visible clock later can then only be the one for this draw.
    clock()->stopTimer();
    game->sendCardEvent(draw.get());
    // From here the times since the draw are 0.45, 0.55, 1.05 and 1.55 s. The table gets the
    // record at 0.5 s, the tile is there by 1.05 s and the clock by 1.55 s.
    harness.advance(0.45);
    EXPECT_EQ(left->handSheet()->getChildrenCount(), before);
    harness.advance(0.1);
    // The table layer starts the tile's flight 0.5 s after it got the record.
    harness.advance(0.5);
    EXPECT_EQ(left->handSheet()->getChildrenCount(), before + 1);
    EXPECT_FALSE(clock()->isVisible());
    harness.advance(0.5);
    EXPECT_TRUE(clock()->isVisible());
    EXPECT_EQ(clock()->clockSeat(), 0) << "chair 1 sits on the left";
}

TEST_F(LocalGameProcessCenterTest, OfferShownAfterOneSecondWithTheOwnClock) {
    // Chair 1 is banker, so the offer reaches the own player during somebody else's turn.
    game->gameStartEvent(startRecord(1).get());
    harness.advance(12);
    clock()->stopTimer();
    auto offer = tw::RefPtr<GameOperateNotify>::adopt(new GameOperateNotify());
    // The own hand holds two 0x35, which makes this a claim the player could really get.
    offer->cbActionMask = WIK_PENG;
    offer->cbActionCard = 0x35;
    game->operateNofifyEvent(offer.get());
    // 0.95 s and 1.05 s enclose the one-second delay of the prompt; the clock follows half a
    // second later, at 1.5 s.
    harness.advance(0.95);
    EXPECT_TRUE(game->tableLayer()->operateControl()->isHidden());
    harness.advance(0.1);
    EXPECT_FALSE(game->tableLayer()->operateControl()->isHidden());
    EXPECT_FALSE(clock()->isVisible());
    harness.advance(0.5);
    EXPECT_TRUE(clock()->isVisible());
    EXPECT_EQ(clock()->clockSeat(), 1);
}

TEST_F(LocalGameProcessCenterTest, WallRunOutShowsTheDrawSignWithoutAResult) {
    game->startgameCallback(nullptr);
    EXPECT_FALSE(game->startMenu()->isVisible());
    auto end = tw::RefPtr<GameEndInfo>::adopt(new GameEndInfo());
    // No providing chair and no winner make this a drawn hand; wLeftUser likewise says that nobody
    // left.
    end->wProvideUser = INVALID_CHAIR;
    end->wLeftUser = INVALID_CHAIR;
    // Chair 1 is marked in the end record, and its ready icon is checked at the end.
    end->bMingPai[1] = 1;
    game->gameEndEvent(end.get());
    EXPECT_TRUE(game->drawSign()->isVisible());
    EXPECT_TRUE(game->startMenu()->isVisible());
    EXPECT_EQ(countEffect("GAME_LOST.wav"), 1);
    // Longer than the three seconds after which a won hand opens its result, so a stack of two
    // shows that none is coming.
    harness.advance(4);
    EXPECT_EQ(tw::Director::getInstance()->getSceneStackSize(), 2u);
    EXPECT_TRUE(game->panelOfChair(1)->readyIcon() &&
                game->panelOfChair(1)->readyIcon()->isVisible());
}

// A drawn hand leaves its tiles on the table: the start button must not cover the own
// discards, however many rows they fill, nor the draw sign. After a won hand the table is
// cleared behind the result, and the button is back at its low place.
TEST_F(LocalGameProcessCenterTest, AfterADrawnHandTheStartButtonLeavesTheOwnDiscardsClear) {
    using namespace screen_boxes;
    const tw::Node* start = game->startMenu()->getChildren().front();
    // Taken before any hand has ended, while the menu is still at its low place; the won hand at
    // the end is compared with it.
    const float lowY = game->startMenu()->getPositionY();
    const tw::Rect window(tw::Point(), tw::Director::getInstance()->getWinSize());
    // The counts fill different numbers of rows. The hands are played one after another in the
    // same game, so each also starts from wherever the previous one left the button.
    for (int count : {5, 12, 22, 30}) {
        SCOPED_TRACE(testing::Message() << count << " own discards");
        game->startgameCallback(nullptr);
        SparrowCardControl* own = game->tableLayer()->ownDisplay();
        // The tile value does not matter here, only the space the discards take up.
        const std::vector<std::uint8_t> tiles(static_cast<std::size_t>(count), 0x23);
        own->displayDiscardCard(tiles.data(), count);
        auto end = tw::RefPtr<GameEndInfo>::adopt(new GameEndInfo());
        end->wProvideUser = INVALID_CHAIR;
        end->wLeftUser = INVALID_CHAIR;
        game->gameEndEvent(end.get());
        harness.frame();
        ASSERT_TRUE(game->startMenu()->isVisible());
        // Without the expected tiles the loop below would pass without having compared anything.
        ASSERT_EQ(own->discardSheet()->getChildrenCount(), static_cast<std::size_t>(count));
        const tw::Rect button = screenBox(start);
        for (const tw::Node* tile : own->discardSheet()->getChildren()) {
            EXPECT_FALSE(button.intersectsRect(screenBox(tile)))
                << "tile at " << tile->getPositionX() << ", " << tile->getPositionY();
        }
        EXPECT_FALSE(button.intersectsRect(screenBox(game->drawSign())));
        // Two opposite corners inside the window are enough to show that the whole button is
        // inside.
        EXPECT_TRUE(window.containsPoint(button.origin) &&
                    window.containsPoint({button.getMaxX(), button.getMaxY()}));
    }
    game->startgameCallback(nullptr);
    auto win = tw::RefPtr<GameEndInfo>::adopt(new GameEndInfo());
    win->wProvideUser = 1;
    win->wLeftUser = INVALID_CHAIR;
    win->cbProvideCard = 0x11;
    // Chair 2 wins on a tile from chair 1, which makes this a won hand and not a drawn one.
    win->dwChiHuKind[2] = WIK_CHI_HU;
    win->dwChiHuRight[2] = CHR_PI_HU;
    game->gameEndEvent(win.get());
    // Just past the three seconds until the result opens; by then the table has been cleared and
    // the button can return.
    harness.advance(3.1);
    EXPECT_TRUE(game->startMenu()->isVisible());
    EXPECT_FLOAT_EQ(game->startMenu()->getPositionY(), lowY);
}

TEST_F(LocalGameProcessCenterTest, WinShowsTheFirstWinnerAndTheResultThreeSecondsLater) {
    game->startgameCallback(nullptr);
    // Starting a hand may already have played sounds; the voice count below must see only those of
    // the ending.
    harness.clearAudioLog();
    auto end = tw::RefPtr<GameEndInfo>::adopt(new GameEndInfo());
    end->wProvideUser = 0;
    end->wLeftUser = INVALID_CHAIR;
    end->cbProvideCard = 0x11;
    // Both computer players win on the tile of chair 0. Chair 1 comes first, so only its voice and
    // animation are expected.
    for (int chair : {1, 2}) {
        end->dwChiHuKind[chair] = WIK_CHI_HU;
        end->dwChiHuRight[chair] = CHR_PI_HU;
    }
    game->gameEndEvent(end.get());
    // The computer players are picked at random, so the file name is built from the seated
    // player's gender: gender 2 gives 0_CHI_HU_2.wav.
    const std::string voice1 =
        "0_CHI_HU_" + std::to_string(game->playerList()[1]->cbGender) + ".wav";
    EXPECT_EQ(countEffect(voice1), 1);
    EXPECT_EQ(game->tableLayer()->actionSprite()->getPosition(), (tw::Point{90, 170}))
        << "the win animation plays at chair 1's seat only";
    // 2.9 s and 3.1 s enclose the delay before the result scene is pushed as the third on the
    // stack.
    harness.advance(2.9);
    EXPECT_EQ(tw::Director::getInstance()->getSceneStackSize(), 2u);
    harness.advance(0.2);
    EXPECT_EQ(tw::Director::getInstance()->getSceneStackSize(), 3u);
    EXPECT_TRUE(game->startMenu()->isVisible());
    // Nobody presses anything here: the result closes by itself and uncovers the game.
    harness.advance(9.5);
    EXPECT_EQ(tw::Director::getInstance()->getSceneStackSize(), 2u) << "the countdown popped it";
}

TEST_F(LocalGameProcessCenterTest, LeavingFromTheResultGoesBackToTheMenu) {
    game->startgameCallback(nullptr);
    auto end = tw::RefPtr<GameEndInfo>::adopt(new GameEndInfo());
    // The winner is also the provider, which goes with the self-drawn flag combined into the
    // rights below.
    end->wProvideUser = 1;
    end->wLeftUser = INVALID_CHAIR;
    end->dwChiHuKind[1] = WIK_CHI_HU;
    end->dwChiHuRight[1] = CHR_PI_HU | CHR_ZI_MO;
    game->gameEndEvent(end.get());
    harness.advance(3.2);
    tw::Director* director = tw::Director::getInstance();
    ASSERT_EQ(director->getSceneStackSize(), 3u);
    auto* result = dynamic_cast<GameEndLayer*>(director->getRunningScene()->getChildren().front());
    ASSERT_NE(result, nullptr);
    // Leaving from the result drops two scenes at once, the result and the game beneath it, so the
    // stack falls from three to one.
    result->backItemCallBack(nullptr);
    harness.frame();
    EXPECT_EQ(director->getSceneStackSize(), 1u);
    EXPECT_EQ(director->getRunningScene(), menu);
    EXPECT_STREQ(app.getUserData()->szName, "alice");
    // Lets the time of the result's own countdown go by after leaving; nothing still pending may
    // bring the game back.
    harness.advance(10);
    EXPECT_EQ(LocalGameProcessCenter::sharedProcessCenter(), nullptr);
}

TEST_F(LocalGameProcessCenterTest, OwnTimeRunningOutSwitchesAutoPlayOn) {
    // Starts the clock for chair 0 directly, without a deal, so that only the timeout is tested.
    game->setupTimer(nullptr, BoxedNumber::numberWithInt(0));
    harness.advance(21);
    EXPECT_TRUE(game->isTrustee());
    EXPECT_TRUE(game->panelOfChair(0)->isTrustee());
    // The overlay lies at the origin while auto-play is on. After the player ends it, the overlay
    // slides down, and 0.3 s later its y is below zero.
    EXPECT_EQ(game->stusteeLayer()->getPosition(), (tw::Point{0, 0}));
    game->setStusteeStatusCallback(nullptr);
    harness.advance(0.3);
    EXPECT_FALSE(game->isTrustee());
    EXPECT_LT(game->stusteeLayer()->getPosition().y, 0);
}

TEST_F(LocalGameProcessCenterTest, ReadyHandDeclarationPlaysTheVoiceOfThatChair) {
    // This setting selects the voice set: the file name starts with 1 here, where the winning
    // voice in the earlier test starts with 0.
    app.isChinese = true;
    auto record = tw::RefPtr<GameListenCard>::adopt(new GameListenCard());
    record->wChairID = 2;
    game->listenCardEvent(record.get());
    const std::string voice = "1_TING_" + std::to_string(game->playerList()[2]->cbGender) + ".wav";
    EXPECT_EQ(countEffect(voice), 1);
    EXPECT_TRUE(game->panelOfChair(2)->mingIcon() &&
                game->panelOfChair(2)->mingIcon()->isVisible());
    // Declaring turns the tiles of that seat face up.
    EXPECT_TRUE(game->tableLayer()->rightDisplay()->isHandOpen());
}

TEST_F(LocalGameProcessCenterTest, ChatAndSettingsOverlaysExcludeEachOther) {
    // The chat panel is created on its first use, so the pointer stays null until then.
    EXPECT_EQ(game->chatLayer(), nullptr);
    game->settingsCallback(nullptr);
    harness.advance(0.3);
    EXPECT_TRUE(game->settingsLayer()->isVisible());
    // Opening the chat closes the settings, and calling this again closes the chat. The waits let
    // the sliding finish, since visibility is settled only afterwards.
    game->chatCallback(nullptr);
    harness.advance(0.6);
    ASSERT_NE(game->chatLayer(), nullptr);
    EXPECT_TRUE(game->chatLayer()->isVisible());
    EXPECT_FALSE(game->settingsLayer()->isVisible());
    game->chatCallback(nullptr);
    harness.advance(0.6);
    EXPECT_FALSE(game->chatLayer()->isVisible());
}

// A used and closed chat panel keeps no hold on touches: every tile of the own hand rises on a
// tap, and neither the hand nor the bare felt says a phrase.
TEST_F(LocalGameProcessCenterTest, ClosedChatPanelLeavesTheHandItsTaps) {
    game->gameStartEvent(startRecord(0).get());
    // The table takes touches only after the ten seconds of the deal.
    harness.advance(10.5);
    ASSERT_TRUE(game->tableLayer()->isTouchEnabled());
    game->chatCallback(nullptr);
    harness.advance(0.3);
    // Choosing a phrase speaks it and also closes the panel, without another call to chatCallback.
    tapChatRow(1);
    ASSERT_EQ(phrasesSpoken(), 1);
    harness.advance(0.6);
    ASSERT_FALSE(game->chatLayer()->isVisible());

    SparrowCardControl* own = game->tableLayer()->ownDisplay();
    for (CardSprite* tile : tilesBySlot(own->handSheet())) {
        const tw::Size size = tile->tileSize();
        // The tile's position is its lower left corner within the sheet, so half its size leads to
        // the middle.
        tapAt(own->handSheet(), tile->getPosition() + tw::Point{size.width / 2, size.height / 2});
        harness.frame();
        EXPECT_TRUE(tile->isActive()) << "slot " << tile->slotIndex();
    }
    // Two points on the bare table, where a panel still listening would turn the tap into another
    // phrase.
    harness.tap(240, 150);
    harness.tap(60, 120);
    EXPECT_EQ(phrasesSpoken(), 1);
}

// After the own declaration and its discard, a winning draw raises the claim prompt with the
// win button; the declared hand answers it by itself two seconds after it shows, not before.
TEST_F(LocalGameProcessCenterTest, DeclaredHandTakesItsWinningDrawThroughThePrompt) {
    game->gameStartEvent(startRecord(0).get());
    harness.advance(10.5);
    RecordingSink sink;
    // From here the table's commands are recorded instead of reaching the game. The sink is a
    // local, so it has to be taken out before the test returns.
    TableCommandSink::install(false, &sink);
    auto listen = tw::RefPtr<GameListenCard>::adopt(new GameListenCard());
    listen->wChairID = 0;
    // After the own declaration the table waits for the discard that goes with it.
    game->listenCardEvent(listen.get());
    SparrowCardLayer* table = game->tableLayer();
    ASSERT_TRUE(table->isListenDiscarding());
    SparrowCardControl* own = table->ownDisplay();
    for (CardSprite* tile : tilesBySlot(own->handSheet())) {
        // The hand holds a single 0x37, and it is the tile whose discard leaves a waiting hand.
        if (tile->cardValue() != 0x37) continue;
        const tw::Size size = tile->tileSize();
        // The first tap raises the tile, the second one plays it.
        for (int tap = 0; tap < 2; ++tap) {
            tapAt(own->handSheet(),
                  tile->getPosition() + tw::Point{size.width / 2, size.height / 2});
        }
        break;
    }
    ASSERT_EQ(sink.sent, std::vector<std::string>{"out 0x37"});
    ASSERT_TRUE(own->isHandOpen());
    harness.advance(3);

    auto draw = tw::RefPtr<GameSendCard>::adopt(new GameSendCard());
    // 0x26 completes 0x26 0x27 0x28; with the three other runs and the pair of 0x35 the hand is
    // won.
    draw->cbCardData = 0x26;
    draw->wCurrentUser = 0;
    draw->wSendCardUser = 0;
    // The win is offered in the draw record itself, so no separate offer event is needed for the
    // prompt.
    draw->cbActionMask = WIK_CHI_HU;
    game->sendCardEvent(draw.get());
    OperateNofifyControl* prompt = table->operateControl();
    harness.advance(0.95);
    EXPECT_TRUE(prompt->isHidden());
    harness.advance(0.1);
    ASSERT_FALSE(prompt->isHidden()) << "the prompt shows a second after the draw";
    EXPECT_TRUE(prompt->buttonOfAction(WIK_CHI_HU)->isEnabled());
    // 2.95 s after the draw the prompt has shown for just under two seconds, and the discard is
    // still the only command.
    harness.advance(1.9);
    EXPECT_EQ(sink.sent.size(), 1u) << "the player has two seconds to win by hand";
    // At 3.15 s the two seconds are over: the hand has answered with the drawn tile and the win
    // action, and the prompt has closed.
    harness.advance(0.2);
    EXPECT_EQ(sink.sent.back(), "operate 0x26 0x40");
    EXPECT_TRUE(prompt->isHidden());
    // Takes the local sink out of use before it is destroyed.
    TableCommandSink::install(false, nullptr);
}

// The right seat's discard pile may grow up to the window's top; the title bar and its buttons
// stay drawn over it.
TEST_F(LocalGameProcessCenterTest, TitleBarLiesOverALongRightDiscardPile) {
    game->gameStartEvent(startRecord(0).get());
    harness.advance(10.5);
    SparrowCardControl* right = game->tableLayer()->rightDisplay();
    // Feeds the tiles 0x11 to 0x19 in turn straight to the display; 28 are enough to bring the
    // pile up to the title bar.
    for (int i = 0; i < 28; ++i) right->displayOutCardWithCard(0x11 + i % 9);
    harness.advance(1);
    // The list is in drawing order, so a higher index lies over a lower one.
    const std::vector<tw::DrawRecord>& drawn = harness.drawList();
    // bar starts past the last index as a mark for not found, which the assertion below rules out.
    std::size_t bar = drawn.size(), lastTile = 0, highestTop = 0;
    float top = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        if (drawn[i].textureName == "selectpart_icon.png") bar = i;
        // True only for names that begin with sparrow, the textures the tiles are drawn from.
        if (drawn[i].textureName.rfind("sparrow", 0) == 0) {
            lastTile = i;
            if (drawn[i].destination.getMaxY() > top) {
                top = drawn[i].destination.getMaxY();
                highestTop = i;
            }
        }
    }
    ASSERT_LT(bar, drawn.size());
    // If the pile stayed below the bar, nothing would overlap and the order would prove nothing.
    ASSERT_GT(top, 283) << "the pile reaches the bar";
    EXPECT_LT(highestTop, bar);
    // With the last tile drawn before the bar, the same holds for the tiles of every seat.
    EXPECT_LT(lastTile, bar);
}

}  // namespace
