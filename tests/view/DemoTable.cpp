/*
 * Connects an offline table server to a table layer in both directions. The server's events are
 * passed on to the layer, some of them after a delay, and the layer's moves for chair 0 come back
 * through the command sink and are handed to the server as seat commands. The constructor makes
 * both connections and the destructor undoes them. Along the way the first claim, the first kong
 * and the end are reported to an observer.
 */
#include "tests/view/DemoTable.h"

#include <algorithm>
#include <cstdio>

#include "Classes/platform/GlobalUserData.h"
#include "Classes/rules/ActionCodes.h"
#include "Classes/table/GameListenCard.h"
#include "Classes/table/GameOperateNotify.h"
#include "Classes/table/GameOperateResult.h"
#include "Classes/table/GameOutCard.h"
#include "Classes/table/GameProtocol.h"
#include "Classes/table/GameSendCard.h"
#include "Classes/table/GameStartInfo.h"
#include "Classes/table/SeatCommands.h"
#include "Classes/view/OperateNofifyControl.h"
#include "Classes/view/SparrowCardControl.h"
#include "Classes/view/UserFaceInfo.h"
#include "engine/actions/PerformSelector.h"
#include "engine/nodes/Sprite.h"
#include "engine/scenes/Director.h"

namespace {
// The offline scene's delays.
constexpr float kDrawDelay = 0.5f;
constexpr float kOfferDelay = 1.0f;
constexpr float kOthersResultDelay = 1.0f;
// When the screen shows a claim completely: the meld's flight is over, and the claimer has not
// discarded yet. A kong's replacement tile has landed 1.4 s after the kong.
constexpr float kMeldSettle = 0.3f;
constexpr float kKongSettle = 1.5f;
constexpr float kEndSettle = 1.5f;
// Indexed by chair, so it needs a name for each chair that seatedUsers() lists.
const char* const kNames[] = {"小卡卡", "貂蝉", "赵云"};
}  // namespace

// The layer is made before the server gets its delegate and the sink is installed, because the
// event handlers use m_layer without checking it. The face panels carry the tags 101 to 103, one
// for each chair.
DemoTable::DemoTable(tw::Scene* scene)
    : m_server(tw::RefPtr<LocalGameServer>::adopt(new LocalGameServer())) {
    const tw::Size win = tw::Director::getInstance()->getWinSize();
    tw::Sprite* felt = tw::Sprite::create("gamepartial-background.png");
    felt->setPosition(win.width / 2, win.height / 2);
    scene->addChild(felt, -1);
    for (const TableSeatedUser& seated : seatedUsers()) {
        auto user = tw::RefPtr<GlobalUserData>::adopt(new GlobalUserData());
        std::snprintf(user->szName, sizeof user->szName, "%s", kNames[seated.wChairID]);
        user->wChairID = seated.wChairID;
        user->cbGender = seated.cbGender;
        user->wFaceID = static_cast<WORD>(70 + seated.wChairID);
        scene->addChild(UserFaceInfo::userFaceWithUser(user.get()), 5, 101 + seated.wChairID);
    }
    m_layer = SparrowCardLayer::cardLayer();
    scene->addChild(m_layer, 4);
    m_server->setDelegate(this);
    TableCommandSink::install(false, this);
}

// Both the sink and the server hold a pointer to this object, so both are cleared before the
// members go.
DemoTable::~DemoTable() {
    TableCommandSink::install(false, nullptr);
    m_server->setDelegate(nullptr);
}

// The observer is looked up twice: now, to decide whether to schedule at all, and again when the
// delay is over. One installed later does not hear of earlier moments. This object and its
// observer must still be there when the action fires.
void DemoTable::report(Moment moment, float delay) {
    if (!m_observer) return;
    tw::performSelector(m_layer, delay, [this, moment] { m_observer(moment); });
}

// The last argument is the chair, always 0 here. A refusal is only counted, and the caller is not
// told.
void DemoTable::command(WORD subCommand, const void* data, WORD size) {
    if (!m_server->OnGameWithCommand(subCommand, data, size, 0)) ++m_refused;
}

void DemoTable::outCard(std::uint8_t cbCard) {
    const CMD_S_OutCard discard{0, cbCard};
    command(SUB_C_OUT_CARD, &discard, sizeof discard);
}

void DemoTable::operateCard(std::uint8_t cbCard, std::uint8_t cbCode) {
    const CMD_C_OperateCard answer{cbCode, {cbCard, 0, 0}};
    command(SUB_C_OPERATE_CARD, &answer, sizeof answer);
}

void DemoTable::listenCard() { command(SUB_C_LISTEN_CARD, nullptr, 0); }

// At most four tiles are passed on: with a count of 6 the first four are copied and the count sent
// is 4. Unused places stay zero.
void DemoTable::kouCard(const std::uint8_t* cbCards, int count) {
    CMD_C_KouCard kou{};
    std::copy(cbCards, cbCards + std::min(count, 4), kou.cbKouCard);
    kou.cbKouCount = static_cast<BYTE>(std::min(count, 4));
    command(SUB_C_KOU_CARD, &kou, sizeof kou);
}

std::vector<TableSeatedUser> DemoTable::seatedUsers() const { return {{0, 1}, {1, 2}, {2, 1}}; }

void DemoTable::gameStartEvent(GameStartInfo* info) {
    m_layer->clearCardLayer();
    m_layer->gameStartByInfo(info);
}

void DemoTable::sendCardEvent(GameSendCard* card) {
    m_layer->performSelector(&SparrowCardLayer::gameSendCard, card, kDrawDelay);
}

void DemoTable::outCardEvent(GameOutCard* card) { m_layer->gameOutCard(nullptr, card); }

void DemoTable::operateNofifyEvent(GameOperateNotify* notify) {
    m_layer->performSelector(&SparrowCardLayer::gameOperateNotify, notify, kOfferDelay);
}

void DemoTable::operateResultEvent(GameOperateResult* result) {
    const float delay = result->wOperateUser == 0 ? 0 : kOthersResultDelay;
    if (delay == 0) {
        m_layer->gameOperateResult(nullptr, result);
    } else {
        m_layer->performSelector(&SparrowCardLayer::gameOperateResult, result, delay);
    }
    const bool kong = result->cbOperateCode == WIK_GANG;
    if (kong && !m_kongSeen) {
        m_kongSeen = true;
        report(Moment::Kong, kKongSettle);
    } else if (!kong && !m_claimSeen) {
        m_claimSeen = true;
        report(Moment::Claim, delay + kMeldSettle);
    }
}

// Input is shut off before the hands are laid open. The win is announced for the lowest chair with
// a win kind and for no other; if all are zero, nothing is announced. isOver() is true from here
// on, while the End moment follows 1.5 s later.
void DemoTable::gameEndEvent(GameEndInfo* info) {
    m_layer->setTouchEnabled(false);
    m_layer->operateControl()->setHidden(true, 0);
    m_layer->showUserCardAfterGameEnd(nullptr, info);
    for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
        if (info->dwChiHuKind[chair] == 0) continue;
        m_layer->showHuCardActionWithUser(m_layer->convertUserChirdId(chair), WIK_CHI_HU);
        break;
    }
    m_end = info;
    report(Moment::End, kEndSettle);
}

void DemoTable::listenCardEvent(GameListenCard* card) {
    m_layer->displayOfViewSeat(m_layer->convertUserChirdId(card->wChairID))->setHandOpen(true);
}

void DemoTable::gameUpdateCard(GameListenCard* card) { m_layer->showListenCard(nullptr, card); }
