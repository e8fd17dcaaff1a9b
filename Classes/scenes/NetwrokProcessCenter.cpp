/*
 * Joins a table screen to a room client: server messages come in through it, and the player's
 * choices go out through it. initWithClientRequest stores the collaborators, registers the object
 * as client delegate and command sink, then builds the screen. The first update starts listening
 * and reports the table ready, so no table event is handled before the layers exist. Button
 * callbacks and the command sink methods mostly forward to the room client, changing only local
 * display state such as the start menu, the overlays and the trustee flag. The destructor takes
 * back the registrations, but only those still pointing at this object.
 */
#include "Classes/scenes/NetwrokProcessCenter.h"

#include <array>
#include <cstdio>

#include "Classes/history/OnlineHandKeeper.h"
#include "Classes/history/SharedHandHistory.h"
#include "Classes/platform/GameServerInfo.h"
#include "Classes/platform/GlobalUserData.h"
#include "Classes/platform/RoomClientRequest.h"
#include "Classes/platform/UserDictionary.h"
#include "Classes/platform/WireText.h"
#include "Classes/scenes/TableScreen.h"
#include "Classes/scenes/TableTitleButtons.h"
#include "Classes/scenes/TableTurnDisplay.h"
#include "Classes/shell/GameApplication.h"
#include "Classes/shell/SettingsLayer.h"
#include "Classes/table/GameProtocol.h"
#include "Classes/view/ChatLayer.h"
#include "Classes/view/SparrowCardLayer.h"
#include "Classes/view/StusteeStatusLayer.h"
#include "Classes/view/TimerBackLayer.h"
#include "Classes/view/UserFaceInfo.h"
#include "Classes/view/ViewSeat.h"
#include "Classes/widgets/BoxedNumber.h"
#include "engine/core/Create.h"
#include "engine/core/NotificationCenter.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TextureCache.h"
#include "engine/scenes/Director.h"

namespace {
// A plain pointer without ownership: init sets it, and the destructor clears it. It is null while
// no online table exists, so callers of sharedProcessCenter must check it.
NetwrokProcessCenter* s_sharedProcessCenter = nullptr;
tw::Size winSize() { return tw::Director::getInstance()->getWinSize(); }
}  // namespace

NetwrokProcessCenter* NetwrokProcessCenter::processWithClientRequest(RoomClientRequest* client,
                                                                     GameServerInfo* server,
                                                                     UserDictionary* users) {
    return tw::create<NetwrokProcessCenter>(&NetwrokProcessCenter::initWithClientRequest, client,
                                            server, users);
}

NetwrokProcessCenter* NetwrokProcessCenter::sharedProcessCenter() { return s_sharedProcessCenter; }

bool NetwrokProcessCenter::initWithClientRequest(RoomClientRequest* client, GameServerInfo* server,
                                                 UserDictionary* users) {
    // Refusing null here, before anything is registered, means a failed call leaves no delegate,
    // sink or shared pointer behind.
    if (!client || !server || !users) return false;
    m_roomClient = tw::RefPtr<RoomClientRequest>(client);
    m_roomClient->setDelegate(this);
    m_server = tw::RefPtr<GameServerInfo>(server);
    m_userDictionary = tw::RefPtr<UserDictionary>(users);
    // The seat is copied once from the application's user record. Without a record both numbers
    // keep 0xFFFF, their value for no seat.
    if (const GlobalUserData* own = ownRecord()) {
        m_wOwnTableID = own->wTableID;
        m_wOwnChairID = own->wChairID;
    }
    s_sharedProcessCenter = this;
    TableCommandSink::install(true, this);
    // The screen needs the server and table number set above, because its title is made from both.
    addScreen();
    displayUserInfo();
    scheduleUpdate();
    // The key names this repeating task so that the destructor can cancel it; the lambda holds a
    // bare this and must not run afterwards.
    schedule([this](float) { userReconnection(); }, kReconnectInterval, kReconnectKey);
    return m_tableLayer.get() != nullptr;
}

NetwrokProcessCenter::~NetwrokProcessCenter() {
    unschedule(kReconnectKey);
    // A newer table may have registered itself before this one is destroyed. Clearing without the
    // comparison would cut off the newer one's commands; the delegate check below follows the same
    // rule.
    if (s_sharedProcessCenter == this) {
        s_sharedProcessCenter = nullptr;
        TableCommandSink::install(true, nullptr);
    }
    removeEventListener();
    if (m_roomClient && m_roomClient->getDelegate() == this) m_roomClient->setDelegate(nullptr);
    // The clock is still null when init returned early on a null argument.
    if (m_clock) m_clock->stopTimer();
    tw::TextureCache::getInstance()->removeUnusedTextures();
}

// The first frame: the notifications are heard from now on, and the room server is told the
// table is ready; it answers with the table's scene.
void NetwrokProcessCenter::update(float) {
    // Makes update a one-time step; otherwise every frame would add listeners and report the table
    // ready again.
    unscheduleUpdate();
    addEventListener();
    keepHands();
    // Sent last, since the answer could otherwise arrive before the listeners and the hand keeper
    // are in place.
    m_roomClient->SendEnterTableOk();
}

// Hands the keeper three functions instead of values, so that chair, room name and player names
// are read when it asks and follow later changes of seat or players. They capture this, which is
// sound because the keeper is a member and is destroyed with the object.
void NetwrokProcessCenter::keepHands() {
    OnlineHandKeeper::Table table;
    table.ownChair = [this] { return m_wOwnChairID; };
    table.place = [this] {
        return std::string(fieldText(m_server->szServerName, sizeof m_server->szServerName));
    };
    table.names = [this] {
        std::array<std::string, GAME_PLAYER> names;
        for (int chair = 0; chair < GAME_PLAYER; ++chair) {
            // A chair without a user leaves its name as an empty string, so the array still has
            // one entry per chair.
            if (const GlobalUserData* user = getUserDataWithTableChair(chair)) {
                names[chair] = fieldText(user->szName, sizeof user->szName);
            }
        }
        return names;
    };
    m_handKeeper = std::make_unique<OnlineHandKeeper>(std::move(table), sharedHandHistory());
    m_handKeeper->observeRoomClient();
}

// The result scene is left with its button for the next hand (or its countdown).
void NetwrokProcessCenter::onEnter() {
    tw::Layer::onEnter();
    m_bResultShown = false;
}

GlobalUserData* NetwrokProcessCenter::ownRecord() const {
    GameApplication* app = GameApplication::shared();
    return app ? app->getUserData() : nullptr;
}

// Compares user IDs, not pointers, so a separate record of the same person also counts as the own
// user. If either record is missing the answer is false.
bool NetwrokProcessCenter::isOwnUser(const GlobalUserData* user) const {
    const GlobalUserData* own = ownRecord();
    return user && own && user->dwUserID == own->dwUserID;
}

// ---- screen -----------------------------------------------------------------------------

void NetwrokProcessCenter::addScreen() {
    const tw::Size win = winSize();
    TableScreen::addBackdrop(*this, 0);
    setRoomTitle();
    m_trusteeItem = TableTitleButtons::addFor(*this, 3);
    m_drawSign = tw::Sprite::create("huangzhuang.png");
    m_drawSign->setPosition(win.width / 2, 180);
    m_drawSign->setVisible(false);
    // Higher layers cover lower ones: title at 1, this sign at 3, start menu at 7, chat and
    // settings at 20.
    addChild(m_drawSign, 3);

    TableScreen::PlayLayers layers = TableScreen::addPlayLayers(*this);
    m_tableLayer = layers.table;
    m_clock = layers.clock;
    m_stusteeLayer = layers.trustee;
}

void NetwrokProcessCenter::setRoomTitle() {
    // Removing the old label by its tag lets the title be set again without stacking labels.
    removeChildByTag(kTagTitle);
    char title[96];
    // Table IDs count from 0 but are shown from 1, so wTableID 4 reads as table 5.
    std::snprintf(
        title, sizeof title, "%s\n%d号桌",
        std::string(fieldText(m_server->szServerName, sizeof m_server->szServerName)).c_str(),
        static_cast<int>(m_wOwnTableID) + 1);
    const tw::Size win = winSize();
    tw::Label* label =
        tw::Label::create(title, "Helvetica", 13, tw::Size{200, 40}, tw::TextAlignment::Center);
    label->setColor(tw::kColorWhite);
    label->setAnchorPoint(tw::Point{0.5f, 1});
    label->setPosition(win.width / 2, win.height);
    addChild(label, 1, kTagTitle);
}

// The start button, or the three piao buttons 100 points apart.
void NetwrokProcessCenter::addStartMenu(bool piao) {
    struct Choice {
        const char* normal;
        const char* selected;
        void (NetwrokProcessCenter::*callback)(tw::Ref*);
    };
    const Choice piaoChoices[] = {
        {"bupiao_icon.png", "bupiao_select.png", &NetwrokProcessCenter::bupiaoCallback},
        {"piaoone_icon.png", "piaoone_select.png", &NetwrokProcessCenter::piaooneCallback},
        {"piaotwo_icon.png", "piaotwo_select.png", &NetwrokProcessCenter::piaotwoCallback},
    };
    const Choice start{"btn_start_icon.png", "btn_start_select.png",
                       &NetwrokProcessCenter::startgameCallback};
    m_startMenu = tw::Menu::create();
    m_startMenu->setAnchorPoint(tw::Point{0, 0});
    float width = 0;
    const int count = piao ? 3 : 1;
    for (int i = 0; i < count; ++i) {
        const Choice& choice = piao ? piaoChoices[i] : start;
        // The member pointer is copied because choice refers to arrays local to this function,
        // which are gone by the time a button is pressed.
        auto callback = choice.callback;
        tw::MenuItemImage* item = tw::MenuItemImage::create(
            choice.normal, choice.selected,
            [this, callback](tw::Ref* sender) { (this->*callback)(sender); });
        item->setAnchorPoint(tw::Point{0, 0});
        item->setPosition(100.0f * static_cast<float>(i), 0);
        m_startMenu->addChild(item);
        width = item->getContentSize().width;
    }
    // The menu's origin is its left edge, so the span is needed to centre it. With items 90 wide,
    // the piao row spans 3 * 90 + 20 = 290, matching the last item's right edge at 200 + 90.
    const float span = piao ? 3 * width + 20 : width;
    m_startMenu->setPosition((winSize().width - span) / 2, 70);
    // Tab or the arrows choose among the piao bets; Return alone presses the start button.
    if (!piao) {
        m_startMenu->setDefaultKeyItem(
            dynamic_cast<tw::MenuItem*>(m_startMenu->getChildren().front()));
    }
    m_startMenu->setKeyboardEnabled(true);
    addChild(m_startMenu, 7);
}

// ---- buttons ----------------------------------------------------------------------------

void NetwrokProcessCenter::startgameCallback(tw::Ref*) {
    m_roomClient->SendUserReady();
    afterStartChoice();
}

void NetwrokProcessCenter::bupiaoCallback(tw::Ref*) { choosePiao(0); }
void NetwrokProcessCenter::piaooneCallback(tw::Ref*) { choosePiao(1); }
void NetwrokProcessCenter::piaotwoCallback(tw::Ref*) { choosePiao(2); }

// The bet goes out at once and the ready message follows kReadyAfterPiao (1 s) later, so the
// server gets them in that order. The table is cleared immediately, without waiting for either.
void NetwrokProcessCenter::choosePiao(int choice) {
    m_roomClient->OnPiaoCard(choice);
    tw::performSelector(this, kReadyAfterPiao, [this] { delaySendReady(); });
    afterStartChoice();
}

void NetwrokProcessCenter::delaySendReady() { m_roomClient->SendUserReady(); }

// Shared by start and piao: wipes what the last hand left on the table. The menu is only hidden,
// and may be null because it is not made until a table first stands idle.
void NetwrokProcessCenter::afterStartChoice() {
    if (m_startMenu) m_startMenu->setVisible(false);
    m_drawSign->setVisible(false);
    stopClockAndFaces();
    m_tableLayer->clearCardLayer();
}

// Only the request: the overlay and the table follow the room server's answer.
void NetwrokProcessCenter::setStusteeStatusCallback(tw::Ref*) {
    m_trusteeItem->setEnabled(false);
    m_stusteeLayer->item()->setEnabled(false);
    // The flag flips before the server answers, so isTrustee() already reports the requested
    // state. Both buttons stay disabled for kTrusteeButtonPause (2 s), which keeps a quick second
    // press from sending the opposite request.
    m_bTrustee = !m_bTrustee;
    m_roomClient->sendStusteeControl(m_bTrustee);
    tw::performSelector(this, kTrusteeButtonPause, [this] {
        m_trusteeItem->setEnabled(true);
        m_stusteeLayer->item()->setEnabled(true);
    });
}

// The first press creates the layer and later ones toggle it. If creation fails the pointer stays
// null, so the next press tries again. Opening chat hides the settings, and settingsCallback does
// the reverse, so the two never overlap.
void NetwrokProcessCenter::chatCallback(tw::Ref*) {
    if (!m_chatLayer) {
        m_chatLayer = ChatLayer::node();
        if (!m_chatLayer) return;
        m_chatLayer->setPhraseHandler([this](const std::string& phrase) {
            m_roomClient->sendChatMessage(0, phrase.c_str(), 0);
        });
        addChild(m_chatLayer, 20);
    } else {
        m_chatLayer->setIsVisible(!m_chatLayer->isOpen());
    }
    if (m_settingsLayer && m_settingsLayer->isVisible()) m_settingsLayer->setIsVisible(false);
}

void NetwrokProcessCenter::settingsCallback(tw::Ref*) {
    if (!m_settingsLayer) {
        m_settingsLayer = SettingsLayer::settingWithOver(true);
        if (!m_settingsLayer) return;
        addChild(m_settingsLayer, 20);
    } else {
        m_settingsLayer->setIsVisible(!m_settingsLayer->isVisible());
    }
    if (m_chatLayer && m_chatLayer->isOpen()) m_chatLayer->setIsVisible(false);
}

// ---- clock and panels -------------------------------------------------------------------

void NetwrokProcessCenter::setupTimer(tw::Node*, BoxedNumber* chair) {
    setupTimerDelay(chair, kClockSeconds);
}

void NetwrokProcessCenter::setupTimerLater(int chair, float delay) {
    // Only the chair number is captured; the boxed number is made when the delay has run out, so
    // nothing has to be kept alive meanwhile.
    m_turnClock.startLater(*this, delay,
                           [this, chair] { setupTimer(this, BoxedNumber::numberWithInt(chair)); });
}

void NetwrokProcessCenter::setupTimerDelay(BoxedNumber* chair, float seconds) {
    // A null chair leaves the clock and panels as they are.
    if (chair) TableTurnDisplay::showTurn(*this, *m_clock, chair->intValue(), seconds);
}

void NetwrokProcessCenter::stopUserFaceAction() { TableTurnDisplay::stopFaces(*this); }

void NetwrokProcessCenter::stopClockAndFaces() {
    TableTurnDisplay::stopClockAndFaces(*this, *m_clock);
}

void NetwrokProcessCenter::setUserReady(int chair, bool on) {
    // A chair that has no panel yet is skipped.
    if (UserFaceInfo* panel = panelOfChair(chair)) panel->showUserReady(on);
}

UserFaceInfo* NetwrokProcessCenter::panelOfChair(int chair) const {
    return TableTurnDisplay::panelOfChair(*this, chair);
}

// ---- the table's command sink -----------------------------------------------------------

void NetwrokProcessCenter::outCard(std::uint8_t cbCard) { m_roomClient->OnOutCard(cbCard); }

void NetwrokProcessCenter::operateCard(std::uint8_t cbCard, std::uint8_t cbCode) {
    m_roomClient->OnCardOperate(cbCard, cbCode);
}

void NetwrokProcessCenter::listenCard() { m_roomClient->OnListenCard(); }

void NetwrokProcessCenter::kouCard(const std::uint8_t* cbCards, int count) {
    // Limits the count to 0 through 4: 6 becomes 4 and -1 becomes 0.
    const int kept = count < 0 ? 0 : (count > 4 ? 4 : count);
    m_roomClient->OnSubKouCardWithData(cbCards, kept);
}

// Empty entries are skipped, so the result can be shorter than the player list. Callers must go by
// the chair number in each entry, not by its position.
std::vector<TableSeatedUser> NetwrokProcessCenter::seatedUsers() const {
    std::vector<TableSeatedUser> users;
    for (const tw::RefPtr<GlobalUserData>& user : m_playerList) {
        if (user) users.push_back(TableSeatedUser{user->wChairID, user->cbGender});
    }
    return users;
}
