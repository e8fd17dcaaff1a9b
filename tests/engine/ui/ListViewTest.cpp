/*
 * Drives a ListView with touches and frames from the headless harness and checks the clicks, the
 * scroll offset and the draw records that result. Rows acts as the list's data source and notes
 * the calls it gets back. The list covers x 100 to 300 and y 50 to 150, with y growing upwards
 * while rows count downwards from the top, so most expected numbers are a distance from y = 150.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/testing/HeadlessTestHarness.h"
#include "engine/ui/ListView.h"

namespace tw {
namespace {

// Ten rows, each an empty node tagged with its row; remembers clicks and scrolls.
class Rows : public ListViewDelegate {
  public:
    unsigned numberOfRowsInListView(ListView*) override { return count; }
    Node* listViewCellForRow(ListView*, unsigned row) override {
        // A plain Node leaves no draw record; a LayerColor gives one per row for the drawing test
        // to look at.
        Node* cell =
            colouredRows ? LayerColor::create(Color4B{0, 0, 0, 255}, 200, 30) : Node::create();
        cell->setTag(static_cast<int>(row));
        cell->setContentSize(Size(200, 30));
        return cell;
    }
    void listViewDidClickRow(ListView*, unsigned row) override { clicked.push_back(row); }
    void listViewDidScroll(ListView*, float offset) override { scrolled = offset; }

    unsigned count = 10;
    bool colouredRows = false;
    std::vector<unsigned> clicked;
    float scrolled = -1;
};

class ListViewBasics : public ::testing::Test {
  protected:
    void SetUp() override {
        Scene* scene = Scene::create();
        list = ListView::create(Size(200, 100), 30, &rows);  // 3 1/3 rows visible
        list->setPosition(Point(100, 50));
        list->reloadData();
        scene->addChild(list);
        harness.runWithScene(scene);
    }
    HeadlessTestHarness harness;
    Rows rows;
    ListView* list = nullptr;
};

TEST_F(ListViewBasics, RowZeroIsAtTheTopAndATapClicksTheRowUnderIt) {
    EXPECT_EQ(list->numberOfRows(), 10u);
    // Relative to the list at offset 0: its height of 100 less one row of 30 puts the bottom of
    // row 0 at 70.
    EXPECT_EQ(list->cellForRow(0)->getPosition(), Point(0, 70));
    harness.tap(150, 140);  // 10 points below the top
    harness.tap(150, 95);   // 55 below the top: row 1
    harness.tap(350, 95);   // outside the list
    EXPECT_EQ(rows.clicked, (std::vector<unsigned>{0, 1}));
}

TEST_F(ListViewBasics, ADragScrollsWithinTheContentAndDoesNotClick) {
    // The finger goes up from 60 to 120, which pushes the content up by 60 and brings later rows
    // into view. Having moved, the touch must not end as a click.
    harness.touchDown(150, 60);
    harness.touchMove(150, 100);
    harness.touchMove(150, 120);
    harness.touchUp(150, 120);
    EXPECT_FLOAT_EQ(list->getContentOffset(), 60);
    EXPECT_FLOAT_EQ(rows.scrolled, 60);
    EXPECT_TRUE(rows.clicked.empty());
    harness.tap(150, 140);  // now 70 points from the content's top: row 2
    EXPECT_EQ(rows.clicked, (std::vector<unsigned>{2}));
    list->setContentOffset(1000);
    EXPECT_FLOAT_EQ(list->getContentOffset(), 200);  // 10 rows x 30 - 100
    list->setContentOffset(-5);
    EXPECT_FLOAT_EQ(list->getContentOffset(), 0);
}

TEST_F(ListViewBasics, RowsAreDrawnClippedToTheList) {
    rows.colouredRows = true;
    // The cells made in SetUp are plain nodes; reloading asks the delegate again and gets coloured
    // ones.
    list->reloadData();
    harness.frame();
    const auto& drawn = harness.drawList();
    // All ten rows are drawn although 3 1/3 fit, so it is the clip rectangle that keeps the rest
    // off the screen.
    ASSERT_EQ(drawn.size(), 10u);
    for (const DrawRecord& record : drawn) {
        EXPECT_TRUE(record.clipped);
        EXPECT_EQ(record.clip, Rect(100, 50, 200, 100));
    }
    EXPECT_EQ(drawn[0].destination, Rect(100, 120, 200, 30));  // row 0 at the top
    rows.count = 2;
    list->reloadData();
    // Two rows take 60 of the 100 points, so the limit is 0 and not 60 - 100 = -40.
    EXPECT_FLOAT_EQ(list->maxOffset(), 0);
    // The two rows fill y 40 to 100 of the list, and y = 20 is in the empty part below them.
    EXPECT_EQ(list->rowAtPoint(Point(10, 20)), -1);
}

}  // namespace
}  // namespace tw
