#pragma once

#include <vector>

#include "engine/nodes/Layer.h"

class ScrollLayer;
class ScrollViewDelegate;

// ScrollView is the paged view of the room list and the face chooser: pages the size of the
// window side by side, flipped by dragging or by goToNextPage / goToPreviousPage. It takes
// every touch that reaches it (at priority 0, so menus on the pages come first). The view
// follows the finger; on lifting, a drag past half a page width moves one page on or back,
// a shorter one snaps back, and a touch that moved less than 5 points is a tap for the
// current page. Each move glides for 0.2 s and then tells the listener the page.
class ScrollView : public tw::Layer {
  public:
    static constexpr float kPageMoveSeconds = 0.2f;
    static constexpr float kTapDistanceSquared = 25;

    static ScrollView* node();
    bool init();

    void setDelegate(ScrollViewDelegate* delegate) { m_pDelegate = delegate; }
    // Places the page after the others and makes it a child.
    void addPage(ScrollLayer* page);
    void goToPage();
    // Glides to page `index` (kept within the pages).
    void goToPageNumber(int index);
    void goToNextPage();
    void goToPreviousPage();
    void moveToPageEnded();

    int currentPage() const { return m_nCurrentPage; }
    int pageCount() const { return static_cast<int>(m_pages.size()); }
    ScrollLayer* pageAt(int index) const { return m_pages[index]; }

    void registerWithTouchDispatcher() override;
    bool touchBegan(tw::Touch* touch) override;
    void touchMoved(tw::Touch* touch) override;
    void touchEnded(tw::Touch* touch) override;
    void touchCancelled(tw::Touch* touch) override;

  private:
    tw::Point m_touchBegan;
    tw::Point m_touchLast;
    float m_fPageWidth = 0;
    float m_fPageHeight = 0;
    int m_nCurrentPage = 0;
    std::vector<ScrollLayer*> m_pages;          // children
    ScrollViewDelegate* m_pDelegate = nullptr;  // not retained
};
