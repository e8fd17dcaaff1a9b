// The online game's hand: the idle table with its start or piao choice, the hand's events
// handed to the table layer with their delays, auto-play, the hand end with the result, and
// the rebuild of a running hand after a reconnection.
#include <cstdio>
#include <cstring>

#include "Classes/platform/GameStatusFree.h"
#include "Classes/platform/GameStatusPlay.h"
#include "Classes/platform/GlobalUserData.h"
#include "Classes/platform/PlatformEvents.h"
#include "Classes/platform/RoomClientRequest.h"
#include "Classes/platform/UserDictionary.h"
#include "Classes/scenes/NetwrokProcessCenter.h"
#include "Classes/widgets/BoxedNumber.h"
#include "Classes/table/GameEndInfo.h"
#include "Classes/table/GameListenCard.h"
#include "Classes/table/GameOperateNotify.h"
#include "Classes/table/GameOperateResult.h"
#include "Classes/table/GameOutCard.h"
#include "Classes/table/GameSendCard.h"
#include "Classes/table/GameStartInfo.h"
#include "Classes/table/GameUserTrustee.h"
#include "Classes/view/GameEndLayer.h"
#include "Classes/view/OperateNofifyControl.h"
#include "Classes/view/SparrowCardLayer.h"
#include "Classes/view/StusteeStatusLayer.h"
#include "Classes/view/TableAppFacts.h"
#include "Classes/view/UserFaceInfo.h"
#include "Classes/view/ViewSeat.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/core/NotificationCenter.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/scenes/Director.h"

namespace {
void playEffect(const char* file) { tw::SimpleAudioEngine::getInstance()->playEffect(file); }
}  // namespace

// Builds the sound file's name from dialect, kind and gender: dialect 1, kind "TING" and gender 2
// give "1_TING_2.wav". A gender other than 2, an unset 0 included, falls back to voice 1.
void NetwrokProcessCenter::playVoice(const char* kind, int gender) const {
    char file[64];
    std::snprintf(file, sizeof file, "%d_%s_%d.wav", TableAppFacts::dialect(), kind,
                  gender == 2 ? 2 : 1);
    playEffect(file);
}

// Scans the whole dictionary, because entries are matched by table and chair rather than by key.
// Status 4 (offline) is passed over, so a chair whose user dropped out gives null just as an empty
// chair does, and callers must check. The pointer is borrowed from the dictionary's entry.
GlobalUserData* NetwrokProcessCenter::getUserDataWithTableChair(int chair) const {
    for (const auto& [key, user] : *m_userDictionary) {
        if (user->wTableID == m_wOwnTableID && user->wChairID == chair && user->cbUserStatus != 4) {
            return user.get();
        }
    }
    return nullptr;
}

// A chair without a seated user keeps an empty record of its chair, so the list always
// holds three players by chair.
void NetwrokProcessCenter::rebuildPlayerList(bool withScore) {
    // The list is made of separate copies, so a user who later leaves the dictionary, or whose
    // score changes there, still stands in it as at this call. showGameEnd hands the list to the
    // result layer.
    m_playerList.clear();
    for (int chair = 0; chair < GAME_PLAYER; ++chair) {
        auto player = tw::RefPtr<GlobalUserData>::adopt(new GlobalUserData());
        player->wChairID = static_cast<WORD>(chair);
        if (const GlobalUserData* user = getUserDataWithTableChair(chair)) {
            player->dwUserID = user->dwUserID;
            player->wFaceID = user->wFaceID;
            player->cbGender = user->cbGender;
            std::memcpy(player->szName, user->szName, sizeof player->szName);
            // Without withScore the score stays as the new record was built; the rejoin path asks
            // for that.
            if (withScore) player->UserScore = user->UserScore;
        }
        m_playerList.push_back(player);
    }
}

// ---- the idle table ---------------------------------------------------------------------

void NetwrokProcessCenter::gameSceneOfStatusFree(GameStatusFree* status) {
    if (!status) return;
    // The menu is built once. Later idle tables show the same menu again, and neither the piao
    // setting nor the clock is touched then.
    if (m_startMenu) {
        m_startMenu->setVisible(true);
    } else {
        addStartMenu(status->cbPiaoEnabled != 0);
        setupTimer(this, BoxedNumber::numberWithInt(m_wOwnChairID));
    }
    for (int c = 0; c < GAME_PLAYER; ++c) {
        // Flags are only switched on here: a zero flag leaves the panel and m_bTrustee as they
        // were. gamePlayUnderUserOffLine also reaches this loop, through the record it posts, to
        // bring auto-play back after a reconnection.
        if (!status->bTrustee[c]) continue;
        if (c == m_wOwnChairID) {
            m_bTrustee = true;
            m_stusteeLayer->setHidden(true);
            m_tableLayer->stusteeStatusSendCard(this, nullptr);
        }
        if (UserFaceInfo* panel = panelOfChair(c)) panel->showUserTrustee(true);
    }
}

// ---- hand events ------------------------------------------------------------------------

void NetwrokProcessCenter::gameStartEvent(GameStartInfo* info) {
    if (!info) return;
    // Holds a reference for the length of the call, so the record outlives the calls below even if
    // its sender lets go of it.
    tw::RefPtr<GameStartInfo> keep(info);
    playEffect("GAME_START.wav");
    m_tableLayer->gameStartByInfo(info);
    m_bPlaying = true;
    // Takes the scores as they stand at the start of the hand. updateUserScore writes to the
    // dictionary's record and not to this list, so the result layer still gets the starting
    // scores.
    rebuildPlayerList(true);
    if (UserFaceInfo* banker = panelOfChair(info->wBankerUser)) banker->showBankerIcon(true);
    setupTimerLater(info->wBankerUser, kBankerClockDelay);
}

void NetwrokProcessCenter::outCardEvent(GameOutCard* card) {
    if (!card) return;
    playEffect("OUT_CARD.wav");
    // The tile reaches the table layer only after kOutCardDelay, while the turn and its clock end
    // at once, so the thrower's time does not run on during the delay.
    m_tableLayer->performSelector(&SparrowCardLayer::gameOutCard, card, kOutCardDelay);
    m_turnClock.turnEnded();
    stopClockAndFaces();
}

void NetwrokProcessCenter::sendCardEvent(GameSendCard* card) {
    if (!card) return;
    m_tableLayer->performSelector(&SparrowCardLayer::gameSendCard, card, kDrawDelay);
    // The tile and the clock wait separately: the draw for kDrawDelay, the drawer's clock for
    // kDrawClockDelay.
    setupTimerLater(card->wSendCardUser, kDrawClockDelay);
}

void NetwrokProcessCenter::operateNofifyEvent(GameOperateNotify* notify) {
    if (!notify) return;
    m_tableLayer->performSelector(&SparrowCardLayer::gameOperateNotify, notify, kOfferDelay);
    // The clock for an offer runs on the own chair, since it is the own player who must answer.
    // The own record comes first because updateUserStatus refreshes its seat on each own status,
    // while m_wOwnChairID is set there only on taking a seat.
    const GlobalUserData* own = ownRecord();
    setupTimerLater(own ? own->wChairID : m_wOwnChairID, kOfferClockDelay);
}

void NetwrokProcessCenter::operateResultEvent(GameOperateResult* result) {
    if (!result) return;
    tw::RefPtr<GameOperateResult> keep(result);
    m_turnClock.turnEnded();
    // An own claim is laid out at once, another player's after kOthersClaimDelay. The clock below
    // goes to the claiming chair in both cases without waiting for that delay.
    if (ViewSeat::ofChair(result->wOperateUser, m_wOwnChairID) == SPARROW_USER_OWN) {
        m_tableLayer->gameOperateResult(this, result);
    } else {
        m_tableLayer->performSelector(&SparrowCardLayer::gameOperateResult, result,
                                      kOthersClaimDelay);
    }
    setupTimerDelay(BoxedNumber::numberWithInt(result->wOperateUser), kClockSeconds);
}

void NetwrokProcessCenter::gameListenCard(GameListenCard* card) {
    if (!card) return;
    tw::RefPtr<GameListenCard> keep(card);
    m_tableLayer->stratListenCard(card);
    if (UserFaceInfo* panel = panelOfChair(card->wChairID)) panel->showMingIcon(true);
    // The chair is checked against the list's size because the list is filled by a hand start or a
    // rejoin; outside it the voice falls back to gender 1.
    const int gender =
        card->wChairID < m_playerList.size() ? m_playerList[card->wChairID]->cbGender : 1;
    playVoice("TING", gender);
}

void NetwrokProcessCenter::gameUpdateCard(GameListenCard* card) {
    if (!card) return;
    tw::RefPtr<GameListenCard> keep(card);
    // The own tiles are refreshed at once, those of the other chairs after kOthersUpdateDelay.
    if (card->wChairID == m_wOwnChairID) {
        m_tableLayer->showListenCard(this, card);
    } else {
        m_tableLayer->performSelector(&SparrowCardLayer::showListenCard, card, kOthersUpdateDelay);
    }
}

// The room server's word on auto-play; for the own chair the flag follows it too, so the
// button asks for the opposite of what the server last said.
void NetwrokProcessCenter::userTrustee(GameUserTrustee* trustee) {
    if (!trustee) return;
    if (UserFaceInfo* panel = panelOfChair(trustee->wChairID)) {
        panel->showUserTrustee(trustee->bTrustee != 0);
    }
    if (ViewSeat::ofChair(trustee->wChairID, m_wOwnChairID) != SPARROW_USER_OWN) return;
    m_bTrustee = trustee->bTrustee != 0;
    // Switching on lets the table layer act for the player after kOwnTrusteeDelay; switching off
    // schedules nothing.
    if (m_bTrustee) {
        tw::performSelector(this, kOwnTrusteeDelay,
                            [this] { m_tableLayer->stusteeStatusSendCard(this, nullptr); });
    }
    m_stusteeLayer->setHidden(m_bTrustee);
}

// ---- hand end ---------------------------------------------------------------------------

void NetwrokProcessCenter::gameEndEvent(GameEndInfo* info) {
    // Closes the turn, touch input and auto-play immediately, then lets the opened hands and the
    // result follow after their delays. With m_bPlaying false, backGameCallback leaves the table
    // without the warning about a lost score.
    if (!info) return;
    tw::RefPtr<GameEndInfo> keep(info);
    m_turnClock.turnEnded();
    m_tableLayer->setTouchEnabled(false);
    m_bPlaying = false;
    // Auto-play lasts for one hand: the flag is cleared here and the room server is told, so both
    // sides agree before the next hand.
    if (m_bTrustee) {
        m_bTrustee = false;
        m_roomClient->sendStusteeControl(false);
    }
    m_stusteeLayer->setHidden(false);
    m_tableLayer->operateControl()->setHidden(true, 0);
    m_tableLayer->performSelector(&SparrowCardLayer::showUserCardAfterGameEnd, info,
                                  kOpenHandsDelay);
    for (int c = 0; c < GAME_PLAYER; ++c) {
        // A zero kind means this chair did not win. The loop does not stop at the first winner, so
        // several chairs can each get their action and voice.
        if (info->dwChiHuKind[c] == 0) continue;
        m_tableLayer->showHuCardActionWithUser(m_tableLayer->convertUserChirdId(c),
                                               static_cast<std::uint8_t>(info->dwChiHuKind[c]));
        const GlobalUserData* winner = getUserDataWithTableChair(c);
        playVoice("CHI_HU", winner ? winner->cbGender : 1);
    }
    // No provider and no leaver means a drawn hand. It gets the result scene only if some chair
    // had declared; otherwise the draw sign and start menu appear at once. With wProvideUser at
    // INVALID_CHAIR but wLeftUser at 1, the else branch runs and the result is shown.
    if (info->wProvideUser == INVALID_CHAIR && info->wLeftUser == INVALID_CHAIR) {
        bool declared = false;
        for (int c = 0; c < GAME_PLAYER; ++c) declared = declared || info->bMingPai[c] != 0;
        if (declared) {
            performSelector(&NetwrokProcessCenter::showGameEnd, info, kResultDelay);
        } else {
            if (m_startMenu) m_startMenu->setVisible(true);
            m_drawSign->setVisible(true);
        }
        playEffect("GAME_LOST.wav");
    } else {
        performSelector(&NetwrokProcessCenter::showGameEnd, info, kResultDelay);
    }
    // The banker and ming marks belong to one hand, so they are taken off before the next start
    // sets them again.
    for (int c = 0; c < GAME_PLAYER; ++c) {
        if (UserFaceInfo* panel = panelOfChair(c)) {
            panel->showBankerIcon(false);
            panel->showMingIcon(false);
        }
    }
    setupTimerDelay(BoxedNumber::numberWithInt(m_wOwnChairID), kHandEndClockSeconds);
}

// Runs kResultDelay after the hand end. If no result layer can be made, no scene is pushed, but
// the table is still cleared and the start menu is back.
void NetwrokProcessCenter::showGameEnd(tw::Node*, GameEndInfo* record) {
    if (m_startMenu) m_startMenu->setVisible(true);
    GameEndLayer* result = GameEndLayer::layerWithData(record, m_tableLayer.get(), m_playerList);
    if (result) {
        // Records that a second scene lies on top of the game, which popResultScene and
        // leaveTableAfterMessage need to know before popping.
        m_bResultShown = true;
        tw::Scene* scene = tw::Scene::create();
        scene->addChild(result);
        tw::Director::getInstance()->pushScene(scene);
    }
    // Comes after layerWithData, which is given the table layer: cleared earlier, the layer would
    // have no cards left to offer it.
    m_tableLayer->clearCardLayer();
    stopUserFaceAction();
}

// ---- joining a running hand -------------------------------------------------------------

void NetwrokProcessCenter::gamePlayUnderUserOffLine(GameStatusPlay* status) {
    if (!status) return;
    tw::RefPtr<GameStatusPlay> keep(status);
    rebuildPlayerList(false);
    if (UserFaceInfo* banker = panelOfChair(status->wBankerUser)) banker->showBankerIcon(true);
    for (int c = 0; c < GAME_PLAYER; ++c) {
        UserFaceInfo* panel = panelOfChair(c);
        if (panel && status->cbMingFlag[c]) panel->showMingIcon(true);
    }
    m_tableLayer->recoverySceneUnderUserOffLine(status);
    // A nonzero mask means a claim was still open when the connection was lost, so an offer is
    // rebuilt from the status and shown after kRejoinOfferDelay. Otherwise the clock goes to the
    // chair whose turn it is.
    if (status->cbActionMask != 0) {
        auto offer = tw::RefPtr<GameOperateNotify>::adopt(new GameOperateNotify());
        offer->cbActionCard = status->cbActionCard;
        offer->cbActionMask = status->cbActionMask;
        m_tableLayer->performSelector(&SparrowCardLayer::gameOperateNotify, offer.get(),
                                      kRejoinOfferDelay);
    } else {
        setupTimer(this, BoxedNumber::numberWithInt(status->wCurrentUser));
    }
    // Reuses the idle table's handler, gameSceneOfStatusFree, to restore the auto-play flags and
    // to build the start menu if this scene has none yet.
    auto idle = tw::RefPtr<GameStatusFree>::adopt(new GameStatusFree());
    std::memcpy(idle->bTrustee, status->bTrustee, sizeof idle->bTrustee);
    idle->cbPiaoEnabled = status->cbPiaoEnabled;
    tw::NotificationCenter::shared().postNotification(EVENT_GAME_SCENE, idle.get());
    // Must follow the post above, because that handler shows or builds the menu, which has no
    // place during a running hand.
    if (m_startMenu) m_startMenu->setVisible(false);
    m_bPlaying = true;
}
