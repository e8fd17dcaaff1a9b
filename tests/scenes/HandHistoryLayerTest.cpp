// The hand history list's rows: columns that line up from row to row, long texts kept inside
// their columns, and the page arrows clear of the rows' focus mark.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/history/SharedHandHistory.h"
#include "Classes/rules/HandSeed.h"
#include "Classes/scenes/HandHistoryLayer.h"
#include "engine/input/KeyEvent.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "tests/scenes/SceneTestSupport.h"
#include "tests/scenes/SimulatedHand.h"
#include "tests/support/ScreenBoxes.h"

namespace {

// Fourteen characters, meant to be too wide for the place column: the first test expects this text
// never to appear in full.
constexpr const char* kLongPlace = "一个名字特别特别长的高手房间";

class HandHistoryLayerTest : public HeadlessSceneTest {
  protected:
    // Keeps a simulated hand as played at `place`; a sealed one has no seed yet.
    static void keep(std::uint64_t seed, const std::string& place, bool sealed = false) {
        HandRecord record = simulatedHand(seed);
        record.place = place;
        if (sealed) {
            // The commitment is computed from the seed, so it has to come before the reset below.
            // The table 3 and hand 41 hashed here are the same numbers the record then carries.
            record.commitment = tw::toHex(handCommitment(*record.seed, 3, 41));
            record.wTableID = 3;
            record.dwHandNumber = 41;
            record.seed.reset();
        }
        // A failed assertion leaves only this helper, not the calling test, which goes on and
        // fails later on its row count.
        ASSERT_TRUE(sharedHandHistory().add(record));
    }

    // Runs one frame so that the list is on the screen before a test looks at it. The result is
    // null if the scene's first child is not the list, so callers assert it first.
    HandHistoryLayer* openList() {
        tw::Scene* scene = HandHistoryLayer::scene();
        harness.runWithScene(scene);
        harness.frame();
        return dynamic_cast<HandHistoryLayer*>(scene->getChildren().front());
    }

    // The labels of a row, in the order they were added.
    static std::vector<const tw::Label*> labelsOf(const tw::MenuItem* row) {
        // Other children of the row are passed over, so an index in the result can serve as a
        // column number as long as the row adds one label per column.
        std::vector<const tw::Label*> labels;
        for (const tw::Node* child : row->getChildren()) {
            if (const auto* label = dynamic_cast<const tw::Label*>(child)) labels.push_back(label);
        }
        return labels;
    }
};

// A label shows its column's text, or the start of it ended by "…" where it was too long.
bool showsTextOf(const tw::Label* label, const std::string& text) {
    const std::string shown = label->getString();
    const std::string ellipsis = "…";
    if (shown == text) return true;
    // A label holding nothing but the ellipsis does not count as a shortened text. The sizes are
    // in bytes: "一个…" has 9, and without the 3 of the ellipsis it leaves "一个", with which
    // kLongPlace starts.
    if (shown.size() <= ellipsis.size() || !shown.ends_with(ellipsis)) return false;
    return text.starts_with(shown.substr(0, shown.size() - ellipsis.size()));
}

TEST_F(HandHistoryLayerTest, EveryRowsColumnsLineUpAndStayInsideTheirColumns) {
    const char* places[] = {"本地", "新手房", kLongPlace};
    // Seeds 80 to 85 give the remainders 2, 0, 1, 2, 0, 1, so each place is used twice. The sealed
    // hand below makes the seventh row.
    for (std::uint64_t seed = 80; seed < 86; ++seed) keep(seed, places[seed % 3]);
    keep(86, "新手房", true);
    HandHistoryLayer* list = openList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->rowItems().size(), 7u);

    for (int column = 0; column + 1 < HandHistoryLayer::kColumnCount; ++column) {
        EXPECT_LT(HandHistoryLayer::columnBox(column).getMaxX(),
                  HandHistoryLayer::columnBox(column + 1).getMinX())
            << "columns " << column << " and " << column + 1 << " are apart";
    }
    std::vector<float> columnX;
    for (std::size_t r = 0; r < list->rowItems().size(); ++r) {
        SCOPED_TRACE(testing::Message() << "row " << r);
        const tw::MenuItem* row = list->rowItems()[r];
        const auto texts = HandHistoryLayer::rowColumns(list->entries()[r]);
        const std::vector<const tw::Label*> labels = labelsOf(row);
        // Fatal, because the loop below uses the column number as an index into the labels.
        ASSERT_EQ(labels.size(), static_cast<std::size_t>(HandHistoryLayer::kColumnCount));
        EXPECT_LE(HandHistoryLayer::columnBox(HandHistoryLayer::kColumnCount - 1).getMaxX(),
                  row->getContentSize().width);
        for (int column = 0; column < HandHistoryLayer::kColumnCount; ++column) {
            SCOPED_TRACE(testing::Message() << "column " << column);
            const tw::Label* label = labels[static_cast<std::size_t>(column)];
            EXPECT_TRUE(showsTextOf(label, texts[static_cast<std::size_t>(column)]))
                << label->getString();
            const tw::Rect shown = label->boundingBox();
            const tw::Rect allowed = HandHistoryLayer::columnBox(column);
            // The hundredth of a unit allows for float rounding in the boxes.
            EXPECT_GE(shown.getMinX(), allowed.getMinX() - 0.01f);
            EXPECT_LE(shown.getMaxX(), allowed.getMaxX() + 0.01f);
            // Row 0 records its positions and is compared with itself; every later row is compared
            // with row 0.
            if (r == 0) columnX.push_back(label->getPositionX());
            EXPECT_FLOAT_EQ(label->getPositionX(), columnX[static_cast<std::size_t>(column)]);
            // Equal positions line texts up only if the anchors agree too: a left-anchored and a
            // centred label at the same x would start at different places.
            EXPECT_EQ(label->getAnchorPoint(),
                      labelsOf(list->rowItems()[0])[column]->getAnchorPoint());
        }
    }
    EXPECT_TRUE(harness.isTextShown("发牌未公开"));
    EXPECT_FALSE(harness.isTextShown(kLongPlace)) << "the long room name is shortened";
}

TEST_F(HandHistoryLayerTest, ThePageArrowsLeaveTheFocusMarkOfEveryRowClear) {
    using namespace screen_boxes;
    for (std::uint64_t seed = 40; seed < 50; ++seed) keep(seed, "本地");
    HandHistoryLayer* list = openList();
    ASSERT_NE(list, nullptr);
    // Ten hands fill the first page, so the arrows are checked against every row position a page
    // can have.
    ASSERT_EQ(list->rowItems().size(), static_cast<std::size_t>(HandHistoryLayer::kRowsPerPage));
    for (const tw::MenuItem* row : list->rowItems()) {
        // One Tab per row: the test relies on the focus visiting the rows from the first on, in
        // the order of rowItems().
        harness.pressKey(tw::KeyCode::Tab);
        ASSERT_EQ(list->keyFocusItem(), row);
        const tw::Rect mark = focusMarkBox(row);
        // Makes sure the mark really reaches beyond its row; a mark no wider than the row would
        // make the check against the arrows say little.
        ASSERT_GT(mark.size.width, screenBox(row).size.width);
        for (const tw::MenuItem* arrow : {list->previousItem(), list->nextItem()}) {
            const tw::Rect box = screenBox(arrow);
            // An empty arrow box could not show an overlap, so the expectation below would prove
            // nothing.
            ASSERT_GT(box.size.width, 0);
            EXPECT_FALSE(mark.intersectsRect(box))
                << "mark " << mark.getMinX() << ".." << mark.getMaxX() << ", arrow "
                << box.getMinX() << ".." << box.getMaxX();
        }
    }
}

}  // namespace
