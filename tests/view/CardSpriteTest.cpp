/*
 * Checks a tile sprite through what it shows and plays: the cell cut from its sheet, its touch
 * rectangle, its place in the drawing order and the names of its sounds. The fixture puts two
 * sheets in the scene, one with 30 by 45 cells for standing tiles and one with 22 by 32 cells for
 * laid ones. Tests set the table's state in facts and sink first, then act on a tile and compare.
 * Sounds are read from the harness's audio log, which the sound checks clear just before the
 * action so that earlier effects do not count.
 */
#include <gtest/gtest.h>

#include "Classes/widgets/BoxedNumber.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/nodes/TextureCache.h"
#include "tests/support/LogCapture.h"
#include "tests/view/TableTestFixture.h"

namespace {

class CardSpriteTest : public TableTest {
  protected:
    void SetUp() override {
        TableTest::SetUp();
        front = tw::SpriteBatchNode::create("sparrow_front.png");
        lying = tw::SpriteBatchNode::create("sparrow_back.png");
        scene->addChild(front);
        scene->addChild(lying);
    }

    // The start height of 1 matters: the raise tests expect 15 after a lift of 14 points. Tiles
    // made in a loop all stay on the front sheet at the same spot, so a test must keep the
    // returned pointer.
    CardSprite* handTile(std::uint8_t card, int slot = 0) {
        CardSprite* tile = CardSprite::spriteWithCard(card, front, true);
        tile->setSlotIndex(slot);
        tile->setPosition(100, 1);
        front->addChild(tile);
        return tile;
    }

    tw::SpriteBatchNode* front = nullptr;
    tw::SpriteBatchNode* lying = nullptr;
};

// Row and column count cells from zero, so the same case serves both sheets: the pixel origin is
// the column times the cell width and the row times the cell height.
struct CellCase {
    std::uint8_t card;
    int row;
    int column;
    const char* voice;
};

// The high digit picks the row (2 is row 0, 1 is row 1, 3 is row 2) and the low digit the column.
// It counts from 1 in the first two rows and from 5 in the third: 0x29 lies in row 0, column 8, at
// x 240 on the front sheet and 176 on the lying one, while 0x37 lies in row 2, column 2.
TEST_F(CardSpriteTest, EachTileByteShowsItsCellInBothSheetShapes) {
    const CellCase cases[] = {
        {0x21, 0, 0, "T_1_1.wav"}, {0x29, 0, 8, "T_9_1.wav"}, {0x11, 1, 0, "S_1_1.wav"},
        {0x19, 1, 8, "S_9_1.wav"}, {0x35, 2, 0, "F_1_1.wav"}, {0x37, 2, 2, "F_3_1.wav"},
        {0x38, 2, 3, "F_4_1.wav"},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.card);
        CardSprite* standing = CardSprite::spriteWithCard(c.card, front, true);
        ASSERT_NE(standing, nullptr);
        EXPECT_EQ(standing->getTextureRect(), tw::Rect(c.column * 30.f, c.row * 45.f, 30, 45));
        EXPECT_TRUE(standing->isSelectable());
        EXPECT_EQ(standing->voiceName(), c.voice);
        EXPECT_EQ(standing->getAnchorPoint(), tw::Point(0, 0));

        CardSprite* laid = CardSprite::spriteWithCard(c.card, lying, false);
        EXPECT_EQ(laid->getTextureRect(), tw::Rect(c.column * 22.f, c.row * 32.f, 22, 32));
        EXPECT_FALSE(laid->isSelectable());
        EXPECT_EQ(laid->tileSize(), tw::Size(22, 32));
    }
}

// The bytes sit around the edges of the valid ranges, such as 0x0A, 0x10 and 0x1A. Such a tile
// shows the cell that 0x38 has, yet keeps the byte it was given, so the picture alone does not
// tell the value.
TEST_F(CardSpriteTest, BytesWithoutAPictureShowTheFaceDownCellAndAreLogged) {
    tw::testing::LogCapture log;
    for (std::uint8_t card : {0x00, 0x01, 0x0A, 0x10, 0x1A, 0x30, 0x31, 0x39, 0x3F, 0xFF}) {
        SCOPED_TRACE(card);
        // Cleared for each byte, so that the first line found below was logged for this tile and
        // not for the one before.
        log.clear();
        CardSprite* tile = CardSprite::spriteWithCard(card, front, true);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->getTextureRect(), tw::Rect(3 * 30.f, 2 * 45.f, 30, 45));
        EXPECT_EQ(tile->cardValue(), card);
        const std::vector<std::string> lines = log.lines();
        ASSERT_FALSE(lines.empty());
        char hex[8];
        // Lower-case digits with a leading zero: 0x0A is looked for as 0x0a. The text takes at
        // most four characters and its terminator, which fits the buffer.
        std::snprintf(hex, sizeof hex, "0x%02x", card);
        EXPECT_NE(lines.front().find(hex), std::string::npos) << lines.front();
    }
}

TEST_F(CardSpriteTest, SideBackShowsFrameZeroOfSevenAndNeverSpeaks) {
    CardSprite* back = CardSprite::androidWithTexture(
        tw::TextureCache::getInstance()->addImage("sparrowleft.png"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getTextureRect(), tw::Rect(0, 0, 36, 37));
    EXPECT_TRUE(back->isSideView());
    EXPECT_FALSE(back->isSelectable());
    EXPECT_EQ(back->cardValue(), 0);
    EXPECT_TRUE(back->voiceName().empty());
}

// Two tiles with the same byte differ only in the candidate mark. The marked one loses its value:
// cardValue() gives the face-down code afterwards, so a caller that still needs 0x15 must read it
// before showKouCard().
TEST_F(CardSpriteTest, KouMarkTurnsOnlyCandidatesFaceDown) {
    CardSprite* plain = handTile(0x15);
    plain->showKouCard();
    EXPECT_EQ(plain->cardValue(), 0x15);
    EXPECT_TRUE(plain->isSelectable());
    EXPECT_EQ(plain->getTextureRect(), tw::Rect(4 * 30.f, 45, 30, 45));

    CardSprite* candidate = handTile(0x15);
    candidate->setKouCandidate(true);
    candidate->showKouCard();
    EXPECT_EQ(candidate->cardValue(), CardSprite::kFaceDownCard);
    EXPECT_FALSE(candidate->isSelectable());
    EXPECT_EQ(candidate->getTextureRect(), tw::Rect(3 * 30.f, 2 * 45.f, 30, 45));
}

struct RaiseCase {
    bool piano;
    int slot;
    std::vector<std::string> sounds;
};

// With facts.power on, the sound number is 14 plus the slot: slot 0 plays 14 and slot 12 plays 26.
// Slot 13 is past the last note and stays silent. With it off, the plain click is played whatever
// the note would be. Lowering restores height, order and scale without a sound.
TEST_F(CardSpriteTest, RaisingLiftsScalesAndClicks) {
    const RaiseCase cases[] = {
        {true, 0, {"sound_14.mp3"}},
        {true, 12, {"sound_26.mp3"}},
        {true, 13, {}},
        {false, 5, {"OUT_CARD.wav"}},
    };
    for (const RaiseCase& c : cases) {
        SCOPED_TRACE(c.slot);
        facts.power = c.piano;
        CardSprite* tile = handTile(0x23, c.slot);
        harness.clearAudioLog();
        tile->setActice(true);
        EXPECT_TRUE(tile->isActive());
        EXPECT_EQ(tile->getPosition(), tw::Point(100, 15));
        EXPECT_EQ(tile->getZOrder(), 1);
        EXPECT_FLOAT_EQ(tile->getScale(), 1.3f);
        EXPECT_EQ(harness.effectsPlayed(), c.sounds);

        harness.clearAudioLog();
        tile->setActice(false);
        EXPECT_FALSE(tile->isActive());
        EXPECT_EQ(tile->getPosition(), tw::Point(100, 1));
        EXPECT_EQ(tile->getZOrder(), 0);
        EXPECT_FLOAT_EQ(tile->getScale(), 1.0f);
        EXPECT_TRUE(harness.effectsPlayed().empty());
    }
}

// Raised to the same height and order as a chosen tile, but the scale stays 1.0, which is what
// tells the two states apart here.
TEST_F(CardSpriteTest, KongCandidateRisesWithoutScaling) {
    CardSprite* tile = handTile(0x23);
    harness.clearAudioLog();
    tile->showGangStatus();
    EXPECT_TRUE(tile->isActive());
    EXPECT_EQ(tile->getPosition(), tw::Point(100, 15));
    EXPECT_EQ(tile->getZOrder(), 1);
    EXPECT_FLOAT_EQ(tile->getScale(), 1.0f);
    EXPECT_EQ(harness.effectsPlayed(), std::vector<std::string>{"OUT_CARD.wav"});
}

// The raised tile stands at y 15. Its rectangle starts 15 lower, at 0, and ends 15 above the
// tile's top, so the height is 15 + 45 + 15 = 75. The width is 30 + 10 = 40; the 1.3 scale does
// not enter into it.
TEST_F(CardSpriteTest, RaisedTouchRectangleReachesFifteenBelowAndAboveAndTenWider) {
    CardSprite* tile = handTile(0x23);
    EXPECT_EQ(tile->rect(), tw::Rect(100, 1, 30, 45));
    tile->setActice(true);
    EXPECT_EQ(tile->rect(), tw::Rect(100, 0, 40, 75));
}

struct VoiceCase {
    bool chinese;
    std::vector<TableSeatedUser> users;
    int sheetTag;
    std::uint8_t card;
    const char* file;
};

// The file name is built from the dialect flag, the tile and the gender: chinese with 0x15 and
// gender 2 gives 1_S_5_2.wav. The sheet's tag says which seat is speaking, so it is set before the
// tile is made. With nobody seated the name ends in 1.
TEST_F(CardSpriteTest, AnnouncementUsesDialectAndTheGenderOfTheSheetsSeat) {
    const VoiceCase cases[] = {
        {false, {}, 1, 0x23, "0_T_3_1.wav"},
        {true, {{0, 2}}, 1, 0x15, "1_S_5_2.wav"},
        {false, {{0, 1}, {1, 2}}, 0, 0x36, "0_F_2_2.wav"},
        {false, {{0, 1}, {1, 2}}, 2, 0x36, "0_F_2_1.wav"},
    };
    for (const VoiceCase& c : cases) {
        SCOPED_TRACE(c.file);
        facts.chinese = c.chinese;
        sink.users = c.users;
        lying->setTag(c.sheetTag);
        CardSprite* tile = CardSprite::spriteWithCard(c.card, lying, false);
        harness.clearAudioLog();
        tile->speak();
        EXPECT_EQ(tile->voiceName(), c.file);
        EXPECT_EQ(harness.effectsPlayed(), std::vector<std::string>{c.file});
    }
}

// Child 1 is the own seat, child 0 the next chair and child 2 the one after, wrapping at three:
// from chair 1 these are chairs 2 and 0. Gender 0 is a real answer for a seated user; 255 means
// that no user was found.
TEST_F(CardSpriteTest, GenderLookupFollowsTheViewSeatOfEachChair) {
    facts.chair = 1;
    sink.users = {{0, 2}, {1, 1}, {2, 0}};
    EXPECT_EQ(CardSprite::getGenderWithChildId(1), 1);  // chair 1 is the own seat
    EXPECT_EQ(CardSprite::getGenderWithChildId(0), 0);  // chair 2 sits on the left
    EXPECT_EQ(CardSprite::getGenderWithChildId(2), 2);  // chair 0 sits on the right
    sink.users.clear();
    EXPECT_EQ(CardSprite::getGenderWithChildId(1), 255);
}

// The value changes while the shuffle is running. At 0.62 s the tile is still in row 3, and at
// 0.77 s it shows 0x27 at x 180, so the face is taken at the end of the run and not at its start.
TEST_F(CardSpriteTest, ShuffleRunsRowThreeForwardAndBackThenShowsTheCurrentFace) {
    CardSprite* tile = handTile(0x11);
    tile->performSelector(&CardSprite::showWashAction,
                          tw::TextureCache::getInstance()->addImage("sparrow_front.png"), 0);
    harness.advance(0.12);
    EXPECT_EQ(tile->getTextureRect().origin.y, 3 * 45.f);
    EXPECT_GT(tile->getTextureRect().origin.x, 0.f);
    tile->setCardValue(0x27);
    harness.advance(0.5);
    EXPECT_EQ(tile->getTextureRect().origin.y, 3 * 45.f);
    harness.advance(0.15);
    EXPECT_EQ(tile->getTextureRect(), tw::Rect(6 * 30.f, 0, 30, 45));
    EXPECT_EQ(tile->voiceName(), "T_7_1.wav");
}

}  // namespace
