/*
 * Runs the offline table screen against a table server in the same process. Seat commands come in
 * through TableCommandSink and go to the server by sendCommand; the server's events pass through
 * the hand recorder to the event methods here, which drive the table layer, the turn clock, the
 * panels and the sounds. A hand begins in startgameCallback and ends in gameEndEvent, which brings
 * the start button back at once or by way of showGameEnd. While the screen is up the application's
 * user data holds the offline player, and backGameCallback restores the saved one.
 */
#include "Classes/scenes/LocalGameProcessCenter.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "Classes/history/SharedHandHistory.h"
#include "Classes/platform/GlobalUserData.h"
#include "Classes/scenes/ComputerPlayerRoster.h"
#include "Classes/scenes/TableScreen.h"
#include "Classes/scenes/TableTitleButtons.h"
#include "Classes/scenes/TableTurnDisplay.h"
#include "Classes/shell/GameApplication.h"
#include "Classes/shell/SettingsLayer.h"
#include "Classes/table/GameEndInfo.h"
#include "Classes/table/GameListenCard.h"
#include "Classes/table/GameOperateNotify.h"
#include "Classes/table/GameOperateResult.h"
#include "Classes/table/GameOutCard.h"
#include "Classes/table/GameSendCard.h"
#include "Classes/table/GameStartInfo.h"
#include "Classes/table/LocalGameServer.h"
#include "Classes/view/ChatLayer.h"
#include "Classes/view/GameEndLayer.h"
#include "Classes/view/OperateNofifyControl.h"
#include "Classes/view/SparrowCardLayer.h"
#include "Classes/view/StusteeStatusLayer.h"
#include "Classes/view/TableAppFacts.h"
#include "Classes/view/TimerBackLayer.h"
#include "Classes/view/UserFaceInfo.h"
#include "Classes/widgets/BoxedNumber.h"
#include "Classes/widgets/SettingKeys.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/core/Create.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TextureCache.h"
#include "engine/scenes/Director.h"
#include "engine/storage/UserDefault.h"

namespace {

// Above the table layer (4), the panels (5) and the start button (7); below the overlays.
constexpr int kTitleBarZ = 8;

// Not an owning pointer: init sets it and the destructor clears it, so it is null while no offline
// game exists.
LocalGameProcessCenter* s_sharedProcessCenter = nullptr;

constexpr std::uint8_t kStatusSeated = 2;
constexpr std::uint8_t kStatusReady = 3;
// The own player has chair 0 and is first in m_playerList, followed by chairs 1 and up in order.
// So a chair number is also an index into the list, which playVoice relies on.
constexpr WORD kOwnChair = 0;

// The start button's height over the cleared table, and its gap above the draw sign after a
// drawn hand.
constexpr float kStartMenuY = 70;
constexpr float kStartMenuGapOverDrawSign = 4;

tw::Size winSize() { return tw::Director::getInstance()->getWinSize(); }

tw::RefPtr<GlobalUserData> makePlayer(const char* name, std::uint8_t gender, std::uint16_t face,
                                      WORD chair, std::uint8_t status) {
    auto user = tw::RefPtr<GlobalUserData>::adopt(new GlobalUserData());
    // snprintf cuts a name that is too long to the field and still ends it with a zero.
    std::snprintf(user->szName, sizeof user->szName, "%s", name);
    user->cbGender = gender;
    user->wFaceID = face;
    user->wChairID = chair;
    user->cbUserStatus = status;
    return user;
}

}  // namespace

LocalGameProcessCenter* LocalGameProcessCenter::gameProcess() {
    return tw::create<LocalGameProcessCenter>(&LocalGameProcessCenter::init);
}

LocalGameProcessCenter* LocalGameProcessCenter::sharedProcessCenter() {
    return s_sharedProcessCenter;
}

LocalGameProcessCenter::~LocalGameProcessCenter() {
    // If a newer game has already registered itself, its pointer and its command sink must survive
    // the end of this one.
    if (s_sharedProcessCenter == this) {
        s_sharedProcessCenter = nullptr;
        TableCommandSink::install(false, nullptr);
    }
    // The server is reference counted and its delegate is the recorder, which dies with this
    // object. Clearing it keeps a server that lives on from calling a destroyed recorder. The
    // server is null if init never got that far.
    if (m_tableServer) m_tableServer->setDelegate(nullptr);
    tw::TextureCache::getInstance()->removeUnusedTextures();
}

bool LocalGameProcessCenter::init() {
    s_sharedProcessCenter = this;
    TableCommandSink::install(false, this);
    // The players come before the screen, because addPanels builds its panels from m_playerList.
    displayUserInfo();
    addScreen();
    m_tableServer = tw::RefPtr<LocalGameServer>::adopt(new LocalGameServer());
    // The recorder stands between the server and this screen: it is the server's delegate and was
    // given this object to pass the events to. Making this object the delegate directly would
    // leave the hands unrecorded.
    m_recorder = std::make_unique<HandRecorder>(kOwnChair, this);
    m_recorder->setHandEnded([this](HandRecord& record) { keepHand(record); });
    m_tableServer->setDelegate(m_recorder.get());
    // With the setting off or missing no level is set, and the computer seats stay as the server
    // made them. The loop starts at 1 to leave out the own chair.
    if (tw::UserDefault::shared().getBoolForKey(SettingKeys::kIsStrongComputer, false)) {
        for (WORD wChairID = 1; wChairID < GAME_PLAYER; ++wChairID) {
            m_tableServer->setComputerSeat(wChairID, ComputerPlayerLevel::Strong);
        }
    }
    return m_tableLayer.get() != nullptr;
}

// Every finished hand goes into the hand history with its seed, so it replays with every
// hand open.
void LocalGameProcessCenter::keepHand(HandRecord& record) {
    record.place = HandRecord::kOfflinePlace;
    record.startedAt = static_cast<std::int64_t>(std::time(nullptr));
    for (const tw::RefPtr<GlobalUserData>& user : m_playerList) {
        // The chair is an index into names, so one outside the table, such as INVALID_CHAIR, must
        // not be written.
        if (user->wChairID < GAME_PLAYER) record.names[user->wChairID] = user->szName;
    }
    // The seed has to be read before the start button deals another hand, or the record would
    // carry the seed of the wrong deal.
    record.seed = m_tableServer->getHandSeed();
    sharedHandHistory().add(record);
}

// ---- players ----------------------------------------------------------------------------

void LocalGameProcessCenter::displayUserInfo() {
    m_playerList.clear();
    tw::RefPtr<GlobalUserData> own = makePlayer(kOwnName, 1, 0, kOwnChair, kStatusSeated);
    // The contents are copied, not the pointers, so code that already holds the application's user
    // object sees the offline player in it. The copy in m_savedUser is what backGameCallback puts
    // back.
    if (GameApplication* app = GameApplication::shared()) {
        m_savedUser = tw::RefPtr<GlobalUserData>::adopt(new GlobalUserData());
        *m_savedUser = *app->getUserData();
        *app->getUserData() = *own;
    }
    m_playerList.push_back(own);
    // Drawn in a statement of its own because C++ leaves the order of evaluating arguments open.
    // With both draws inside the call, the same random sequence could seat different players under
    // another compiler.
    const std::uint32_t first = tw::random32();
    const auto entries = ComputerPlayerRoster::pickTwo(first, tw::random32());
    for (WORD chair = 1; chair < GAME_PLAYER; ++chair) {
        // Chair 1 takes entry 0 and chair 2 takes entry 1. Only two players are picked, so a
        // larger GAME_PLAYER would need more entries.
        const ComputerPlayerRoster::Entry& entry = *entries[chair - 1];
        m_playerList.push_back(
            makePlayer(entry.name, entry.gender, entry.faceID, chair, kStatusReady));
    }
}

void LocalGameProcessCenter::addPanels() {
    for (const tw::RefPtr<GlobalUserData>& user : m_playerList) {
        UserFaceInfo* panel = UserFaceInfo::userFaceWithUser(user.get());
        // A panel that can't be made is skipped, which is why callers of panelOfChair test for
        // null.
        if (!panel) continue;
        panel->setAnchorPoint(tw::Point{0, 0});
        // The tag carries the chair, so chair 2 gets kTagFirstPanel + 2; addPanels must keep to
        // this numbering for a panel to be found by its chair.
        addChild(panel, 5, kTagFirstPanel + user->wChairID);
    }
}

UserFaceInfo* LocalGameProcessCenter::panelOfChair(int chair) const {
    return TableTurnDisplay::panelOfChair(*this, chair);
}

std::uint16_t LocalGameProcessCenter::ownChair() const { return kOwnChair; }

std::vector<TableSeatedUser> LocalGameProcessCenter::seatedUsers() const {
    std::vector<TableSeatedUser> users;
    for (const tw::RefPtr<GlobalUserData>& user : m_playerList) {
        users.push_back(TableSeatedUser{user->wChairID, user->cbGender});
    }
    return users;
}

// ---- screen -----------------------------------------------------------------------------

void LocalGameProcessCenter::addScreen() {
    const tw::Size win = winSize();
    // The bar, its title and buttons lie over the table: a long right-seat discard pile and
    // its last-discard arrow reach up to the window's top and pass under the bar.
    TableScreen::addBackdrop(*this, kTitleBarZ);
    tw::Label* title = tw::Label::create("本地房间", "Helvetica", 16);
    title->setColor(tw::kColorWhite);
    title->setAnchorPoint(tw::Point{0.5f, 1});
    title->setPosition(win.width / 2, win.height - 10);
    addChild(title, kTitleBarZ + 1);
    TableTitleButtons::addFor(*this, kTitleBarZ + 1);
    addStartMenu();
    m_drawSign = tw::Sprite::create("huangzhuang.png");
    m_drawSign->setPosition(win.width / 2, 180);
    // Hidden until a drawn hand; gameEndEvent shows it and startgameCallback hides it again.
    m_drawSign->setVisible(false);
    addChild(m_drawSign, 3);
    addPanels();

    TableScreen::PlayLayers layers = TableScreen::addPlayLayers(*this);
    m_tableLayer = layers.table;
    m_clock = layers.clock;
    m_stusteeLayer = layers.trustee;
    m_settingsLayer = SettingsLayer::settingWithOver(true);
    // Stopping the actions first keeps any that began with the layer's creation from changing the
    // scale set next. The layer then waits closed until settingsCallback shows it.
    m_settingsLayer->stopAllActions();
    m_settingsLayer->setScale(0);
    m_settingsLayer->setVisible(false);
    addChild(m_settingsLayer, 20);
}

void LocalGameProcessCenter::addStartMenu() {
    tw::MenuItemImage* start =
        tw::MenuItemImage::create("btn_start_icon.png", "btn_start_select.png",
                                  [this](tw::Ref* sender) { startgameCallback(sender); });
    start->setAnchorPoint(tw::Point{0, 0});
    start->setPosition(0, 0);
    m_startMenu = tw::Menu::create({start});
    m_startMenu->setDefaultKeyItem(start);
    m_startMenu->setKeyboardEnabled(true);
    m_startMenu->setAnchorPoint(tw::Point{0, 0});
    // The anchor is the lower left corner, so half of the space left over centres the button: a
    // window 480 wide and a button 100 wide give x = 190.
    m_startMenu->setPosition((winSize().width - start->getContentSize().width) / 2, kStartMenuY);
    addChild(m_startMenu, 7);
}

// After a drawn hand its tiles stay on the table, the own discards just where the start
// button stands over a cleared table: then the button stands above the draw sign instead.
void LocalGameProcessCenter::showStartMenu(bool overDrawnHand) {
    // Measured from the sign's top edge, so it follows the picture's size: a top edge at 200 puts
    // the button at 204.
    const float y = overDrawnHand ? m_drawSign->boundingBox().getMaxY() + kStartMenuGapOverDrawSign
                                  : kStartMenuY;
    m_startMenu->setPositionY(y);
    m_startMenu->setVisible(true);
}

// ---- clock and panels -------------------------------------------------------------------

void LocalGameProcessCenter::setupTimer(tw::Node*, BoxedNumber* chair) {
    // Without a chair the clock and the faces stay as they are.
    if (chair) TableTurnDisplay::showTurn(*this, *m_clock, chair->intValue(), kClockSeconds);
}

void LocalGameProcessCenter::setupTimerLater(int chair, float delay) {
    // The chair is captured as a number, since the event object it came from may be gone when the
    // delay is over. outCardEvent, operateResultEvent and gameEndEvent tell the same m_turnClock
    // that the turn has ended.
    m_turnClock.startLater(*this, delay,
                           [this, chair] { setupTimer(this, BoxedNumber::numberWithInt(chair)); });
}

void LocalGameProcessCenter::stopUserFaceAction() { TableTurnDisplay::stopFaces(*this); }

void LocalGameProcessCenter::stopClockAndFaces() {
    TableTurnDisplay::stopClockAndFaces(*this, *m_clock);
}

void LocalGameProcessCenter::playVoice(const char* kind, int chair) const {
    // Guards the index below; INVALID_CHAIR, for instance, plays nothing.
    if (chair < 0 || chair >= static_cast<int>(m_playerList.size())) return;
    // Any gender other than 2 uses voice 1, so a file name always ends in 1 or 2. With dialect 0,
    // the kind TING and gender 2 the file is 0_TING_2.wav.
    const int gender = m_playerList[chair]->cbGender == 2 ? 2 : 1;
    char file[64];
    std::snprintf(file, sizeof file, "%d_%s_%d.wav", TableAppFacts::dialect(), kind, gender);
    tw::SimpleAudioEngine::getInstance()->playEffect(file);
}

// ---- events -----------------------------------------------------------------------------

void LocalGameProcessCenter::gameStartEvent(GameStartInfo* info) {
    if (!info) return;
    // Holds a reference until the method returns, so the event object can't be destroyed by
    // something called in between.
    tw::RefPtr<GameStartInfo> keep(info);
    tw::SimpleAudioEngine::getInstance()->playEffect("GAME_START.wav");
    m_tableLayer->gameStartByInfo(info);
    for (int c = 0; c < GAME_PLAYER; ++c) {
        if (UserFaceInfo* panel = panelOfChair(c)) panel->showUserReady(false);
    }
    if (UserFaceInfo* banker = panelOfChair(info->wBankerUser)) banker->showBankerIcon(true);
    setupTimerLater(info->wBankerUser, kBankerClockDelay);
}

void LocalGameProcessCenter::sendCardEvent(GameSendCard* card) {
    if (!card) return;
    // The card is shown after kDrawDelay and the clock starts after its own kDrawClockDelay. The
    // method itself returns at once, before either has happened.
    m_tableLayer->performSelector(&SparrowCardLayer::gameSendCard, card, kDrawDelay);
    setupTimerLater(card->wSendCardUser, kDrawClockDelay);
}

void LocalGameProcessCenter::outCardEvent(GameOutCard* card) {
    if (!card) return;
    tw::RefPtr<GameOutCard> keep(card);
    tw::SimpleAudioEngine::getInstance()->playEffect("OUT_CARD.wav");
    m_tableLayer->gameOutCard(this, card);
    m_turnClock.turnEnded();
    stopClockAndFaces();
}

void LocalGameProcessCenter::operateNofifyEvent(GameOperateNotify* notify) {
    if (!notify) return;
    m_tableLayer->performSelector(&SparrowCardLayer::gameOperateNotify, notify, kOfferDelay);
    // The clock goes to the own chair because it is the own player who has to answer the offer.
    setupTimerLater(ownChair(), kOfferClockDelay);
}

void LocalGameProcessCenter::operateResultEvent(GameOperateResult* result) {
    if (!result) return;
    tw::RefPtr<GameOperateResult> keep(result);
    m_turnClock.turnEnded();
    // The own claim is shown at once, as the answer to the player's press; another seat's claim
    // waits kOthersClaimDelay. The clock below moves to the claiming seat without a delay in both
    // cases.
    if (result->wOperateUser == ownChair()) {
        m_tableLayer->gameOperateResult(this, result);
    } else {
        m_tableLayer->performSelector(&SparrowCardLayer::gameOperateResult, result,
                                      kOthersClaimDelay);
    }
    setupTimer(this, BoxedNumber::numberWithInt(result->wOperateUser));
}

void LocalGameProcessCenter::listenCardEvent(GameListenCard* card) {
    if (!card) return;
    tw::RefPtr<GameListenCard> keep(card);
    m_tableLayer->stratListenCard(card);
    if (UserFaceInfo* panel = panelOfChair(card->wChairID)) panel->showMingIcon(true);
    playVoice("TING", card->wChairID);
}

void LocalGameProcessCenter::gameUpdateCard(GameListenCard* card) {
    if (!card) return;
    tw::RefPtr<GameListenCard> keep(card);
    m_tableLayer->showListenCard(this, card);
}

void LocalGameProcessCenter::gameEndEvent(GameEndInfo* info) {
    if (!info) return;
    tw::RefPtr<GameEndInfo> keep(info);
    // The turn and its clock are ended first, so that nothing keeps counting while the final hands
    // are shown.
    m_turnClock.turnEnded();
    stopClockAndFaces();
    m_tableLayer->setTouchEnabled(false);
    // Trustee mode lasts for one hand at most: it is switched off here, and the player has to
    // choose it again in the next one.
    if (m_bTrustee) {
        m_bTrustee = false;
        if (UserFaceInfo* own = panelOfChair(ownChair())) own->showUserTrustee(false);
    }
    // setStusteeStatusCallback passes m_bTrustee to setHidden, so false is the value that fits the
    // mode just ended.
    m_stusteeLayer->setHidden(false);
    m_tableLayer->operateControl()->setHidden(true, 0);
    m_tableLayer->showUserCardAfterGameEnd(this, info);
    // Stops at the first chair with a winning kind: if chairs 1 and 2 both had one, only chair 1
    // would get the sign and the voice.
    for (int c = 0; c < GAME_PLAYER; ++c) {
        if (info->dwChiHuKind[c] == 0) continue;
        m_tableLayer->showHuCardActionWithUser(m_tableLayer->convertUserChirdId(c),
                                               static_cast<std::uint8_t>(info->dwChiHuKind[c]));
        playVoice("CHI_HU", c);
        break;
    }
    // No providing and no leaving player means a drawn hand: its tiles stay on the table and the
    // start button comes back at once. If either is set, also when a player left, the result scene
    // follows after kResultDelay.
    if (info->wProvideUser == INVALID_CHAIR && info->wLeftUser == INVALID_CHAIR) {
        showStartMenu(true);
        m_drawSign->setVisible(true);
        tw::SimpleAudioEngine::getInstance()->playEffect("GAME_LOST.wav");
    } else {
        performSelector(&LocalGameProcessCenter::showGameEnd, info, kResultDelay);
    }
    for (int c = 0; c < GAME_PLAYER; ++c) {
        UserFaceInfo* panel = panelOfChair(c);
        if (!panel) continue;
        // The computer players are marked ready for the next hand at once; the own player gets no
        // mark, as the hand waits for the start button.
        if (c != ownChair()) panel->showUserReady(true);
        panel->showBankerIcon(false);
        panel->showMingIcon(false);
    }
}

void LocalGameProcessCenter::showGameEnd(tw::Node*, GameEndInfo* record) {
    showStartMenu(false);
    // Made before clearCardLayer below, because it is given the table layer with the finished hand
    // still on it.
    GameEndLayer* result = GameEndLayer::layerWithData(record, m_tableLayer.get(), m_playerList);
    if (result) {
        tw::Scene* scene = tw::Scene::create();
        scene->addChild(result);
        // Pushed, not replaced: the game's scene stays underneath, already cleared and with its
        // start button showing, for when the result is closed. If no result layer could be made,
        // the player is left with that same table.
        tw::Director::getInstance()->pushScene(scene);
    }
    m_tableLayer->clearCardLayer();
    stopUserFaceAction();
}

// ---- seat commands ----------------------------------------------------------------------

void LocalGameProcessCenter::sendCommand(std::uint16_t subCommand, const void* data,
                                         std::uint16_t size) {
    const WORD chair = TableAppFacts::ownUserChair();
    // A refused command is only logged. Nothing is changed on the screen here, since the table is
    // updated by the server's events.
    if (!m_tableServer->OnGameWithCommand(subCommand, data, size, chair)) {
        tw::log("offline game: the table refused seat command %u", subCommand);
    }
}

void LocalGameProcessCenter::outCard(std::uint8_t cbCard) {
    CMD_S_OutCard message{};
    message.wOutCardUser = TableAppFacts::ownUserChair();
    message.cbOutCardData = cbCard;
    sendCommand(SUB_C_OUT_CARD, &message, sizeof message);
}

void LocalGameProcessCenter::operateNotifyProcess(std::uint8_t cbCard, std::uint8_t cbCode) {
    // The braces set all fields to zero, so the entries of cbOperateCard after the first go out as
    // 0.
    CMD_C_OperateCard message{};
    message.cbOperateCode = cbCode;
    message.cbOperateCard[0] = cbCard;
    sendCommand(SUB_C_OPERATE_CARD, &message, sizeof message);
}

void LocalGameProcessCenter::operateCard(std::uint8_t cbCard, std::uint8_t cbCode) {
    operateNotifyProcess(cbCard, cbCode);
}

void LocalGameProcessCenter::sendListenCard() { sendCommand(SUB_C_LISTEN_CARD, nullptr, 0); }

void LocalGameProcessCenter::sendKoucard(const std::uint8_t* cbCards, int count) {
    CMD_C_KouCard message{};
    // Limits the copy to the four cards the message is meant to carry: a count of -1 becomes 0, 3
    // stays 3 and 6 becomes 4. A negative count passed on to memcpy would turn into a huge size.
    const int kept = count < 0 ? 0 : (count > 4 ? 4 : count);
    if (cbCards) std::memcpy(message.cbKouCard, cbCards, static_cast<std::size_t>(kept));
    message.cbKouCount = static_cast<BYTE>(kept);
    sendCommand(SUB_C_KOU_CARD, &message, sizeof message);
}

// ---- buttons ----------------------------------------------------------------------------

void LocalGameProcessCenter::startgameCallback(tw::Ref*) {
    // The old hand is cleared before the server starts: the start leads to gameStartEvent, which
    // lays out the new hand, and clearing afterwards could wipe it.
    m_tableLayer->clearCardLayer();
    stopUserFaceAction();
    m_tableServer->OnEventGameStart();
    m_startMenu->setVisible(false);
    m_drawSign->setVisible(false);
}

void LocalGameProcessCenter::setStusteeStatusCallback(tw::Ref*) {
    // The flag changes first, so whatever the table layer does in stusteeStatusSendCard already
    // happens under the new mode. That call is made only when the mode is switched on.
    m_bTrustee = !m_bTrustee;
    if (m_bTrustee) m_tableLayer->stusteeStatusSendCard(this, nullptr);
    m_stusteeLayer->setHidden(m_bTrustee);
    if (UserFaceInfo* own = panelOfChair(ownChair())) own->showUserTrustee(m_bTrustee);
}

void LocalGameProcessCenter::chatCallback(tw::Ref*) {
    // The chat layer is made on the first press and kept; later presses only open or close it. If
    // it could not be made, the pointer stays null and the next press tries again.
    if (!m_chatLayer) {
        m_chatLayer = ChatLayer::node();
        if (m_chatLayer) addChild(m_chatLayer, 20);
    } else {
        m_chatLayer->setIsVisible(!m_chatLayer->isOpen());
    }
    // Chat and settings share the same z order, so opening one closes the other; settingsCallback
    // does the same the other way round.
    if (m_settingsLayer->isVisible()) m_settingsLayer->setIsVisible(false);
}

void LocalGameProcessCenter::settingsCallback(tw::Ref*) {
    m_settingsLayer->setIsVisible(!m_settingsLayer->isVisible());
    if (m_chatLayer && m_chatLayer->isOpen()) m_chatLayer->setIsVisible(false);
}

// Leaves the offline game for the scene under it. With the result scene over the game the
// game is not the running scene; then everything above the main menu goes at once.
void LocalGameProcessCenter::backGameCallback(tw::Ref*) {
    // Restored before the scene changes, so the screen below finds the real user again. Whatever
    // the offline game changed in the user data is dropped. m_savedUser is null if there was no
    // application when the game began.
    if (GameApplication* app = GameApplication::shared(); app && m_savedUser) {
        *app->getUserData() = *m_savedUser;
    }
    tw::Director* director = tw::Director::getInstance();
    tw::Node* running = director->getRunningScene();
    // With the menu, the game and the result on the stack, the running scene is the result and not
    // this layer's parent. A single pop would only uncover the game again.
    if (running && running != getParent()) {
        director->popToRootScene();
    } else {
        director->popScene();
    }
}
