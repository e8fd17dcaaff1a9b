/*
 * Shows rows of equal height and scrolls by moving the cells themselves; the container node stays
 * where it is. reloadData() must be called before there is anything to show, as the constructor
 * asks the delegate for nothing. A touch runs through touchBegan(), touchMoved() and touchEnded(),
 * and m_dragging decides whether it scrolls or clicks. Positions and hit tests both derive from
 * m_offset, with y growing upwards, so layoutRows() and rowAtPoint() must agree. visit() limits
 * drawing to the view's rectangle.
 */
#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Touch.h"

namespace tw {

ListView* ListView::create(const Size& viewSize, float rowHeight, ListViewDelegate* delegate) {
    auto* list = new ListView(viewSize, rowHeight, delegate);
    list->autorelease();
    return list;
}

// The row height is at least 1, so rowAtPoint() never divides by zero.
ListView::ListView(const Size& viewSize, float rowHeight, ListViewDelegate* delegate)
    : m_delegate(delegate), m_rowHeight(std::max(1.0f, rowHeight)) {
    setContentSize(viewSize);
    m_container = Node::create();
    addChild(m_container);
    setTouchPriority(0);
    setTouchEnabled(true);
}

void ListView::reloadData() {
    m_container->removeAllChildren();
    m_cells.clear();
    // Without a delegate the count is 0, which keeps the loop below from using a null pointer.
    m_rowCount = m_delegate ? m_delegate->numberOfRowsInListView(this) : 0;
    for (unsigned row = 0; row < m_rowCount; ++row) {
        Node* cell = m_delegate->listViewCellForRow(this, row);
        if (cell) {
            cell->setAnchorPoint(Point(0, 0));
            m_container->addChild(cell);
        }
        // A null cell is stored too, so that the index in m_cells stays the row number.
        m_cells.push_back(cell);
    }
    // Set directly, so a reload does not call listViewDidScroll().
    m_offset = 0;
    layoutRows();
}

float ListView::maxOffset() const {
    // Ten rows of 40 in a view 100 high can scroll by 300; two rows fit, which gives 0.
    return std::max(0.0f, m_rowHeight * static_cast<float>(m_rowCount) - getContentSize().height);
}

void ListView::setContentOffset(float offset) {
    float clamped = std::clamp(offset, 0.0f, maxOffset());
    // At either end a further drag changes nothing, so the delegate is not told.
    if (clamped == m_offset) return;
    m_offset = clamped;
    layoutRows();
    if (m_delegate) m_delegate->listViewDidScroll(this, m_offset);
}

// Row r's top edge sits r row heights below the top of the view, moved up by the offset.
void ListView::layoutRows() {
    float top = getContentSize().height + m_offset;
    for (std::size_t row = 0; row < m_cells.size(); ++row) {
        if (!m_cells[row]) continue;
        m_cells[row]->setPosition(Point(0, top - m_rowHeight * static_cast<float>(row + 1)));
    }
}

int ListView::rowAtPoint(const Point& point) const {
    if (point.x < 0 || point.x > getContentSize().width || point.y < 0 ||
        point.y > getContentSize().height) {
        return -1;
    }
    // With a height of 100, rows of 40 and an offset of 20, a point at y 70 lies 50 below the top
    // of row 0, so it is in row 1.
    float fromTop = getContentSize().height - point.y + m_offset;
    auto row = static_cast<long>(std::floor(fromTop / m_rowHeight));
    return row >= 0 && row < static_cast<long>(m_rowCount) ? static_cast<int>(row) : -1;
}

Node* ListView::cellForRow(unsigned row) const {
    return row < m_cells.size() ? m_cells[row] : nullptr;
}

bool ListView::touchBegan(Touch* touch) {
    if (!isVisible()) return false;
    Point local = convertTouchToNodeSpace(touch);
    if (!Rect(Point(), getContentSize()).containsPoint(local)) return false;
    m_dragging = false;
    return true;
}

void ListView::touchMoved(Touch* touch) {
    Point start = touch->getStartLocation();
    Point now = touch->getLocation();
    // Measured from the start of the touch: (3, 5) is 5.8 points and still a click, (4, 5) is 6.4
    // and a drag. Moving back does not turn a drag into a click again.
    if (!m_dragging && std::hypot(now.x - start.x, now.y - start.y) > kClickSlop) {
        m_dragging = true;
    }
    // Dragging up shows rows further down.
    if (m_dragging) setContentOffset(m_offset + touch->getDelta().y);
}

void ListView::touchEnded(Touch* touch) {
    bool clicked = !m_dragging;
    m_dragging = false;
    if (!clicked || !m_delegate) return;
    int row = rowAtPoint(convertTouchToNodeSpace(touch));
    if (row >= 0) m_delegate->listViewDidClickRow(this, static_cast<unsigned>(row));
}

void ListView::touchCancelled(Touch* /*touch*/) { m_dragging = false; }

void ListView::visit(RenderContext& context, const AffineTransform& parentToWorld,
                     std::uint8_t parentOpacity, const Color3B& parentColor) {
    if (!isVisible()) return;
    // The clip is set on a copy, so the caller's context keeps its own for whatever is drawn after
    // this list.
    RenderContext clipped = context;
    Rect bounds =
        (parentToWorld * nodeToParentTransform()).applyToRect(Rect(Point(), getContentSize()));
    if (context.clipped) {
        float minX = std::max(bounds.getMinX(), context.clip.getMinX());
        float minY = std::max(bounds.getMinY(), context.clip.getMinY());
        float maxX = std::min(bounds.getMaxX(), context.clip.getMaxX());
        float maxY = std::min(bounds.getMaxY(), context.clip.getMaxY());
        // Inside another clip only the overlap may show. Rectangles that do not meet would give a
        // negative size, which becomes 0 here.
        bounds = Rect(minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY));
    }
    clipped.clipped = true;
    clipped.clip = bounds;
    Layer::visit(clipped, parentToWorld, parentOpacity, parentColor);
}

}  // namespace tw
