#pragma once

#include <vector>

#include "Classes/platform/PlazaClientReponse.h"
#include "Classes/plaza/ScrollViewDelegate.h"
#include "engine/core/RefPtr.h"
#include "engine/input/KeyDelegate.h"
#include "engine/nodes/KeyFocusRing.h"
#include "engine/nodes/Layer.h"

namespace tw {
class MenuItem;
class Ref;
}  // namespace tw
class ScrollLayer;
class ScrollView;
class SelectRoomLayer;
class ServerOnLineCount;

// GamePlazaScene is the room list after a login: pages of four room tiles, two by two and
// centred, flipped by dragging or with the arrow buttons; each tile's load mark follows the
// online counts the room servers report. Touching a tile enters that room. From the keyboard
// the rooms of every page are one focus ring: Tab and the arrows move round it (turning to
// the focused room's page), Return or Space enters the room, Escape goes back.
class GamePlazaScene : public tw::Layer, public ScrollViewDelegate, public tw::KeyDelegate {
  public:
    static constexpr int kTilesPerPage = 4;
    static constexpr int kTagFirstTile = 100;
    static constexpr int kTagScrollView = 101;
    static constexpr float kTileWidth = 189;
    static constexpr float kTileHeight = 87;

    static GamePlazaScene* gameWithServerList(GameServerList* servers);
    bool initWithServerList(GameServerList* servers);
    ~GamePlazaScene() override;

    void initPlazaViewList();
    void setPageIndex(int page);
    void scrolledToPageNumber(int page) override;
    void moveToPreviousPageCallback(tw::Ref* sender);
    void moveToNextPageCallback(tw::Ref* sender);
    void backCallback(tw::Ref* sender);
    SelectRoomLayer* getRoomServerWithKindID(unsigned short kind) const;
    void updateServerOnLineCount(tw::Ref* counts);
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    bool keyPressed(const tw::KeyEvent& key) override;

    // The rectangle of tile `index` (0 to 3) of a page in a window of size `win`.
    static tw::Rect tileRect(int index, const tw::Size& win);

    ScrollView* scrollView() const;
    int pageIndex() const { return m_nPageIndex; }
    tw::MenuItem* previousItem() const { return m_pPreviousItem; }
    tw::MenuItem* nextItem() const { return m_pNextItem; }
    const std::vector<ScrollLayer*>& pages() const { return m_pages; }
    // The rooms' buttons in list order, the key ring's items.
    std::vector<tw::MenuItem*> roomItems() const;
    tw::MenuItem* keyFocusItem() const { return m_keyRing.focus(); }

  private:
    void addScreen();
    void showPageOfRoom(tw::MenuItem* item);

    tw::RefPtr<GameServerList> m_servers;
    std::vector<ScrollLayer*> m_pages;  // children of the view
    tw::MenuItem* m_pPreviousItem = nullptr;
    tw::MenuItem* m_pNextItem = nullptr;
    int m_nPageIndex = -1;
    tw::KeyFocusRing m_keyRing;  // over the room tiles' buttons
};
