// The paged view: drags snap to a page, never more than one at a time; taps reach the
// current page in its own coordinates; the arrows stop at the ends.
#include "Classes/plaza/ScrollLayer.h"
#include "Classes/plaza/ScrollLayerDelegate.h"
#include "Classes/plaza/ScrollView.h"
#include "Classes/plaza/ScrollViewDelegate.h"
#include "tests/plaza/PlazaTestSupport.h"

namespace {

// Three pages in a view are dragged, tapped and stepped through, with one watcher as delegate of
// the view and of every page. Page numbers collect in the order they are reported, while only the
// latest tap is kept. The tests compare these with the view's own page and position, after giving
// the movement time to settle.
struct PageWatcher : ScrollViewDelegate, ScrollLayerDelegate {
    void scrolledToPageNumber(int page) override { reports.push_back(page); }
    void scrollLayerTouchBeganPoint(ScrollLayer* page, const tw::Point& point) override {
        tapped = page;
        at = point;
    }
    std::vector<int> reports;
    ScrollLayer* tapped = nullptr;
    tw::Point at;
};

class ScrollViewTest : public PlazaSceneTest {
  protected:
    void SetUp() override {
        // The base set-up comes first: it starts the director with the root scene on which show()
        // pushes.
        PlazaSceneTest::SetUp();
        view = ScrollView::node();
        view->setDelegate(&watcher);
        for (int i = 0; i < 3; ++i) {
            ScrollLayer* page = ScrollLayer::node();
            page->setDelegate(&watcher);
            view->addPage(page);
        }
        tw::Scene* scene = tw::Scene::create();
        scene->addChild(view);
        show(scene);
    }
    void drag(float dx) {
        harness.touchDown(240, 160);
        harness.touchMove(240 + dx / 2, 160);
        harness.touchMove(240 + dx, 160);
        harness.touchUp(240 + dx, 160);
        harness.advance(0.25);
    }
    PageWatcher watcher;
    ScrollView* view = nullptr;
};

TEST_F(ScrollViewTest, PagesStandSideBySideAWindowWideApart) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(view->pageAt(i)->getPosition(), tw::Point(480.0f * i, 0));
        EXPECT_EQ(view->pageAt(i)->getContentSize(), tw::Size(480, 320));
    }
}

TEST_F(ScrollViewTest, DragsSnapBackOrMoveOnePage) {
    struct Case {
        float dx;
        int page;
    };
    // The cases run on one view, each from the page the last one left. 200 and 230 points snap
    // back and 250 turns the page, so the limit lies between 230 and 250. The second -470 and the
    // last 470 pull beyond an end and stay there.
    for (const Case& c : {Case{-200, 0}, Case{-250, 1}, Case{-470, 2}, Case{-470, 2}, Case{230, 2},
                          Case{470, 1}, Case{470, 0}, Case{470, 0}}) {
        drag(c.dx);
        EXPECT_EQ(view->currentPage(), c.page) << c.dx;
        EXPECT_FLOAT_EQ(view->getPositionX(), -480.0f * c.page) << c.dx;
    }
    EXPECT_EQ(watcher.reports.back(), 0);
}

TEST_F(ScrollViewTest, ATapReachesTheCurrentPageInItsOwnCoordinates) {
    view->goToNextPage();
    harness.advance(0.25);
    harness.touchDown(100, 50);
    harness.touchUp(103, 53);
    EXPECT_EQ(watcher.tapped, view->pageAt(1));
    // The view stands at -480 now, yet the page gets 103 and not 583. The point is that of the
    // release, and the 3 points of movement still count as a tap.
    EXPECT_EQ(watcher.at, tw::Point(103, 53));
    EXPECT_EQ(view->currentPage(), 1);
}

TEST_F(ScrollViewTest, ArrowsStepOnePageAndStopAtTheEnds) {
    view->goToPreviousPage();
    harness.advance(0.25);
    EXPECT_TRUE(watcher.reports.empty()) << "already at the first page";
    // Four steps without a frame between them, one more than there are pages, still end on page 2.
    for (int i = 0; i < 4; ++i) view->goToNextPage();
    harness.advance(0.25);
    EXPECT_EQ(view->currentPage(), 2);
    EXPECT_EQ(watcher.reports.back(), 2);
}

}  // namespace
