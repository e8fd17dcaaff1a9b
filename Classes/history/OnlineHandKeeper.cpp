/*
 * Turns the room client's notifications into stored hands. hear() sorts them by event name: a game
 * start replaces the recorder, and later game events are fed to it only while it is recording.
 * When the recorder reports the hand's end, its record goes into the history. Table messages take
 * their own path: a commitment waits in m_commitment for the next game start, while a seed goes
 * straight to the history, which finds the stored hand by place, table and hand number.
 */
#include "Classes/history/OnlineHandKeeper.h"

#include <cstring>
#include <ctime>

#include "Classes/platform/GameMessage.h"
#include "Classes/platform/PlatformEvents.h"
#include "Classes/table/GameEndInfo.h"
#include "Classes/table/GameListenCard.h"
#include "Classes/table/GameOperateNotify.h"
#include "Classes/table/GameOperateResult.h"
#include "Classes/table/GameOutCard.h"
#include "Classes/table/GameSendCard.h"
#include "Classes/table/GameStartInfo.h"
#include "engine/core/NotificationCenter.h"

namespace {

constexpr const char* kHeardEvents[] = {
    EVENT_GAME_START,     EVENT_OUT_CARD,       EVENT_SEND_CARD,
    EVENT_OPERATE_NOTIFY, EVENT_OPERATE_RESULT, EVENT_GAME_END,
    EVENT_LISTEN_CARD,    EVENT_UPDATE_CARD,    EVENT_ROOM_SYSTEM_MESSAGE,
};

// Hands a record to the recorder's handler for its kind, when it is of that kind.
template <class Record>
void pass(HandRecorder& recorder, void (HandRecorder::*handler)(Record*), tw::Ref* object) {
    // The cast gives null for a missing object as well as for another type, so both are dropped
    // here.
    if (auto* record = dynamic_cast<Record*>(object)) (recorder.*handler)(record);
}

}  // namespace

OnlineHandKeeper::OnlineHandKeeper(Table table, HandHistory& history)
    : m_table(std::move(table)), m_history(history) {}

OnlineHandKeeper::~OnlineHandKeeper() {
    // The registered callbacks capture `this`, so they must be gone before the object is. A keeper
    // fed through hear() alone leaves the shared centre untouched.
    if (m_bObserving) tw::NotificationCenter::shared().removeAllObservers(this);
}

void OnlineHandKeeper::observeRoomClient() {
    m_bObserving = true;
    for (const char* event : kHeardEvents) {
        tw::NotificationCenter::shared().addObserver(
            this, event, [this, event](tw::Ref* object) { hear(event, object); });
    }
}

void OnlineHandKeeper::hear(const std::string& event, tw::Ref* object) {
    // These two come before the recording check: a start creates the recorder, and a seed arrives
    // when its hand has already ended.
    if (event == EVENT_ROOM_SYSTEM_MESSAGE) return tableMessage(object);
    if (event == EVENT_GAME_START) return startHand(object);
    if (!m_recorder || !m_recorder->isRecording()) return;
    HandRecorder& recorder = *m_recorder;
    if (event == EVENT_OUT_CARD) pass(recorder, &HandRecorder::outCardEvent, object);
    if (event == EVENT_SEND_CARD) pass(recorder, &HandRecorder::sendCardEvent, object);
    if (event == EVENT_OPERATE_NOTIFY) pass(recorder, &HandRecorder::operateNofifyEvent, object);
    if (event == EVENT_OPERATE_RESULT) pass(recorder, &HandRecorder::operateResultEvent, object);
    if (event == EVENT_LISTEN_CARD) pass(recorder, &HandRecorder::listenCardEvent, object);
    if (event == EVENT_UPDATE_CARD) pass(recorder, &HandRecorder::gameUpdateCard, object);
    if (event == EVENT_GAME_END) pass(recorder, &HandRecorder::gameEndEvent, object);
}

// A new record for the own chair; the commitment heard before this deal is its own.
void OnlineHandKeeper::startHand(tw::Ref* object) {
    auto* start = dynamic_cast<GameStartInfo*>(object);
    // A start with the wrong object leaves the previous recorder and the waiting commitment as
    // they were.
    if (!start) return;
    m_recorder = std::make_unique<HandRecorder>(m_table.ownChair());
    HandRecord& record = m_recorder->record();
    record.place = m_table.place();
    const auto names = m_table.names();
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID)
        record.names[wChairID] = names[wChairID];
    if (m_commitment) {
        record.wTableID = m_commitment->wTableID;
        record.dwHandNumber = m_commitment->dwHandNumber;
        record.commitment = m_commitment->hex;
        // Used up by this deal, so that a following deal without a commitment is not filed under
        // this hand's number.
        m_commitment.reset();
    }
    // Set before the first event is fed, so the callback is in place for the recorder's whole run.
    m_recorder->setHandEnded([this](HandRecord& ended) { keep(ended); });
    m_recorder->gameStartEvent(start);
}

void OnlineHandKeeper::keep(HandRecord& record) {
    record.startedAt = static_cast<std::int64_t>(std::time(nullptr));
    m_history.add(record);
}

void OnlineHandKeeper::tableMessage(tw::Ref* object) {
    auto* message = dynamic_cast<GameMessage*>(object);
    if (!message) return;
    // strnlen stops at the array's size, so a text that fills it without a terminator is not read
    // past its end.
    const auto notice = FairDealNotice::parse(
        std::string(message->szContent, strnlen(message->szContent, sizeof message->szContent)));
    if (!notice) return;
    if (notice->kind == FairDealNotice::Kind::Commitment) {
        m_commitment = notice;
        return;
    }
    // Hex that does not parse is dropped. A seed sent twice changes nothing, since addSeed()
    // refuses a hand that already has one.
    const auto seed = HandSeed::fromHex(notice->hex);
    if (seed) m_history.addSeed(m_table.place(), notice->wTableID, notice->dwHandNumber, *seed);
}
