#include "Classes/scenes/HandHistoryLayer.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "Classes/history/SharedHandHistory.h"
#include "Classes/scenes/HandReplayLayer.h"
#include "Classes/widgets/AlertView.h"
#include "Classes/widgets/GetScaleX.h"
#include "engine/core/Create.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/scenes/Director.h"

namespace {

constexpr float kFirstRowY = 246;
constexpr float kRowSpacing = 28;
// In the row menu the rows come first, for the keys as on the screen.
constexpr int kRowZ = 0;
constexpr int kArrowZ = 1;

tw::Size winSize() { return tw::Director::getInstance()->getWinSize(); }

std::string dateText(std::int64_t seconds) {
    const auto time = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    char text[32];
    std::strftime(text, sizeof text, "%m-%d %H:%M", &local);
    return text;
}

}  // namespace

tw::Scene* HandHistoryLayer::scene() {
    tw::Scene* scene = tw::Scene::create();
    if (HandHistoryLayer* layer = node()) scene->addChild(layer);
    return scene;
}

HandHistoryLayer* HandHistoryLayer::node() {
    return tw::create<HandHistoryLayer>(&HandHistoryLayer::init);
}

std::string HandHistoryLayer::rowText(const HandHistory::Entry& entry) {
    char score[16];
    std::snprintf(score, sizeof score, "%+d", entry.lScore);
    return dateText(entry.startedAt) + "   " + entry.place + "   " + entry.result + "   " + score +
           "   发牌" + entry.verdict;
}

bool HandHistoryLayer::init() {
    m_entries = sharedHandHistory().recent(kListedHands);
    addScreen();
    showPage(0);
    return true;
}

void HandHistoryLayer::addScreen() {
    const tw::Size win = winSize();
    tw::Sprite* background = tw::Sprite::create("gamepartial-background.png");
    background->setScaleX(GetScaleX());
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background, -1);
    tw::Label* title = tw::Label::create("牌局回放", "Helvetica", 20);
    title->setColor(tw::kColorWhite);
    title->setPosition(win.width / 2, win.height - 22);
    addChild(title, 1);
    m_pageLabel = tw::Label::create("", "Helvetica", 13);
    m_pageLabel->setColor(tw::kColorWhite);
    m_pageLabel->setPosition(win.width / 2, 16);
    addChild(m_pageLabel, 1);
    if (m_entries.empty()) {
        tw::Label* none = tw::Label::create("还没有打完的牌局", "Helvetica", 16);
        none->setColor(tw::kColorWhite);
        none->setPosition(win.width / 2, win.height / 2);
        addChild(none, 1);
    }
    auto* back =
        tw::MenuItemImage::create("backmeun_icon.png", "backmeun_select.png",
                                  [](tw::Ref*) { tw::Director::getInstance()->popScene(); });
    back->setPosition(40, win.height - 22);
    tw::Menu* controls = tw::Menu::create({back});
    controls->setPosition(0, 0);
    addChild(controls, 2);
    addRowMenu(back);
}

// The rows and the page arrows are one menu, so the keys go down the rows and on to the
// arrows; Escape goes back. The rows change with the page, the arrows stay.
void HandHistoryLayer::addRowMenu(tw::MenuItem* back) {
    const tw::Size win = winSize();
    m_pPreviousItem = tw::MenuItemImage::create("left_button_back.png", "left_button_select.png",
                                                [this](tw::Ref*) { showPage(m_nPage - 1); });
    m_pPreviousItem->setPosition(24, win.height / 2);
    m_pNextItem = tw::MenuItemImage::create("right_button_back.png", "right_button_select.png",
                                            [this](tw::Ref*) { showPage(m_nPage + 1); });
    m_pNextItem->setPosition(win.width - 24, win.height / 2);
    m_rows = tw::Menu::create();
    m_rows->addChild(m_pPreviousItem, kArrowZ);
    m_rows->addChild(m_pNextItem, kArrowZ);
    m_rows->setPosition(0, 0);
    m_rows->setKeyboardEnabled(true, back);
    addChild(m_rows, 2);
}

tw::MenuItem* HandHistoryLayer::keyFocusItem() const { return m_rows->keyFocusItem(); }

int HandHistoryLayer::pageCount() const {
    return std::max(1, (static_cast<int>(m_entries.size()) + kRowsPerPage - 1) / kRowsPerPage);
}

void HandHistoryLayer::showPage(int nPage) {
    m_nPage = std::clamp(nPage, 0, pageCount() - 1);
    for (tw::MenuItem* row : m_rowItems) m_rows->removeChild(row, true);
    m_rowItems.clear();
    m_pPreviousItem->setVisible(m_nPage > 0);
    m_pNextItem->setVisible(m_nPage + 1 < pageCount());
    const tw::Size win = winSize();
    const int nFirst = m_nPage * kRowsPerPage;
    const int nLast = std::min(static_cast<int>(m_entries.size()), nFirst + kRowsPerPage);
    for (int i = nFirst; i < nLast; ++i) {
        const int nRow = i - nFirst;
        auto* row = tw::MenuItemImage::create("history_row_icon.png", "history_row_select.png",
                                              [this, nRow](tw::Ref*) { openRow(nRow); });
        row->setPosition(win.width / 2, kFirstRowY - nRow * kRowSpacing);
        tw::Label* text =
            tw::Label::create(rowText(m_entries[static_cast<std::size_t>(i)]), "Helvetica", 13);
        text->setColor(tw::kColorWhite);
        text->setPosition(row->getContentSize().width / 2, row->getContentSize().height / 2);
        row->addChild(text);
        m_rows->addChild(row, kRowZ);
        m_rowItems.push_back(row);
    }
    m_pageLabel->setString(std::to_string(m_nPage + 1) + " / " + std::to_string(pageCount()));
}

void HandHistoryLayer::openRow(int nRow) {
    const std::size_t index = static_cast<std::size_t>(m_nPage * kRowsPerPage + nRow);
    if (nRow < 0 || index >= m_entries.size()) return;
    const auto record = sharedHandHistory().load(m_entries[index].id);
    tw::Scene* replay = record ? HandReplayLayer::sceneWithRecord(*record) : nullptr;
    if (!replay || replay->getChildrenCount() == 0) {
        if (AlertView* alert =
                AlertView::alertView("提示", "这局的记录无法回放", nullptr, "确定", nullptr))
            alert->show();
        return;
    }
    tw::Director::getInstance()->pushScene(replay);
}
