// The online game's room side: the room's users and the panels of the own table, scores,
// chat and the marquee, the room server's system messages and the dialogs, leaving the table,
// and the reconnection after the room connection is lost.
#include <cstdio>

#include "Classes/net/TextObject.h"
#include "Classes/platform/GameMessage.h"
#include "Classes/platform/GameStatusFree.h"
#include "Classes/platform/GameStatusPlay.h"
#include "Classes/platform/GameUserChat.h"
#include "Classes/platform/GlobalUserData.h"
#include "Classes/platform/PlatformEvents.h"
#include "Classes/platform/RoomClientRequest.h"
#include "Classes/platform/UserDictionary.h"
#include "Classes/platform/WireText.h"
#include "Classes/scenes/NetwrokProcessCenter.h"
#include "Classes/widgets/AlertView.h"
#include "Classes/table/FairDealNotice.h"
#include "Classes/table/GameEndInfo.h"
#include "Classes/table/GameListenCard.h"
#include "Classes/table/GameOperateNotify.h"
#include "Classes/table/GameOperateResult.h"
#include "Classes/table/GameOutCard.h"
#include "Classes/table/GameSendCard.h"
#include "Classes/table/GameStartInfo.h"
#include "Classes/table/GameUserTrustee.h"
#include "Classes/view/LanternMessageLayer.h"
#include "Classes/view/TimerBackLayer.h"
#include "Classes/view/UserFaceInfo.h"
#include "engine/actions/PerformSelector.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/scenes/Director.h"

namespace {
// The order of these values matters as well as their identity: displayUserInfo skips everything up
// to kStatusInRoom, and updateUserStatus treats an old status below kStatusReady as a first
// seating. The offline value 4 is also compared directly in getUserDataWithTableChair.
constexpr std::uint8_t kStatusNone = 0;
constexpr std::uint8_t kStatusInRoom = 1;
constexpr std::uint8_t kStatusSeated = 2;
constexpr std::uint8_t kStatusReady = 3;
constexpr std::uint8_t kStatusOffline = 4;
constexpr std::uint8_t kStatusPlaying = 5;
// Either bit is enough to close the room: the mask is 0x5000, and the message type is tested for a
// nonzero overlap.
constexpr WORD kCloseRoomBits = 0x4000 | 0x1000;
constexpr WORD kDialogBit = 0x2000;
constexpr WORD kMessageBoxBit = 0x0002;
constexpr WORD kMarqueeBit = 0x0001;

// An unknown user gives an empty name, so a chat line can still be formatted.
std::string nameOf(const GlobalUserData* user) {
    return user ? std::string(fieldText(user->szName, sizeof user->szName)) : std::string();
}

// Registers `handler` for `name`, called with the notification's object as `Record`.
template <class Record>
void observe(NetwrokProcessCenter* scene, const char* name,
             void (NetwrokProcessCenter::*handler)(Record*)) {
    // The cast gives null when the notification carries no object or one of another type, which is
    // why the handlers begin with a null check. The lambda keeps a bare pointer to the scene,
    // registered with the scene as observer so that removeEventListener can drop it.
    tw::NotificationCenter::shared().addObserver(scene, name, [scene, handler](tw::Ref* object) {
        (scene->*handler)(dynamic_cast<Record*>(object));
    });
}
}  // namespace

// Ties each event to one handler, whose parameter type decides which record it accepts. Calling
// this twice without removeEventListener in between would register the handlers a second time.
void NetwrokProcessCenter::addEventListener() {
    observe(this, EVENT_USER_COME, &NetwrokProcessCenter::userComeToRoom);
    observe(this, EVENT_USER_STATUS, &NetwrokProcessCenter::updateUserStatus);
    observe(this, EVENT_GAME_START, &NetwrokProcessCenter::gameStartEvent);
    observe(this, EVENT_OUT_CARD, &NetwrokProcessCenter::outCardEvent);
    observe(this, EVENT_SEND_CARD, &NetwrokProcessCenter::sendCardEvent);
    observe(this, EVENT_OPERATE_NOTIFY, &NetwrokProcessCenter::operateNofifyEvent);
    observe(this, EVENT_OPERATE_RESULT, &NetwrokProcessCenter::operateResultEvent);
    observe(this, EVENT_GAME_END, &NetwrokProcessCenter::gameEndEvent);
    observe(this, EVENT_GAME_SCENE, &NetwrokProcessCenter::gameSceneOfStatusFree);
    observe(this, EVENT_USER_CHAT, &NetwrokProcessCenter::userChatMessage);
    observe(this, EVENT_GAME_TRUSTEE, &NetwrokProcessCenter::userTrustee);
    observe(this, EVENT_LISTEN_CARD, &NetwrokProcessCenter::gameListenCard);
    observe(this, EVENT_UPDATE_CARD, &NetwrokProcessCenter::gameUpdateCard);
    observe(this, EVENT_GAME_PLAY, &NetwrokProcessCenter::gamePlayUnderUserOffLine);
    observe(this, EVENT_ROOM_SYSTEM_MESSAGE, &NetwrokProcessCenter::tabaleSystemMessage);
    observe(this, EVENT_USER_SCORE, &NetwrokProcessCenter::updateUserScore);
}

// Needed before the scene is destroyed, since the registered lambdas point at it without owning
// it.
void NetwrokProcessCenter::removeEventListener() {
    tw::NotificationCenter::shared().removeAllObservers(this);
}

// ---- panels -----------------------------------------------------------------------------

void NetwrokProcessCenter::addPanelOfUser(GlobalUserData* user) {
    // The tag kTagFirstPanel plus the chair is how a panel is later found for removal, so a chair
    // should have one panel at most. This method does not check that: callers remove the old panel
    // or test for it first, and make sure the chair is below GAME_PLAYER.
    UserFaceInfo* panel = UserFaceInfo::userFaceWithUser(user);
    if (!panel) return;
    panel->setAnchorPoint(tw::Point{0, 0});
    addChild(panel, 13, kTagFirstPanel + user->wChairID);
}

// Removes the panels of all chairs and builds them anew from the dictionary, so nobody who has
// left stays on screen. A user needs the own table, a valid chair and a status above 1 other than
// 4: seated (2) passes, offline (4) does not.
void NetwrokProcessCenter::displayUserInfo() {
    for (int c = 0; c < GAME_PLAYER; ++c) removeChildByTag(kTagFirstPanel + c);
    for (const auto& [key, user] : *m_userDictionary) {
        if (user->wTableID != m_wOwnTableID || user->cbUserStatus <= kStatusInRoom ||
            user->cbUserStatus == kStatusOffline || user->wChairID >= GAME_PLAYER) {
            continue;
        }
        addPanelOfUser(user.get());
        tw::log("用户:%s,桌子:%d,椅子:%d,用户状态:%d", user->szName, user->wTableID, user->wChairID,
                user->cbUserStatus);
    }
}

// Writes into the record the panel holds; a chair without a panel is skipped.
void NetwrokProcessCenter::showUserScore(GlobalUserData* user) {
    UserFaceInfo* panel = panelOfChair(user->wChairID);
    if (panel && panel->user()) panel->user()->UserScore = user->UserScore;
}

// ---- users ------------------------------------------------------------------------------

void NetwrokProcessCenter::userComeToRoom(GlobalUserData* user) {
    // Everyone who arrives goes into the dictionary; the rest concerns the own user alone. With a
    // table, the server is told the player is entering it. Without one, a message appears, and
    // closing it asks for a new seat in alertViewCancelMenuItemCallback.
    if (!user) return;
    m_userDictionary->setUser(user);
    if (!isOwnUser(user)) return;
    GlobalUserData* own = ownRecord();
    own->takeRoomRecord(*user);
    if (own->wTableID == INVALID_TABLE) {
        m_wOwnTableID = INVALID_TABLE;
        // Blocks userReconnection while the message is open; closing the message allows it again.
        m_bCanReconnect = false;
        showAlert("提示", kSentAwayText, kTagNoTable, false);
    } else {
        m_roomClient->SendEnterTableOk();
    }
}

void NetwrokProcessCenter::updateUserStatus(GlobalUserData* status) {
    if (!status) return;
    const bool own = isOwnUser(status);
    // The own record and table number are updated before the dictionary is consulted, so they stay
    // right even if the own user is not listed. The table comparisons below also need the new
    // number.
    if (own) {
        GlobalUserData* record = ownRecord();
        record->takeSeat(*status);
        m_wOwnTableID = record->wTableID;
    }
    GlobalUserData* user = m_userDictionary->userWithID(status->dwUserID);
    if (!user) return;
    // Saved before takeSeat overwrites them: the old table shows that someone left this one, and
    // the old chair tells which panel to remove.
    const WORD oldTable = user->wTableID;
    const WORD oldChair = user->wChairID;
    const std::uint8_t oldStatus = user->cbUserStatus;
    user->takeSeat(*status);
    if (m_wOwnTableID == INVALID_TABLE) return;
    // Users who neither are nor were at the own table change nothing on screen. Someone going from
    // the own table 5 to no table still passes, because oldTable is 5.
    if (user->wTableID != m_wOwnTableID && oldTable != m_wOwnTableID) return;
    switch (user->cbUserStatus) {
        case kStatusNone:
            // The dictionary drops its entry here, so user must not be touched afterwards.
            m_userDictionary->removeUser(status->dwUserID);
            break;
        case kStatusInRoom:
            // A change from offline to merely in the room leaves the panels as they are.
            if (oldStatus == kStatusOffline) break;
            if (own) {
                popResultScene();
                showAlert("提示", kSentAwayText, kTagSentAway, false);
            } else if (oldTable == m_wOwnTableID) {
                removeChildByTag(kTagFirstPanel + oldChair);
            }
            break;
        case kStatusSeated:
            // True for an own seating from status 0, 1 or 2. Coming back to seated from ready (3)
            // or playing (5), as between hands, does not rebuild the panels or announce the table
            // again.
            if (own && oldStatus < kStatusReady) {
                setRoomTitle();
                displayUserInfo();
                m_wOwnChairID = user->wChairID;
                m_roomClient->SendEnterTableOk();
            }
            // Adds a panel for a newcomer only; the own seating above may already have built it
            // through displayUserInfo.
            if (!panelOfChair(user->wChairID) && user->wChairID < GAME_PLAYER) addPanelOfUser(user);
            setUserReady(user->wChairID, false);
            break;
        case kStatusReady:
            setUserReady(user->wChairID, true);
            break;
        case kStatusPlaying:
            setUserReady(user->wChairID, false);
            break;
        default:
            break;
    }
}

void NetwrokProcessCenter::updateUserScore(GlobalUserData* score) {
    if (!score) return;
    GlobalUserData* user = m_userDictionary->userWithID(score->dwUserID);
    // A score lives in two places, the dictionary's entry and the own record, and each is updated
    // without depending on the other.
    if (user) {
        user->UserScore = score->UserScore;
        // The second test matters when the player has no table: both numbers would then be
        // INVALID_TABLE, and users without a table would pass as neighbours.
        if (user->wTableID == m_wOwnTableID && user->wTableID != INVALID_TABLE) showUserScore(user);
    }
    if (isOwnUser(score)) ownRecord()->UserScore = score->UserScore;
}

// ---- chat and messages ------------------------------------------------------------------

void NetwrokProcessCenter::userChatMessage(GameUserChat* chat) {
    if (!chat) return;
    const GlobalUserData* sender = m_userDictionary->userWithID(chat->dwSendUserID);
    if (!sender) return;
    const std::string text(fieldText(chat->szChatMessage, sizeof chat->szChatMessage));
    // Table talk goes to the sender's panel and ends there, even if no panel is found. Chat from
    // elsewhere in the room goes on to the marquee.
    if (sender->wTableID == m_wOwnTableID && m_wOwnTableID != INVALID_TABLE) {
        for (int c = 0; c < GAME_PLAYER; ++c) {
            UserFaceInfo* panel = panelOfChair(c);
            if (panel && panel->user() && panel->user()->dwUserID == chat->dwSendUserID) {
                panel->showUserChat(text);
                return;
            }
        }
        return;
    }
    char line[512];
    // A target of 0 addresses the whole room. A target not in the dictionary prints as empty
    // brackets. Lines longer than the buffer are cut by snprintf.
    if (chat->dwTargetUserID != 0) {
        std::snprintf(line, sizeof line, "[%s]对[%s]说:%s", nameOf(sender).c_str(),
                      nameOf(m_userDictionary->userWithID(chat->dwTargetUserID)).c_str(),
                      text.c_str());
    } else {
        std::snprintf(line, sizeof line, "[%s]对大家说:%s", nameOf(sender).c_str(), text.c_str());
    }
    addToMarquee(line);
}

void NetwrokProcessCenter::addToMarquee(const std::string& text) {
    // The marquee is made on the first message and kept. If it cannot be made, this text is
    // dropped and the next message tries again.
    if (!m_marqueeLayer) {
        m_marqueeLayer = LanternMessageLayer::node();
        if (!m_marqueeLayer) return;
        m_marqueeLayer->setAnchorPoint(tw::Point{0, 0});
        // Centres the layer: a 500 wide layer in an 800 wide window starts at (800 - 500) / 2 =
        // 150.
        m_marqueeLayer->setPosition((tw::Director::getInstance()->getWinSize().width -
                                     m_marqueeLayer->getContentSize().width) /
                                        2,
                                    250);
        addChild(m_marqueeLayer, 100);
    }
    m_marqueeLayer->addMessage(text);
}

void NetwrokProcessCenter::tabaleSystemMessage(GameMessage* message) {
    if (!message) return;
    const std::string content(fieldText(message->szContent, sizeof message->szContent));
    const WORD type = message->wMessageType;
    // Closing the room outranks the other bits, hence the return. Reconnecting is switched off
    // before the leave packet goes out, so a connection lost afterwards is not taken up again.
    if (type & kCloseRoomBits) {
        showAlert("系统消息", content, kTagSentAway, false);
        m_bCanReconnect = false;
        m_roomClient->sendLeftGamePacket();
        m_clock->stopTimer();
        return;
    }
    // Tested apart from the pair below, so type 0x2001 gives both a dialog and a marquee line.
    // Within that pair the message box wins: 0x0003 shows the box and no marquee.
    if (type & kDialogBit) showAlert("系统消息", content, kTagMessageWithCancel, true);
    if (type & kMessageBoxBit) {
        showAlert("系统消息", content, kTagMessage, false);
    } else if (type & kMarqueeBit) {
        // The room's commitment to a hand's seed, and the seed, scroll by in short form.
        const auto notice = FairDealNotice::parse(content);
        addToMarquee(notice ? notice->shortText() : content);
    }
}

void NetwrokProcessCenter::showAlert(const char* title, const std::string& text, int tag,
                                     bool withCancel) {
    AlertView* alert =
        AlertView::alertView(title, text, this, "确定", withCancel ? "取消" : nullptr);
    if (!alert) return;
    // The tag is the only thing the two alert callbacks go by to tell the dialogs apart.
    alert->setTag(tag);
    alert->show();
}

// ---- leaving ----------------------------------------------------------------------------

void NetwrokProcessCenter::backGameCallback(tw::Ref*) {
    // During a hand, leaving must be confirmed, and alertViewOKClickokMenuItemCallback then does
    // it. Otherwise the player stands up and the scene is popped after kLeaveDelay.
    if (m_bPlaying) {
        showAlert("游戏警告", "你正在游戏中，强行退出奖被扣分，确定要强退吗?", kTagLeaveDuringHand,
                  true);
        return;
    }
    m_bCanReconnect = false;
    m_roomClient->sendStandupPacket();
    tw::performSelector(this, kLeaveDelay, [this] { delayPopscene(); });
}

void NetwrokProcessCenter::delayPopscene() { tw::Director::getInstance()->popScene(); }

void NetwrokProcessCenter::popResultScene() {
    // Without this check, a call with no result on screen would pop the game scene itself.
    if (!m_bResultShown) return;
    m_bResultShown = false;
    tw::Director::getInstance()->popScene();
}

// The result scene (if shown) goes first; the game follows once it is back on stage, since
// one frame takes one scene change.
void NetwrokProcessCenter::leaveTableAfterMessage() {
    if (m_bResultShown) {
        popResultScene();
        tw::performSelector(this, 0, [this] { delayPopscene(); });
        return;
    }
    delayPopscene();
}

void NetwrokProcessCenter::alertViewOKClickokMenuItemCallback(AlertView* alert) {
    // Confirming any other dialog needs no action. Here the player leaves in mid-hand, so the
    // leave packet is sent instead of the stand-up packet used between hands.
    if (!alert || alert->getTag() != kTagLeaveDuringHand) return;
    m_bCanReconnect = false;
    m_roomClient->sendLeftGamePacket();
    tw::performSelector(this, kLeaveDelay, [this] { delayPopscene(); });
}

void NetwrokProcessCenter::alertViewCancelMenuItemCallback(AlertView* alert) {
    if (!alert) return;
    // The one-button messages are answered here too: kTagSentAway leaves the table, and
    // kTagNoTable asks for another seat, with INVALID_TABLE in both number fields in place of a
    // chosen one.
    if (alert->getTag() == kTagSentAway) {
        leaveTableAfterMessage();
    } else if (alert->getTag() == kTagNoTable) {
        for (int c = 0; c < GAME_PLAYER; ++c) removeChildByTag(kTagFirstPanel + c);
        m_bCanReconnect = true;
        m_roomClient->SendSitDownPacketTable(INVALID_TABLE, INVALID_TABLE, "");
    }
}

// ---- the connection ---------------------------------------------------------------------

// The lost connection stays with the room client until the next attempt replaces it: it is
// released then, outside the packet layer's own call that reported the loss.
void NetwrokProcessCenter::RoomClientDisconnectWithError() {
    tw::log("NetwrokProcessCenter:用户掉线.....");
    m_bDisconnected = true;
    // From now on chair lookups find nobody until userComeToRoom fills the dictionary again. The
    // hand's own player list holds copies and is not affected.
    m_userDictionary->removeAllUsers();
}

void NetwrokProcessCenter::RoomClientDidConnectionSuccess() { m_bDisconnected = false; }

void NetwrokProcessCenter::userReconnection() {
    // Tries again only after a real loss and only if the player has not left or been sent away.
    // m_bDisconnected stays set until the connection succeeds, so a failed attempt can be
    // repeated.
    if (!m_bDisconnected || !m_bCanReconnect) return;
    tw::log("NetwrokProcessCenter: connecting to the room again");
    m_roomClient->reconnect();
}
