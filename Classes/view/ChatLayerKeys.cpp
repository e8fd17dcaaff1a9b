// The chat panel's keys while it is open: Up and Down choose a phrase (marked in gold and
// kept in view), Return or Space says it, Left, Right or Tab switch between the dialect and
// the Mandarin list, Escape or C closes the panel. The open panel keeps every key from the
// table under it.
#include "Classes/view/ChatLayer.h"
#include "engine/nodes/Label.h"
#include "engine/scenes/Director.h"
#include "engine/ui/ListView.h"

namespace {

const tw::Color3B kChosenColor{252, 215, 90};
const tw::Color3B kPhraseColor{255, 255, 255};

}  // namespace

void ChatLayer::onEnter() {
    tw::Layer::onEnter();
    tw::Director::getInstance()->getKeyDispatcher()->addDelegate(this, kKeyPriority);
}

bool ChatLayer::keyPressed(const tw::KeyEvent& key) {
    if (!m_bOpen) return false;
    switch (key.code) {
        case tw::KeyCode::Up:
            chooseRow(m_nKeyRow - 1);
            break;
        case tw::KeyCode::Down:
            chooseRow(m_nKeyRow + 1);
            break;
        case tw::KeyCode::Left:
        case tw::KeyCode::Right:
        case tw::KeyCode::Tab:
            showList(!m_bMandarin);
            chooseRow(m_nKeyRow);
            break;
        case tw::KeyCode::Return:
        case tw::KeyCode::Space:
            if (m_nKeyRow >= 0) listViewDidClickRow(m_listView, static_cast<unsigned>(m_nKeyRow));
            break;
        case tw::KeyCode::Escape:
        case tw::KeyCode::C:
            setIsVisible(false);
            break;
        default:
            break;
    }
    return true;
}

void ChatLayer::chooseRow(int row) {
    const int count = static_cast<int>(shownPhrases().size());
    if (count == 0) return;
    m_nKeyRow = std::clamp(row, 0, count - 1);
    const float rowHeight = m_listView->getRowHeight();
    const float viewHeight = m_listView->getContentSize().height;
    const float top = rowHeight * static_cast<float>(m_nKeyRow);
    const float offset = m_listView->getContentOffset();
    if (top < offset) m_listView->setContentOffset(top);
    if (top + rowHeight > offset + viewHeight) {
        m_listView->setContentOffset(top + rowHeight - viewHeight);
    }
    markChosenRow();
}

void ChatLayer::markChosenRow() {
    const unsigned count = m_listView->numberOfRows();
    for (unsigned row = 0; row < count; ++row) {
        tw::Node* cell = m_listView->cellForRow(row);
        auto* label =
            cell ? dynamic_cast<tw::Label*>(cell->getChildByTag(kTagPhraseLabel)) : nullptr;
        if (label)
            label->setColor(static_cast<int>(row) == m_nKeyRow ? kChosenColor : kPhraseColor);
    }
}

int ChatLayer::keyRow() const { return m_nKeyRow; }
