/*
 * Builds one room tile from a server record, with the button at the back and the name and load
 * mark drawn above it. The first mark comes from a single update after init, which cancels its own
 * schedule; later counts arrive through setOnLineCount. Both ways end in roomStateWithOnlineCount,
 * which swaps the picture.
 */
#include "Classes/plaza/SelectRoomLayer.h"

#include <string>

#include "Classes/platform/GameServerInfo.h"
#include "Classes/platform/WireText.h"
#include "Classes/plaza/LoadingSceneLink.h"
#include "engine/core/Create.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/scenes/Director.h"

namespace {
tw::Label* whiteLabel(const std::string& text, tw::Point at) {
    tw::Label* label = tw::Label::create(text, "Helvetica", 16);
    label->setColor(tw::kColorWhite);
    label->setAnchorPoint(tw::Point(0, 0));
    label->setPosition(at);
    return label;
}
}  // namespace

SelectRoomLayer* SelectRoomLayer::roomWithServer(const tw::Rect& rect, GameServerInfo* server) {
    return tw::create<SelectRoomLayer>(&SelectRoomLayer::initWithServer, rect, server);
}

bool SelectRoomLayer::initWithServer(const tw::Rect& rect, GameServerInfo* server) {
    // A tile without a record is refused here, which lets the other methods use m_server
    // unchecked.
    if (!server) return false;
    m_rect = rect;
    m_server = tw::RefPtr<GameServerInfo>(server);
    setTouchEnabled(true);
    setContentSize(rect.size);
    setPosition(rect.origin);
    m_pEnterItem =
        tw::MenuItemImage::create("placeview_back.png", "placeview_select.png",
                                  [this](tw::Ref* sender) { enterRoomCallback(sender); });
    m_pEnterItem->setAnchorPoint(tw::Point(0, 0));
    m_pEnterItem->setPosition(0, 0);
    tw::Menu* menu = tw::Menu::create({m_pEnterItem});
    menu->setPosition(0, 0);
    addChild(menu, -1);
    addChild(whiteLabel(std::string(fieldText(server->szServerName, sizeof server->szServerName)),
                        tw::Point(50, 55)),
             1);
    addChild(whiteLabel("100", tw::Point(45, 15)), 1);
    scheduleUpdate();
    return true;
}

void SelectRoomLayer::update(float) {
    unscheduleAllSelectors();
    unscheduleUpdate();
    roomStateWithOnlineCount(m_server->dwOnLineCount);
}

int SelectRoomLayer::loadStateOfCount(unsigned long count) {
    // The division drops the fraction: 179 players give 17900 / 360 = 49 and state 1, 180 give 50
    // and state 2, 324 give 90 and state 4. A count above 360 also ends in state 4.
    const unsigned long percent = count * 100 / kFullRoom;
    if (percent <= 49) return 1;
    if (percent <= 69) return 2;
    if (percent <= 89) return 3;
    return 4;
}

void SelectRoomLayer::roomStateWithOnlineCount(unsigned long count) {
    const int state = loadStateOfCount(count);
    // The sprite is rebuilt only when the state changes. The starting value 0 is one that
    // loadStateOfCount does not return, so the first call makes a mark even for an empty room.
    if (state == m_nLoadState) return;
    m_nLoadState = state;
    if (m_pLoadMark) m_pLoadMark->removeFromParent();
    // States run from 1 to 4 and the pictures from 0 to 3, hence the minus one.
    m_pLoadMark = tw::Sprite::create(kMarkPictures[state - 1]);
    m_pLoadMark->setAnchorPoint(tw::Point(0, 0));
    m_pLoadMark->setPosition(115, 10);
    addChild(m_pLoadMark, 1);
}

void SelectRoomLayer::setOnLineCount(unsigned long count) { roomStateWithOnlineCount(count); }

unsigned short SelectRoomLayer::getServerKindID() const { return m_server->wKindID; }

void SelectRoomLayer::enterRoomCallback(tw::Ref*) {
    // The job carries a plain pointer, so it relies on this tile's reference to the record.
    // Pushing leaves the tile's scene on the stack below, and the reference with it.
    tw::Scene* loading = LoadingSceneLink::make({TargetRoomServer, false, m_server.get()});
    if (loading) tw::Director::getInstance()->pushScene(loading, false);
}
