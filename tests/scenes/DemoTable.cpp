/*
 * Takes over as the table server's delegate for as long as the object lives, and forwards each
 * event to the scene that would otherwise receive it. Three kinds of moment are also sent to the
 * observer after a delay, through a timer on the scene. The two seen flags limit claims and kongs
 * to one report each.
 */
#include "tests/scenes/DemoTable.h"

#include "Classes/rules/ActionCodes.h"
#include "Classes/table/GameOperateResult.h"
#include "engine/actions/PerformSelector.h"

namespace {
// When the screen shows a claim completely: the meld's flight is over, and the claimer has not
// discarded yet. A kong's replacement tile has landed 1.4 s after the kong; the opened hands
// stand 1.5 s after the end.
constexpr float kMeldSettle = 0.3f;
constexpr float kKongSettle = 1.5f;
constexpr float kEndSettle = 1.5f;
}  // namespace

DemoTable::DemoTable(tw::Scene* scene) : m_game(LocalGameProcessCenter::gameProcess()) {
    scene->addChild(m_game.get());
    server().setDelegate(this);
}

// The body runs before m_game is released, so the server can still be reached and is left with the
// scene as its delegate, not this dying object.
DemoTable::~DemoTable() { server().setDelegate(m_game.get()); }

void DemoTable::start() {
    m_game->startgameCallback(nullptr);
    if (!m_game->isTrustee()) m_game->setStusteeStatusCallback(nullptr);
}

int DemoTable::refusedCommands() const {
    return static_cast<int>(m_log.count("the table refused seat command"));
}

void DemoTable::report(Moment moment, float delay) {
    // With no observer at the time of the event nothing is scheduled, and one set later misses
    // that moment.
    if (!m_observer) return;
    tw::performSelector(m_game.get(), delay, [this, moment] { m_observer(moment); });
}

void DemoTable::gameStartEvent(GameStartInfo* info) { m_game->gameStartEvent(info); }

void DemoTable::sendCardEvent(GameSendCard* card) { m_game->sendCardEvent(card); }

void DemoTable::outCardEvent(GameOutCard* card) { m_game->outCardEvent(card); }

void DemoTable::operateNofifyEvent(GameOperateNotify* notify) {
    m_game->operateNofifyEvent(notify);
}

void DemoTable::operateResultEvent(GameOperateResult* result) {
    const bool own = result->wOperateUser == m_game->ownChair();
    const bool kong = result->cbOperateCode == WIK_GANG;
    m_game->operateResultEvent(result);
    if (kong && !m_kongSeen) {
        m_kongSeen = true;
        report(Moment::Kong, kKongSettle);
    } else if (!kong && !m_claimSeen) {
        m_claimSeen = true;
        // An own claim is reported after 0 + 0.3 s, another seat's kOthersClaimDelay later.
        report(Moment::Claim, (own ? 0 : LocalGameProcessCenter::kOthersClaimDelay) + kMeldSettle);
    }
}

void DemoTable::gameEndEvent(GameEndInfo* info) {
    // Set before forwarding, so isOver() already holds while the scene handles the end.
    m_end = info;
    m_game->gameEndEvent(info);
    report(Moment::End, kEndSettle);
}

void DemoTable::listenCardEvent(GameListenCard* card) { m_game->listenCardEvent(card); }

void DemoTable::gameUpdateCard(GameListenCard* card) { m_game->gameUpdateCard(card); }
