#include "Classes/scenes/HandHistoryLayer.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "Classes/history/SharedHandHistory.h"
#include "Classes/scenes/HandReplayLayer.h"
#include "Classes/widgets/AlertView.h"
#include "Classes/widgets/GetScaleX.h"
#include "Classes/widgets/PageArrows.h"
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
constexpr float kRowHeight = 26;
// In the row menu the rows come first, for the keys as on the screen.
constexpr int kRowZ = 0;
constexpr int kArrowZ = 1;
constexpr float kRowFontSize = 13;
// A text too wide for its column is drawn smaller down to this share of its size, and
// shortened beyond that.
constexpr float kMinTextScale = 0.75f;

// Where each column stands in the row (400 x 26 points) and how its text aligns in it: 0 at
// the column's left edge, 0.5 in its middle, 1 at its right edge (the scores, so that their
// last digits line up).
struct ColumnPlace {
    float x;
    float width;
    float align;
};
constexpr ColumnPlace kColumns[HandHistoryLayer::kColumnCount] = {
    {10, 90, 0}, {106, 86, 0}, {196, 28, 0.5f}, {226, 58, 1}, {300, 92, 0},
};

tw::Size winSize() { return tw::Director::getInstance()->getWinSize(); }

std::string dateText(std::int64_t seconds) {
    const auto time = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    char text[32];
    std::strftime(text, sizeof text, "%m-%d %H:%M", &local);
    return text;
}

// Drops the last UTF-8 character of `text`.
void dropLastCharacter(std::string& text) {
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) {
        text.pop_back();
    }
    if (!text.empty()) text.pop_back();
}

// Fits a label into `width` points: drawn smaller, down to kMinTextScale, and beyond that
// shortened at its end with "…".
void fitToWidth(tw::Label* label, float width) {
    std::string text = label->getString();
    while (!text.empty() && label->getContentSize().width * kMinTextScale > width) {
        dropLastCharacter(text);
        label->setString(text + "…");
    }
    const float natural = label->getContentSize().width;
    label->setScale(natural > width ? width / natural : 1.0f);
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

std::array<std::string, HandHistoryLayer::kColumnCount> HandHistoryLayer::rowColumns(
    const HandHistory::Entry& entry) {
    char score[16];
    std::snprintf(score, sizeof score, "%+d", entry.lScore);
    return {dateText(entry.startedAt), entry.place, entry.result, score, "发牌" + entry.verdict};
}

tw::Rect HandHistoryLayer::columnBox(int column) {
    const ColumnPlace& place = kColumns[std::clamp(column, 0, kColumnCount - 1)];
    return tw::Rect(place.x, 0, place.width, kRowHeight);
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
    m_pPreviousItem = PageArrows::previous([this](tw::Ref*) { showPage(m_nPage - 1); });
    m_pNextItem = PageArrows::next([this](tw::Ref*) { showPage(m_nPage + 1); });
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
        tw::MenuItem* row = makeRow(m_entries[static_cast<std::size_t>(i)], i - nFirst);
        row->setPosition(win.width / 2, kFirstRowY - (i - nFirst) * kRowSpacing);
        m_rows->addChild(row, kRowZ);
        m_rowItems.push_back(row);
    }
    m_pageLabel->setString(std::to_string(m_nPage + 1) + " / " + std::to_string(pageCount()));
}

// One label a column, each at its column's place whatever the other columns say.
tw::MenuItem* HandHistoryLayer::makeRow(const HandHistory::Entry& entry, int nRow) {
    auto* row = tw::MenuItemImage::create("history_row_icon.png", "history_row_select.png",
                                          [this, nRow](tw::Ref*) { openRow(nRow); });
    const std::array<std::string, kColumnCount> texts = rowColumns(entry);
    const float middle = row->getContentSize().height / 2;
    for (int column = 0; column < kColumnCount; ++column) {
        const ColumnPlace& place = kColumns[column];
        tw::Label* text =
            tw::Label::create(texts[static_cast<std::size_t>(column)], "Helvetica", kRowFontSize);
        text->setColor(tw::kColorWhite);
        text->setAnchorPoint(tw::Point(place.align, 0.5f));
        text->setPosition(place.x + place.align * place.width, middle);
        fitToWidth(text, place.width);
        row->addChild(text);
    }
    return row;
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
