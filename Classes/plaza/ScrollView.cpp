/*
 * Lays pages in a row and scrolls by moving the whole view: page n is in place when the view's x
 * is -n page widths. A touch drags the view directly, and its end becomes either a tap for the
 * current page or a choice of page. Each change of page goes through goToPage, whose glide ends in
 * moveToPageEnded, where the delegate hears the index.
 */
#include "Classes/plaza/ScrollView.h"

#include <algorithm>

#include "Classes/plaza/ScrollLayer.h"
#include "Classes/plaza/ScrollViewDelegate.h"
#include "engine/actions/Actions.h"
#include "engine/core/Create.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scenes/Director.h"

ScrollView* ScrollView::node() { return tw::create<ScrollView>(&ScrollView::init); }

bool ScrollView::init() {
    const tw::Size win = tw::Director::getInstance()->getWinSize();
    m_fPageWidth = win.width;
    m_fPageHeight = win.height;
    setTouchEnabled(true);
    return true;
}

void ScrollView::addPage(ScrollLayer* page) {
    page->setContentSize(tw::Size(m_fPageWidth, m_fPageHeight));
    // The count before the push is the new page's index: the first page goes to x 0, the third to
    // two page widths.
    page->setPosition(m_fPageWidth * static_cast<float>(m_pages.size()), 0);
    addChild(page);
    m_pages.push_back(page);
}

void ScrollView::registerWithTouchDispatcher() {
    tw::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
}

bool ScrollView::touchBegan(tw::Touch* touch) {
    m_touchBegan = touch->getLocation();
    m_touchLast = m_touchBegan;
    return true;
}

void ScrollView::touchMoved(tw::Touch* touch) {
    const tw::Point at = touch->getLocation();
    setPositionX(getPositionX() + at.x - m_touchLast.x);
    m_touchLast = at;
}

void ScrollView::touchEnded(tw::Touch* touch) {
    const tw::Point end = touch->getLocation();
    const float dx = end.x - m_touchBegan.x;
    const float dy = end.y - m_touchBegan.y;
    // Squares are compared, so no root is needed: a move of 3 by 4 gives 25, which is not below
    // the limit and counts as a drag.
    if (dx * dx + dy * dy < kTapDistanceSquared) {
        if (!m_pages.empty()) {
            ScrollLayer* page = m_pages[m_nCurrentPage];
            page->touchBeganAt(page->convertToNodeSpace(end));
        }
        return;
    }
    // How far the view stands from the current page's rest position. With pages 480 wide and page
    // 1 current, a view at -750 gives -750 + 480 = -270, past -240, so page 2 is next. On the
    // first or last page the index stays and goToPage brings the view back.
    const float d = getPositionX() + static_cast<float>(m_nCurrentPage) * m_fPageWidth;
    if (d > m_fPageWidth / 2 && m_nCurrentPage > 0) {
        --m_nCurrentPage;
    } else if (d < -m_fPageWidth / 2 && m_nCurrentPage < pageCount() - 1) {
        ++m_nCurrentPage;
    }
    goToPage();
}

// A touch taken away (the window lost it) leaves no page half shown.
void ScrollView::touchCancelled(tw::Touch*) { goToPage(); }

void ScrollView::goToPage() {
    // A glide still running is dropped first, so two moves do not pull at the view together and
    // the old one does not report its page.
    stopAllActions();
    runAction(tw::Sequence::create(
        {tw::MoveTo::create(kPageMoveSeconds,
                            tw::Point(-static_cast<float>(m_nCurrentPage) * m_fPageWidth, 0)),
         tw::CallFunc::create([this] { moveToPageEnded(); })}));
}

void ScrollView::goToPageNumber(int index) {
    // Without pages the upper bound below would be -1, and std::clamp needs it to be no less than
    // the lower one.
    if (m_pages.empty()) return;
    m_nCurrentPage = std::clamp(index, 0, pageCount() - 1);
    goToPage();
}

void ScrollView::goToNextPage() {
    if (m_nCurrentPage >= pageCount() - 1) return;
    ++m_nCurrentPage;
    goToPage();
}

void ScrollView::goToPreviousPage() {
    if (m_nCurrentPage <= 0) return;
    --m_nCurrentPage;
    goToPage();
}

void ScrollView::moveToPageEnded() {
    if (m_pDelegate) m_pDelegate->scrolledToPageNumber(m_nCurrentPage);
}
