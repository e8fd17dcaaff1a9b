#pragma once

#include <vector>

#include "engine/nodes/Layer.h"

namespace tw {

class ListView;

// What a ListView shows: the number of rows, a node for each row, and what happens when a
// row is clicked or the list scrolled.
class ListViewDelegate {
  public:
    virtual ~ListViewDelegate() = default;
    virtual unsigned numberOfRowsInListView(ListView* listView) = 0;
    // A new node for the row; the list places it (anchor bottom left) and owns it.
    virtual Node* listViewCellForRow(ListView* listView, unsigned row) = 0;
    virtual void listViewDidClickRow(ListView* /*listView*/, unsigned /*row*/) {}
    virtual void listViewDidScroll(ListView* /*listView*/, float /*offset*/) {}
};

// A vertical list of rows of one height inside a clipped rectangle, row 0 at the top. A drag
// scrolls it (within its content); a touch released within a few points of where it began
// clicks the row under it. It takes touches that begin inside it, at priority 0, swallowing.
class ListView : public Layer {
  public:
    static ListView* create(const Size& viewSize, float rowHeight, ListViewDelegate* delegate);
    ListView(const Size& viewSize, float rowHeight, ListViewDelegate* delegate);

    void setDelegate(ListViewDelegate* delegate) { m_delegate = delegate; }
    // Asks the delegate for the rows again and scrolls back to the top.
    void reloadData();
    unsigned numberOfRows() const { return m_rowCount; }
    float getRowHeight() const { return m_rowHeight; }
    // How far the list is scrolled down, 0 at the top, at most maxOffset().
    void setContentOffset(float offset);
    float getContentOffset() const { return m_offset; }
    float maxOffset() const;
    // The row at a point in the list's coordinates, or -1.
    int rowAtPoint(const Point& point) const;
    // The node of a row (while the rows are loaded), or none.
    Node* cellForRow(unsigned row) const;

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;
    void visit(RenderContext& context, const AffineTransform& parentToWorld,
               std::uint8_t parentOpacity, const Color3B& parentColor) override;

    // How far (points) a touch may move and still click.
    static constexpr float kClickSlop = 6;

  private:
    void layoutRows();

    ListViewDelegate* m_delegate;
    float m_rowHeight;
    unsigned m_rowCount = 0;
    float m_offset = 0;
    Node* m_container = nullptr;
    std::vector<Node*> m_cells;
    bool m_dragging = false;
};

}  // namespace tw
