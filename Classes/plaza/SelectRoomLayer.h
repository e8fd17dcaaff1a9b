#pragma once

#include "engine/core/RefPtr.h"
#include "engine/nodes/Layer.h"

namespace tw {
class MenuItem;
class Ref;
class Sprite;
}  // namespace tw
class GameServerInfo;

// SelectRoomLayer is one room tile of the room list: the room's name, a load mark that
// follows the room's online count (idle, normal, busy, full; a room holds 360 players) and a
// button over the whole tile that enters the room through the waiting screen.
class SelectRoomLayer : public tw::Layer {
  public:
    static constexpr unsigned kFullRoom = 360;
    static constexpr const char* kMarkPictures[] = {"state_idle_icon.png", "state_general_icon.png",
                                                    "state_hot_icon.png",
                                                    "state_houseFull_icon.png"};

    static SelectRoomLayer* roomWithServer(const tw::Rect& rect, GameServerInfo* server);
    bool initWithServer(const tw::Rect& rect, GameServerInfo* server);

    // The load state (1 idle to 4 full) of a room with `count` players online.
    static int loadStateOfCount(unsigned long count);
    void roomStateWithOnlineCount(unsigned long count);
    void setOnLineCount(unsigned long count);
    unsigned short getServerKindID() const;
    void enterRoomCallback(tw::Ref* sender);
    void update(float dt) override;

    int loadState() const { return m_nLoadState; }
    tw::Sprite* loadMark() const { return m_pLoadMark; }
    // The button over the whole tile.
    tw::MenuItem* enterItem() const { return m_pEnterItem; }
    GameServerInfo* serverInfo() const { return m_server.get(); }

  private:
    tw::RefPtr<GameServerInfo> m_server;
    tw::Rect m_rect;
    int m_nLoadState = 0;
    tw::Sprite* m_pLoadMark = nullptr;     // a child
    tw::MenuItem* m_pEnterItem = nullptr;  // a child of the tile's menu
};
