// The wait hint strip on the table: a ready hand's waits with what is still unseen, the
// waits a raised tile's discard would leave, the setting that turns the strip off, and that
// it never depends on tiles the own chair cannot see.
#include <algorithm>
#include <random>
#include <string>

#include "Classes/platform/GameStatusPlay.h"
#include "Classes/rules/ActionCodes.h"
#include "Classes/rules/CChiHuRight.h"
#include "Classes/rules/LocalGameLogic.h"
#include "Classes/view/SparrowCardControl.h"
#include "Classes/view/SparrowCardLayer.h"
#include "Classes/view/WaitHintStrip.h"
#include "Classes/widgets/SettingKeys.h"
#include "engine/core/NotificationCenter.h"
#include "engine/nodes/Scene.h"
#include "engine/storage/UserDefault.h"
#include "tests/view/OwnTableTest.h"
#include "tests/view/TableLayout.h"
#include "tests/view/WaitText.h"

namespace {

using namespace table_layout;

// Ready, waiting on 0x23, 0x26 and 0x29 (24-28 splits three ways).
const Tiles kReadyHand = {0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x24,
                          0x25, 0x26, 0x27, 0x28, 0x35, 0x35};

class WaitHintStripTest : public OwnTableTest {
  protected:
    void layOut(const Seat (&seats)[3], WORD current) {
        layOutTable(layer, seats, current);
        harness.frame();
    }

    WaitHintStrip* strip() const { return layer->waitHintStrip(); }
    std::string shown() const {
        return strip()->isVisible() ? describeWaits(strip()->shownWaits()) : "";
    }
    void tapTile(CardSprite* tile) {
        ASSERT_NE(tile, nullptr);
        const tw::Size size = tile->tileSize();
        const tw::Point p = tile->getPosition() + tw::Point{size.width / 2, size.height / 2};
        harness.tap(p.x, p.y);
        harness.frame();
    }
};

TEST_F(WaitHintStripTest, ReadyHandShowsEachWaitWithTheCopiesStillUnseen) {
    Seat seats[3];
    seats[0].hand = kReadyHand;
    seats[0].discards = {0x19};
    // The left chair discarded a 0x29 and a 0x23 and holds a pung of 0x26; its standing tiles
    // (full of waits) are hidden.
    seats[1].hand = {0x23, 0x23, 0x29, 0x29, 0x26, 0x25, 0x14, 0x14, 0x15, 0x15, 0x16};
    seats[1].pungs = {0x26};
    seats[1].discards = {0x29, 0x23};
    // The right chair declared with a triplet of 0x17 kept back and shows one 0x29.
    seats[2].hand = {0x17, 0x17, 0x17, 0x29, 0x14, 0x15, 0x16, 0x18, 0x18, 0x12, 0x12, 0x12, 0x37};
    seats[2].declared = true;
    seats[2].keptBack = 1;
    layOut(seats, 1);
    EXPECT_TRUE(strip()->isVisible());
    EXPECT_FALSE(strip()->isPreview());
    // 0x23: one in the own hand, one discarded; 0x26: one own, the left pung; 0x29: one
    // discarded, one in the right chair's opened hand.
    EXPECT_EQ(shown(), "23:2 26:0 29:2 ");
}

TEST_F(WaitHintStripTest, RaisedTileShowsWhatItsDiscardWouldLeaveWaiting) {
    Seat seats[3];
    seats[0].hand = kReadyHand;
    seats[0].hand.push_back(0x37);  // the drawn tile
    layOut(seats, 0);
    EXPECT_EQ(shown(), "") << "fourteen tiles and none raised: nothing to show";
    tapTile(ownTile(0x37));
    EXPECT_TRUE(strip()->isPreview());
    EXPECT_EQ(shown(), "23:3 26:3 29:4 ");
    tapTile(ownTile(0x11));
    EXPECT_EQ(shown(), "") << "discarding 0x11 breaks the hand";
    tapTile(ownTile(0x37));
    tapTile(ownTile(0x37));  // the second tap discards it
    ASSERT_EQ(sink.sent, std::vector<std::string>{"out 0x37"});
    EXPECT_FALSE(strip()->isPreview());
    EXPECT_EQ(shown(), "23:3 26:3 29:4 ");
}

TEST_F(WaitHintStripTest, TheSettingTurnsTheStripOffAndOnAgain) {
    Seat seats[3];
    seats[0].hand = kReadyHand;
    layOut(seats, 1);
    ASSERT_EQ(shown(), "23:3 26:3 29:4 ");
    tw::UserDefault::shared().setBoolForKey(SettingKeys::kIsHideWaitHints, true);
    tw::NotificationCenter::shared().postNotification(SettingKeys::kSettingsSavedNotification);
    harness.frame();
    EXPECT_FALSE(strip()->isVisible());
    layOut(seats, 1);
    EXPECT_FALSE(strip()->isVisible()) << "stays off for the next table";
    tw::UserDefault::shared().setBoolForKey(SettingKeys::kIsHideWaitHints, false);
    tw::NotificationCenter::shared().postNotification(SettingKeys::kSettingsSavedNotification);
    harness.frame();
    EXPECT_EQ(shown(), "23:3 26:3 29:4 ");
    layer->clearCardLayer();
    harness.frame();
    EXPECT_FALSE(strip()->isVisible()) << "no strip between hands";
}

// ---- no hidden information: seeded tables ----------------------------------------------

// Deals seeded tables: chair 0 holds a ready hand (four sets and a pair less one tile, some
// sets as exposed pungs), the other chairs pungs, discards and hidden hands, one of them
// perhaps declared with a triplet kept back.
class SeededTable {
  public:
    explicit SeededTable(unsigned seed) : m_random(seed) {
        for (std::uint8_t suit : {0x10, 0x20}) {
            for (int v = 1; v <= 9; ++v) m_wall.insert(m_wall.end(), 4, suit | v);
        }
        for (std::uint8_t dragon : {0x35, 0x36, 0x37}) m_wall.insert(m_wall.end(), 4, dragon);
        std::shuffle(m_wall.begin(), m_wall.end(), m_random);
    }

    bool deal(Seat (&seats)[3]) {
        if (!dealReadyHand(seats[0])) return false;
        for (int chair = 1; chair < 3; ++chair) {
            Seat& seat = seats[chair];
            const int pungs = static_cast<int>(m_random() % 3);
            for (int i = 0; i < pungs; ++i) {
                if (std::uint8_t card = takeTriplet()) seat.pungs.push_back(card);
            }
            const int size = (chair == 1 ? 14 : 13) - 3 * static_cast<int>(seat.pungs.size());
            seat.declared = m_random() % 3 == 0;
            if (seat.declared) {
                if (std::uint8_t card = takeTriplet()) {
                    seat.hand.insert(seat.hand.end(), 3, card);
                    seat.keptBack = 1;
                }
            }
            while (static_cast<int>(seat.hand.size()) < size) seat.hand.push_back(take());
        }
        for (Seat& seat : seats) {
            const int discards = static_cast<int>(m_random() % 12);
            for (int i = 0; i < discards && m_wall.size() > 10; ++i)
                seat.discards.push_back(take());
        }
        return true;
    }

    // The other chairs' hidden tiles (not opened, not kept back) swapped at random with the
    // wall: what chair 0 sees stays the same.
    void scramble(Seat (&seats)[3]) {
        for (int chair = 1; chair < 3; ++chair) {
            Seat& seat = seats[chair];
            if (seat.declared) continue;
            for (std::uint8_t& card : seat.hand) {
                std::swap(card, m_wall[m_random() % m_wall.size()]);
            }
        }
    }

  private:
    std::uint8_t take() {
        const std::uint8_t card = m_wall.back();
        m_wall.pop_back();
        return card;
    }
    bool takeCards(const Tiles& cards) {
        Tiles left = m_wall;
        for (std::uint8_t card : cards) {
            auto found = std::find(left.begin(), left.end(), card);
            if (found == left.end()) return false;
            left.erase(found);
        }
        m_wall = left;
        return true;
    }
    std::uint8_t takeTriplet() {
        for (int tries = 0; tries < 20; ++tries) {
            const std::uint8_t card = m_wall[m_random() % m_wall.size()];
            if (takeCards({card, card, card})) return card;
        }
        return 0;
    }
    bool dealReadyHand(Seat& own) {
        Tiles concealed;
        const int exposed = static_cast<int>(m_random() % 2);
        for (int set = 0; set < 4; ++set) {
            bool done = false;
            for (int tries = 0; tries < 20 && !done; ++tries) {
                const std::uint8_t card = m_wall[m_random() % m_wall.size()];
                const bool run = card < 0x30 && (card & 0x0F) <= 7 && m_random() % 2 == 0;
                const Tiles meld = run ? Tiles{card, std::uint8_t(card + 1), std::uint8_t(card + 2)}
                                       : Tiles{card, card, card};
                if (!takeCards(meld)) continue;
                if (set < exposed && !run) {
                    own.pungs.push_back(card);
                } else {
                    concealed.insert(concealed.end(), meld.begin(), meld.end());
                }
                done = true;
            }
            if (!done) return false;
        }
        const std::uint8_t pair = m_wall.back();
        if (!takeCards({pair, pair})) return false;
        concealed.insert(concealed.end(), {pair, pair});
        const std::size_t drop = m_random() % concealed.size();
        m_wall.push_back(concealed[drop]);
        concealed.erase(concealed.begin() + static_cast<long>(drop));
        own.hand = concealed;
        return true;
    }

    std::mt19937 m_random;
    Tiles m_wall;
};

// The waits worked out from the whole table with the full win test, tile by tile: what the
// strip should show.
std::string expectedWaits(const Seat (&seats)[3]) {
    TileKinds::Counts concealed{};
    TileKinds::Counts seen{};
    for (std::uint8_t card : seats[0].hand) TileKinds::add(concealed, card);
    seen = concealed;
    tagWeaveItem weaves[4] = {};
    int weaveCount = 0;
    TileKinds::Counts ownMelds{};
    for (std::uint8_t card : seats[0].pungs) {
        weaves[weaveCount] = tagWeaveItem{};
        weaves[weaveCount].cbWeaveKind = WIK_PENG;
        weaves[weaveCount].cbCenterCard = card;
        ++weaveCount;
        for (int j = 0; j < 3; ++j) TileKinds::add(ownMelds, card);
    }
    for (int chair = 0; chair < 3; ++chair) {
        const Seat& seat = seats[chair];
        for (std::uint8_t card : seat.discards) TileKinds::add(seen, card);
        for (std::uint8_t card : seat.pungs) {
            for (int j = 0; j < 3; ++j) TileKinds::add(seen, card);
        }
        if (chair == 0 || !seat.declared) continue;
        Tiles shown = seat.hand;
        std::sort(shown.begin(), shown.end());
        for (int k = 0; k < seat.keptBack; ++k) {
            for (std::size_t i = 0; i + 2 < shown.size(); ++i) {
                if (shown[i] == shown[i + 2]) {
                    shown.erase(shown.begin() + static_cast<long>(i),
                                shown.begin() + static_cast<long>(i) + 3);
                    break;
                }
            }
        }
        // The chair with the turn (chair 1 here) shows its drawn tile, the last one, face down.
        if (chair == 1 && !shown.empty()) shown.pop_back();
        for (std::uint8_t card : shown) TileKinds::add(seen, card);
    }
    tw::RefPtr<LocalGameLogic> logic = tw::RefPtr<LocalGameLogic>::adopt(new LocalGameLogic());
    std::vector<WaitingTile> waits;
    CChiHuRight right;
    for (int i = 0; i < TileKinds::kMaxIndex; ++i) {
        const std::uint8_t card = TileKinds::cardOfIndex(i);
        if (!logic->isValidCard(card) || concealed[i] + ownMelds[i] >= 4) continue;
        if (logic->analyseChiHuCard(concealed.data(), weaves, static_cast<BYTE>(weaveCount), card,
                                    right) == WIK_NULL) {
            continue;
        }
        waits.push_back({card, 4 - seen[i]});
    }
    return describeWaits(waits);
}

TEST_F(WaitHintStripTest, SeededTablesShowOnlyWhatTheOwnChairCanSee) {
    int tables = 0;
    int withWaits = 0;
    for (unsigned seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        SeededTable table(seed);
        Seat seats[3];
        if (!table.deal(seats)) continue;
        ++tables;
        layOut(seats, 1);
        const std::string first = shown();
        EXPECT_EQ(first, expectedWaits(seats));
        withWaits += first.empty() ? 0 : 1;
        table.scramble(seats);
        layOut(seats, 1);
        EXPECT_EQ(shown(), first) << "the other chairs' hidden tiles changed the strip";
    }
    EXPECT_GT(tables, 120);
    EXPECT_GT(withWaits, tables * 9 / 10);
}

}  // namespace
