/*
 * Replays a recorded hand on the ordinary table layer. The record's messages are first run through
 * one ReplayTable and a copy of it is kept after each shown message; stepping and playing then
 * only choose which copy to draw. While the layer is open it is the offline command sink, and the
 * application's user record holds the recorded own player. The destructor undoes both, and leave()
 * puts the user back earlier, before the scene below returns.
 */
#include "Classes/scenes/HandReplayLayer.h"

#include <cstdio>
#include <optional>

#include "Classes/platform/GlobalUserData.h"
#include "Classes/rules/FairShuffle.h"
#include "Classes/scenes/ReplayStatus.h"
#include "Classes/scenes/TableScreen.h"
#include "Classes/shell/GameApplication.h"
#include "Classes/table/GameEndInfo.h"
#include "Classes/table/GameProtocol.h"
#include "Classes/view/SparrowCardControl.h"
#include "Classes/view/SparrowCardLayer.h"
#include "Classes/view/UserFaceInfo.h"
#include "engine/core/Create.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/scenes/Director.h"

namespace {

// Above the table layer (4) and the panels (5), as the game scenes lay out their title bar.
constexpr int kTitleBarZ = 8;
// One key for the play timer, so that pausing, leaving and a change of speed all reach the same
// timer.
constexpr const char* kPlayKey = "replay-play";
// Below the wall count (its plate reaches down to y 225) and between the side seats' piles.
constexpr float kVerdictY = 211;
constexpr float kCaptionY = 193;
constexpr float kStepY = 176;
constexpr float kCaptionMaxWidth = 220;
const tw::Color3B kVerdictColour{255, 214, 102};
const tw::Color3B kMismatchColour{255, 96, 80};

tw::Size winSize() { return tw::Director::getInstance()->getWinSize(); }

// The messages that change what the table shows.
bool isShownStep(WORD wSubCmdID) {
    // Other messages are still applied to the table in buildFrames(); they just get no frame of
    // their own, so their effect appears with the next shown step.
    return wSubCmdID == SUB_S_GAME_START || wSubCmdID == SUB_S_SEND_CARD ||
           wSubCmdID == SUB_S_OUT_CARD || wSubCmdID == SUB_S_OPERATE_RESULT ||
           wSubCmdID == SUB_S_LISTEN_CARD || wSubCmdID == SUB_S_UPDATE_CARD ||
           wSubCmdID == SUB_S_GAME_END;
}

tw::Label* addLabel(tw::Node* parent, const std::string& text, float size, tw::Point at,
                    tw::Point anchor, int z) {
    tw::Label* label = tw::Label::create(text, "Helvetica", size);
    label->setColor(tw::kColorWhite);
    label->setAnchorPoint(anchor);
    label->setPosition(at.x, at.y);
    parent->addChild(label, z);
    return label;
}

}  // namespace

// If the layer cannot be made, the scene comes back without children. HandHistoryLayer::openRow()
// tests for that and shows an alert instead of opening it.
tw::Scene* HandReplayLayer::sceneWithRecord(const HandRecord& record) {
    tw::Scene* scene = tw::Scene::create();
    if (HandReplayLayer* layer = layerWithRecord(record)) scene->addChild(layer);
    return scene;
}

HandReplayLayer* HandReplayLayer::layerWithRecord(const HandRecord& record) {
    return tw::create<HandReplayLayer>(&HandReplayLayer::initWithRecord, record);
}

HandReplayLayer::~HandReplayLayer() {
    // Removes the sink only if it is still this layer, so that one installed since by another
    // owner stays in place.
    if (TableCommandSink::ofMode(false) == this) TableCommandSink::install(false, nullptr);
    restoreOwnUser();
}

// Copies the recorded player into the application's user object instead of replacing the object,
// so pointers to it stay valid and ApplicationTableFacts reports the recorded chair. Needs
// makePlayers() to have filled m_players, and the old values to be saved before they are
// overwritten.
void HandReplayLayer::seatOwnUser() {
    GameApplication* app = GameApplication::shared();
    if (!app) return;
    m_savedUser = tw::RefPtr<GlobalUserData>::adopt(new GlobalUserData());
    *m_savedUser = *app->getUserData();
    m_bSavedNetworkGame = app->isNetworkGame;
    *app->getUserData() = *m_players[m_record.wOwnChair];
    app->isNetworkGame = false;
}

void HandReplayLayer::restoreOwnUser() {
    GameApplication* app = GameApplication::shared();
    if (!app || !m_savedUser) return;
    *app->getUserData() = *m_savedUser;
    app->isNetworkGame = m_bSavedNetworkGame;
    // Dropping the saved copy makes a second call do nothing, so the destructor after leave()
    // cannot write old values over newer ones.
    m_savedUser.reset();
}

// The order matters. Frames come first, so a record that yields none fails before the sink or the
// user record is touched. The players must exist before seatOwnUser() and addPanels() index them
// by chair, and the labels and the table layer before show() fills them.
bool HandReplayLayer::initWithRecord(const HandRecord& record) {
    m_record = record;
    m_verdict = verifyHand(record);
    m_bOpen = m_verdict.isFair();
    buildFrames();
    if (m_frames.empty()) return false;
    TableCommandSink::install(false, this);
    makePlayers();
    seatOwnUser();
    addScreen();
    addPanels();
    addControls();
    show(0);
    return m_tableLayer.get() != nullptr;
}

// One frame after each shown message, from the deal on; with a matching seed every hand is
// known from the start.
void HandReplayLayer::buildFrames() {
    // An order is passed on only for a fair verdict; otherwise the table gets an empty optional
    // and the hands are not opened.
    std::optional<DealingOrder> order;
    if (m_bOpen) order = dealingOrder(*m_record.seed);
    ReplayTable table(m_record.wOwnChair, order);
    for (const HandRecord::Message& message : m_record.messages) {
        table.apply(message);
        // Stores a copy of the whole table, so going back needs no undoing of messages. Messages
        // before the start are applied without a frame, which makes frame 0 the first shown step
        // of a started hand.
        if (table.isStarted() && isShownStep(message.wSubCmdID)) m_frames.push_back(table);
    }
}

void HandReplayLayer::addScreen() {
    const tw::Size win = winSize();
    TableScreen::addBackdrop(*this, kTitleBarZ);
    addLabel(this, "牌局回放 · " + m_record.place, 15, {win.width / 2, win.height - 11}, {0.5f, 1},
             kTitleBarZ + 1);
    // The middle of the table, free of the clock in a replay: the verdict, what the moment
    // did and how far the replay is.
    const bool bMismatch = m_verdict.status == HandVerdict::Status::Mismatch;
    tw::Label* verdict = addLabel(this, std::string("发牌") + m_verdict.word(), 13,
                                  {win.width / 2, kVerdictY}, {0.5f, 0.5f}, 9);
    verdict->setColor(bMismatch ? kMismatchColour : kVerdictColour);
    if (bMismatch) {
        addLabel(this, m_verdict.detail, 11, {win.width / 2, kStepY - 16}, {0.5f, 0.5f}, 9)
            ->setColor(kMismatchColour);
    }
    m_captionLabel = addLabel(this, "", 14, {win.width / 2, kCaptionY}, {0.5f, 0.5f}, 9);
    m_stepLabel = addLabel(this, "", 11, {win.width / 2, kStepY}, {0.5f, 0.5f}, 9);
    m_tableLayer = tw::RefPtr<SparrowCardLayer>(SparrowCardLayer::cardLayer());
    if (m_tableLayer) addChild(m_tableLayer.get(), 4);
}

void HandReplayLayer::makePlayers() {
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        auto user = tw::RefPtr<GlobalUserData>::adopt(new GlobalUserData());
        // A name longer than szName is cut to fit, with its closing zero kept.
        std::snprintf(user->szName, sizeof user->szName, "%s", m_record.names[wChairID].c_str());
        user->wChairID = wChairID;
        // Pushed in chair order, so that a chair number is also the index into m_players.
        m_players.push_back(user);
    }
}

void HandReplayLayer::addPanels() {
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        UserFaceInfo* panel = UserFaceInfo::userFaceWithUser(m_players[wChairID].get());
        if (!panel) continue;
        panel->setAnchorPoint(tw::Point{0, 0});
        addChild(panel, 5);
        // The panels are built once and not touched by show(), so the banker is taken from the
        // first frame and holds for the whole replay.
        panel->showBankerIcon(wChairID == m_frames.front().bankerUser());
    }
}

// The title bar's buttons: back, play or pause, forward and speed, and leaving; from the
// keyboard Tab and the arrows go over them, Return presses, Escape leaves.
void HandReplayLayer::addControls() {
    const tw::Size win = winSize();
    const float y = win.height - 20;
    auto button = [this, y, &win](const char* stem, float dx, std::function<void()> action) {
        tw::MenuItemImage* item = tw::MenuItemImage::create(std::string(stem) + "_icon.png",
                                                            std::string(stem) + "_select.png",
                                                            [action](tw::Ref*) { action(); });
        item->setPosition(win.width / 2 + dx, y);
        return item;
    };
    // Play and pause share one place and one action; togglePlay() keeps exactly one of them
    // visible.
    m_playItem = button("replay_play", -95, [this] { togglePlay(); });
    m_pauseItem = button("replay_pause", -95, [this] { togglePlay(); });
    m_pauseItem->setVisible(false);
    tw::Menu* menu =
        tw::Menu::create({button("replay_back", -150, [this] { stepBack(); }), m_playItem,
                          m_pauseItem, button("replay_forward", 95, [this] { stepForward(); }),
                          button("replay_speed", 150, [this] { nextSpeed(); })});
    tw::MenuItemImage* back = tw::MenuItemImage::create("back_icon.png", "back_select.png",
                                                        [this](tw::Ref*) { leave(); });
    back->setPosition(win.width - 25, 20);
    // Last in the menu, so the keys reach it after the replay's own buttons.
    menu->addChild(back, static_cast<int>(menu->getChildrenCount()));
    menu->setPosition(0, 0);
    menu->setKeyboardEnabled(true, back);
    addChild(menu, kTitleBarZ + 1);
}

// Draws a frame from nothing, whichever frame was shown before, so steps forward, back and to the
// start take the same path. The callers keep nStep between 0 and stepCount() - 1.
void HandReplayLayer::show(int nStep) {
    m_nStep = nStep;
    const ReplayTable& table = shown();
    m_tableLayer->clearCardLayer();
    // The end opens every hand as the table does when a hand ends, the winning tile apart.
    const bool bOver = table.gameEnd().has_value();
    // Knowing every tile, the replay shows the side seats' draws too; but not at the end,
    // where the table lays the winning tile apart itself and a shown draw would stand twice.
    for (SparrowCardControl* side : {m_tableLayer->leftDisplay(), m_tableLayer->rightDisplay()}) {
        side->setDrawnTileShown(m_bOpen && !bOver);
    }
    // The status carries the open hands only while the hand runs; at the end the call below opens
    // them.
    tw::RefPtr<GameStatusPlay> status = replayStatus(table, m_bOpen && !bOver);
    m_tableLayer->recoverySceneUnderUserOffLine(status.get());
    if (bOver) {
        auto end = tw::RefPtr<GameEndInfo>::adopt(new GameEndInfo(*table.gameEnd()));
        m_tableLayer->showUserCardAfterGameEnd(nullptr, end.get());
    }
    // The qualified name calls the base class's version directly, past any override in the table
    // layer. It is repeated after each redraw, so the table takes no touches during a replay.
    m_tableLayer->tw::Layer::setTouchEnabled(false);
    m_caption = table.gameEnd() ? resultText() : table.lastAction();
    m_captionLabel->setString(m_caption);
    // A long result line (long names) is drawn smaller rather than over the piles.
    const float width = m_captionLabel->getContentSize().width;
    // A caption 275 points wide is drawn at 220 / 275 = 0.8. The scale is set at every step, so a
    // short caption after a long one returns to full size.
    m_captionLabel->setScale(width > kCaptionMaxWidth ? kCaptionMaxWidth / width : 1.0f);
    showProgress();
}

// Called for a new step and for a new speed, as the label shows both: the fifth of 60 frames at
// double speed reads "5/60  ×2".
void HandReplayLayer::showProgress() {
    m_stepLabel->setString(std::to_string(m_nStep + 1) + "/" + std::to_string(stepCount()) + "  ×" +
                           std::to_string(m_nSpeed));
}

// Valid only on a frame whose hand has ended, since it reads gameEnd() without testing it; show()
// checks first.
std::string HandReplayLayer::resultText() const {
    const CMD_S_GameEnd& end = *shown().gameEnd();
    std::string text = "结算";
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        // The two scores are shown as one sum: 8 and 2 give "+10", 3 and -5 give "-2", and zero
        // has no sign.
        const LONG lScore = end.lGameScore[wChairID] + end.lPiaoScore[wChairID];
        text += "  " + m_record.names[wChairID] + (lScore > 0 ? "+" : "") + std::to_string(lScore);
    }
    return text;
}

const std::string& HandReplayLayer::caption() const { return m_caption; }

// Serves both the button and the play timer. On the last frame a running replay stops itself, and
// a paused one stays as it is.
void HandReplayLayer::stepForward() {
    if (m_nStep + 1 < stepCount()) {
        show(m_nStep + 1);
    } else if (m_bPlaying) {
        togglePlay();
    }
}

void HandReplayLayer::stepBack() {
    // Does not pause a running replay: the timer goes on from the earlier frame.
    if (m_nStep > 0) show(m_nStep - 1);
}

void HandReplayLayer::togglePlay() {
    m_bPlaying = !m_bPlaying;
    m_playItem->setVisible(!m_bPlaying);
    m_pauseItem->setVisible(m_bPlaying);
    if (m_bPlaying) {
        // Play pressed on the last frame starts over from the first; without this the first tick
        // would only stop it again.
        if (m_nStep + 1 >= stepCount()) show(0);
        schedulePlay();
    } else {
        unschedule(kPlayKey);
    }
}

void HandReplayLayer::nextSpeed() {
    // Doubles until kMaxSpeed is reached, then returns to 1.
    m_nSpeed = m_nSpeed >= kMaxSpeed ? 1 : m_nSpeed * 2;
    showProgress();
    // A timer keeps the interval it was scheduled with, so a running one has to be set up again to
    // take the new speed.
    if (m_bPlaying) schedulePlay();
}

void HandReplayLayer::schedulePlay() {
    // The old timer goes first, so that only one runs under the key. At speed 2 the new interval
    // is half of kSecondsPerStep.
    unschedule(kPlayKey);
    schedule([this](float) { stepForward(); }, kSecondsPerStep / static_cast<float>(m_nSpeed),
             kPlayKey);
}

void HandReplayLayer::leave() {
    unschedule(kPlayKey);
    // Done before the scene is popped, so the screen underneath finds the real user and play mode
    // even if this layer is destroyed later.
    restoreOwnUser();
    tw::Director::getInstance()->popScene();
}

// Lists the seats in chair order. makePlayers() sets no gender, so cbGender is not taken from the
// record.
std::vector<TableSeatedUser> HandReplayLayer::seatedUsers() const {
    std::vector<TableSeatedUser> users;
    for (const tw::RefPtr<GlobalUserData>& user : m_players) {
        users.push_back({user->wChairID, user->cbGender});
    }
    return users;
}
