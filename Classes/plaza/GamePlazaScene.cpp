/*
 * Builds a paged room list in two steps. Initialising makes the background, title, back button and
 * arrows; the first update then ends the updates, builds the pages of tiles and starts listening
 * for online counts. Page changes come in through scrolledToPageNumber, which sets the arrows'
 * visibility, while the arrows and the key focus only ask the view to move. Tiles are found again
 * by tag, both for the key ring and for the counts.
 */
#include "Classes/plaza/GamePlazaScene.h"

#include "Classes/platform/PlatformEvents.h"
#include "Classes/platform/ServerOnLineCount.h"
#include "Classes/plaza/ScrollLayer.h"
#include "Classes/plaza/ScrollView.h"
#include "Classes/plaza/SelectRoomLayer.h"
#include "Classes/widgets/GetScaleX.h"
#include "Classes/widgets/PageArrows.h"
#include "engine/core/Create.h"
#include "engine/core/NotificationCenter.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "engine/scenes/Director.h"

namespace {
tw::Size winSize() { return tw::Director::getInstance()->getWinSize(); }
}  // namespace

GamePlazaScene* GamePlazaScene::gameWithServerList(GameServerList* servers) {
    return tw::create<GamePlazaScene>(&GamePlazaScene::initWithServerList, servers);
}

// The observer's callback captures this, so it must not outlive the scene.
GamePlazaScene::~GamePlazaScene() { tw::NotificationCenter::shared().removeAllObservers(this); }

bool GamePlazaScene::initWithServerList(GameServerList* servers) {
    // A null list becomes an empty one, so later code can use m_servers unchecked.
    m_servers = servers ? tw::RefPtr<GameServerList>(servers)
                        : tw::RefPtr<GameServerList>::adopt(new GameServerList);
    // No page has index -1, so the first report, even of page 0, gets past the equality test in
    // setPageIndex.
    m_nPageIndex = -1;
    addScreen();
    scheduleUpdate();
    return true;
}

void GamePlazaScene::addScreen() {
    const tw::Size win = winSize();
    tw::Sprite* background = tw::Sprite::create("register_back.png");
    background->setScaleX(GetScaleX());
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background, 0);
    tw::Label* title = tw::Label::create("选择房间", "Helvetica", 20);
    title->setColor(tw::kColorWhite);
    title->setAnchorPoint(tw::Point(0.5f, 1));
    title->setPosition(win.width / 2, win.height - 10);
    addChild(title, 1);

    tw::MenuItem* back = tw::MenuItemImage::create("backmeun_icon.png", "backmeun_select.png",
                                                   [this](tw::Ref* s) { backCallback(s); });
    back->setAnchorPoint(tw::Point(0, 1));
    back->setPosition(10, win.height - 7);
    // Both arrows must exist before a page is reported: setPageIndex uses them without a null
    // test.
    m_pPreviousItem = PageArrows::previous([this](tw::Ref* s) { moveToPreviousPageCallback(s); });
    m_pNextItem = PageArrows::next([this](tw::Ref* s) { moveToNextPageCallback(s); });
    tw::Menu* menu = tw::Menu::create({back, m_pPreviousItem, m_pNextItem});
    menu->setPosition(0, 0);
    addChild(menu, 2);
    m_keyRing.setBackItem(back);
    m_keyRing.setFocusMoved([this](tw::MenuItem* item) { showPageOfRoom(item); });
}

void GamePlazaScene::onEnter() {
    tw::Layer::onEnter();
    tw::Director::getInstance()->getKeyDispatcher()->addDelegate(this, tw::Menu::kHandlerPriority);
}

void GamePlazaScene::onExit() {
    tw::Director::getInstance()->getKeyDispatcher()->removeDelegate(this);
    tw::Layer::onExit();
}

bool GamePlazaScene::keyPressed(const tw::KeyEvent& key) {
    if (!isShownOnStage()) return false;
    // The items are gathered anew for each key, so the ring sees the tiles made by the first
    // update; before that the list is empty.
    return m_keyRing.handle(key, roomItems());
}

std::vector<tw::MenuItem*> GamePlazaScene::roomItems() const {
    std::vector<tw::MenuItem*> items;
    for (ScrollLayer* page : m_pages) {
        for (int j = 0; j < kTilesPerPage; ++j) {
            // The cast gives null where a place has no tile, as on a part-filled last page.
            auto* tile = dynamic_cast<SelectRoomLayer*>(page->getChildByTag(kTagFirstTile + j));
            if (tile && tile->enterItem()) items.push_back(tile->enterItem());
        }
    }
    return items;
}

void GamePlazaScene::showPageOfRoom(tw::MenuItem* item) {
    ScrollView* view = scrollView();
    if (!view) return;
    for (int page = 0; page < view->pageCount(); ++page) {
        // Climbs from the button through its parents until one of them is the page being tested.
        for (tw::Node* node = item; node; node = node->getParent()) {
            if (node != view->pageAt(page)) continue;
            if (page != m_nPageIndex) view->goToPageNumber(page);
            return;
        }
    }
}

void GamePlazaScene::update(float) {
    unscheduleAllSelectors();
    unscheduleUpdate();
    initPlazaViewList();
    // Registered after the pages are built, so a count report finds its tiles.
    tw::NotificationCenter::shared().addObserver(
        this, EVENT_SERVER_ONLINECOUNT,
        [this](tw::Ref* counts) { updateServerOnLineCount(counts); });
}

// Column step 209 and row step 107 leave 20 between tiles, so a full page is a block of 398 by
// 194. In an 800 by 480 window tile 0 is at (201, 250), and tile 3, in column 1 and row 1, at
// (410, 143).
tw::Rect GamePlazaScene::tileRect(int index, const tw::Size& win) {
    const float column = static_cast<float>(index % 2);
    const float row = static_cast<float>(index / 2);
    return tw::Rect(column * 209 + (win.width - 398) / 2,
                    win.height - row * 107 - ((win.height - 194) / 2 + 87), kTileWidth,
                    kTileHeight);
}

void GamePlazaScene::initPlazaViewList() {
    const int count = static_cast<int>(m_servers->count());
    // An empty list gets no view; scrollView() then gives null, which its callers test for.
    if (count == 0) return;
    const tw::Size win = winSize();
    ScrollView* view = ScrollView::node();
    view->setDelegate(this);
    // Nine servers give pages starting at 0, 4 and 8, the last with one tile.
    for (int first = 0; first < count; first += kTilesPerPage) {
        ScrollLayer* page = ScrollLayer::node();
        for (int j = 0; j < kTilesPerPage && first + j < count; ++j) {
            SelectRoomLayer* tile = SelectRoomLayer::roomWithServer(
                tileRect(j, win), m_servers->at(static_cast<std::size_t>(first + j)));
            if (!tile) continue;
            tile->setAnchorPoint(tw::Point(0, 0));
            // The tag follows the place on the page, not the place in the whole list. The second
            // tile's tag equals kTagScrollView, but tiles are children of a page and the view is a
            // child of the scene.
            page->addChild(tile, 1, kTagFirstTile + j);
        }
        page->setTag(static_cast<int>(m_pages.size()));
        view->addPage(page);
        m_pages.push_back(page);
    }
    addChild(view, 1, kTagScrollView);
}

ScrollView* GamePlazaScene::scrollView() const {
    return dynamic_cast<ScrollView*>(getChildByTag(kTagScrollView));
}

void GamePlazaScene::scrolledToPageNumber(int page) { setPageIndex(page); }

void GamePlazaScene::setPageIndex(int page) {
    if (page == m_nPageIndex) return;
    m_nPageIndex = page;
    m_pPreviousItem->setVisible(page != 0);
    // With three pages, page 2 hides the next arrow; with a single page both arrows are hidden.
    m_pNextItem->setVisible(page != static_cast<int>(m_pages.size()) - 1);
}

void GamePlazaScene::moveToPreviousPageCallback(tw::Ref*) {
    if (ScrollView* view = scrollView()) view->goToPreviousPage();
}

void GamePlazaScene::moveToNextPageCallback(tw::Ref*) {
    if (ScrollView* view = scrollView()) view->goToNextPage();
}

void GamePlazaScene::backCallback(tw::Ref*) { tw::Director::getInstance()->popScene(); }

SelectRoomLayer* GamePlazaScene::getRoomServerWithKindID(unsigned short kind) const {
    for (ScrollLayer* page : m_pages) {
        for (int j = 0; j < kTilesPerPage; ++j) {
            auto* tile = dynamic_cast<SelectRoomLayer*>(page->getChildByTag(kTagFirstTile + j));
            if (tile && tile->getServerKindID() == kind) return tile;
        }
    }
    return nullptr;
}

void GamePlazaScene::updateServerOnLineCount(tw::Ref* object) {
    auto* counts = dynamic_cast<ServerOnLineCountList*>(object);
    if (!counts) return;
    for (const auto& count : *counts) {
        // Counts for kinds without a tile are passed over.
        if (SelectRoomLayer* tile = getRoomServerWithKindID(count->wKindID)) {
            tile->setOnLineCount(count->dwOnLineCount);
        }
    }
}
