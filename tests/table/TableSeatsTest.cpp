#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "Classes/table/ChairMessageSeat.h"
#include "Classes/table/GameListenCard.h"
#include "Classes/table/GameOperateResult.h"
#include "Classes/table/GameOutCard.h"
#include "Classes/table/GameProtocol.h"
#include "Classes/table/GameSendCard.h"
#include "Classes/table/LocalGameAIProcess.h"
#include "engine/core/Random.h"
#include "tests/table/TableFixture.h"

// Every chair of the table can be a person's seat or the server's computer player, and a
// chair heard through its wire messages learns nothing it may not know.

namespace {

constexpr int kMaxStepsPerHand = 20000;

// A person's seat whose decisions are made by a computer player of its own, acting through
// seat commands like a person would.
class ComputerDrivenSeat : public LocalGameServerDelegate {
  public:
    ComputerDrivenSeat(LocalGameServer& server, WORD wChairID, tw::Scheduler& scheduler)
        : m_pPlayer(LocalGameAIProcess::gameAIWithTarget(&server, wChairID, scheduler)) {}

    void gameStartEvent(GameStartInfo* info) override { m_pPlayer->gameStartEvent(info); }
    void sendCardEvent(GameSendCard* card) override { m_pPlayer->sendCardEvent(card); }
    void outCardEvent(GameOutCard* card) override { m_pPlayer->outCardEvent(card); }
    void operateNofifyEvent(GameOperateNotify* notify) override {
        m_pPlayer->operateNofifyEvent(nullptr, notify);
    }
    void operateResultEvent(GameOperateResult* result) override {
        m_pPlayer->operateResultEvent(result);
    }
    void gameEndEvent(GameEndInfo* info) override { m_pPlayer->gameEndEvent(info); }
    void listenCardEvent(GameListenCard* card) override { m_pPlayer->listenCardEvent(card); }
    void gameUpdateCard(GameListenCard* card) override { m_pPlayer->gameUpdateCard(card); }

  private:
    tw::RefPtr<LocalGameAIProcess> m_pPlayer;
};

// Starts a hand and runs the table until its hand record is out.
bool playHand(tw::Scheduler& scheduler, LocalGameServer& server) {
    server.OnEventGameStart();
    for (int nStep = 0; nStep < kMaxStepsPerHand; ++nStep) {
        if (server.isHandSettled() && !scheduler.hasPendingCalls(&server)) return true;
        if (!scheduler.runNextDue()) return false;
    }
    return false;
}

// Where a hand left the table: banker, wall, and every chair's hand, melds and discards.
std::vector<int> tableFingerprint(const LocalGameServer& server) {
    std::vector<int> print{server.getBankerUser(), server.getLeftCardCount()};
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        const BYTE* cbCardIndex = server.getCardIndex(wChairID);
        print.insert(print.end(), cbCardIndex, cbCardIndex + MAX_INDEX);
        print.push_back(server.getWeaveItemCount(wChairID));
        const BYTE* cbDiscard = server.getDiscardCard(wChairID);
        print.insert(print.end(), cbDiscard, cbDiscard + server.getDiscardCount(wChairID));
        print.push_back(server.isUserListen(wChairID));
    }
    return print;
}

// Plays hands with the chairs of personMask (bit c: chair c) as computer-driven person seats
// and the others as the server's own computer players.
std::vector<std::vector<int>> playWithLayout(unsigned personMask, int nHands) {
    tw::seedRandom(424242);
    tw::Scheduler scheduler;
    auto server = tw::RefPtr<LocalGameServer>::adopt(new LocalGameServer(scheduler));
    std::vector<std::unique_ptr<ComputerDrivenSeat>> seats;
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        if (personMask & (1u << wChairID)) {
            seats.push_back(std::make_unique<ComputerDrivenSeat>(*server, wChairID, scheduler));
            server->setSeat(wChairID, seats.back().get());
        } else {
            server->setComputerSeat(wChairID);
        }
    }
    std::vector<std::vector<int>> prints;
    for (int nHand = 0; nHand < nHands; ++nHand) {
        if (!playHand(scheduler, *server)) break;
        prints.push_back(tableFingerprint(*server));
    }
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) server->setSeat(wChairID, nullptr);
    return prints;
}

}  // namespace

TEST(TableSeats, DefaultLayoutIsAPersonAtChairZeroAndTwoComputerPlayers) {
    tw::Scheduler scheduler;
    auto server = tw::RefPtr<LocalGameServer>::adopt(new LocalGameServer(scheduler));
    EXPECT_EQ(server->AIProcessWithChair(0), nullptr);
    for (WORD wChairID = 1; wChairID < GAME_PLAYER; ++wChairID) {
        ASSERT_NE(server->AIProcessWithChair(wChairID), nullptr);
        EXPECT_EQ(server->AIProcessWithChair(wChairID)->getChairID(), wChairID);
        EXPECT_EQ(server->getSeat(wChairID), nullptr);
    }
    RecordingDelegate seat;
    server->setDelegate(&seat);
    EXPECT_EQ(server->getSeat(0), &seat);

    server->setSeat(2, &seat);
    EXPECT_EQ(server->AIProcessWithChair(2), nullptr);
    server->setComputerSeat(0);
    EXPECT_EQ(server->getSeat(0), nullptr);
    ASSERT_NE(server->AIProcessWithChair(0), nullptr);
    EXPECT_EQ(server->AIProcessWithChair(0)->getChairID(), 0);
    server->setSeat(2, nullptr);
}

// The same decisions in the same order give the same hands whichever chairs are people:
// every layout of people and computer players plays the seeded hands of the default one.
TEST(TableSeats, EveryLayoutOfPeopleAndComputerPlayersPlaysTheSameHands) {
    constexpr int kHands = 25;
    const auto expected = playWithLayout(0b001, kHands);
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(kHands));
    for (unsigned personMask : {0b000u, 0b010u, 0b100u, 0b011u, 0b110u, 0b101u, 0b111u}) {
        SCOPED_TRACE(personMask);
        EXPECT_EQ(playWithLayout(personMask, kHands), expected);
    }
}

namespace {

std::vector<int> fieldsOf(const GameOutCard& r) { return {r.wOutCardUser, r.cbOutCardData}; }
std::vector<int> fieldsOf(const GameSendCard& r) {
    return {r.cbCardData, r.cbActionMask, r.wCurrentUser, r.wSendCardUser, r.bTail};
}
std::vector<int> fieldsOf(const GameOperateResult& r) {
    return {r.wOperateUser, r.wProvideUser, r.cbOperateCode, r.cbOperateCard[0]};
}
std::vector<int> fieldsOf(const GameListenCard& r) {
    std::vector<int> fields{r.wChairID, r.cbCardCount};
    fields.insert(fields.end(), std::begin(r.cbCardData), std::end(r.cbCardData));
    return fields;
}

// A person's seat that keeps every draw, discard, claim and open-hand record it hears, with
// what each said when it came.
class KeepingSeat : public ComputerDrivenSeat {
  public:
    using ComputerDrivenSeat::ComputerDrivenSeat;

    void sendCardEvent(GameSendCard* card) override {
        keep(card);
        ComputerDrivenSeat::sendCardEvent(card);
    }
    void outCardEvent(GameOutCard* card) override {
        keep(card);
        ComputerDrivenSeat::outCardEvent(card);
    }
    void operateResultEvent(GameOperateResult* result) override {
        keep(result);
        ComputerDrivenSeat::operateResultEvent(result);
    }
    void gameUpdateCard(GameListenCard* card) override {
        keep(card);
        ComputerDrivenSeat::gameUpdateCard(card);
    }

    // The kept records whose contents changed after they came.
    int changedRecords() const {
        int nChanged = 0;
        for (const auto& [read, said] : m_kept) nChanged += read() != said;
        return nChanged;
    }
    std::size_t keptRecords() const { return m_kept.size(); }

  private:
    template <class Record>
    void keep(Record* pRecord) {
        tw::RefPtr<Record> pKept(pRecord);
        m_kept.emplace_back([pKept] { return fieldsOf(*pKept); }, fieldsOf(*pRecord));
    }

    std::vector<std::pair<std::function<std::vector<int>()>, std::vector<int>>> m_kept;
};

}  // namespace

// The table refills its event records for the next event only while nobody else holds them:
// a receiver that keeps records keeps what they said, and keeping them changes no hand.
TEST(TableSeats, ARecordASeatKeepsIsNeverRefilledForALaterEvent) {
    constexpr int kHands = 5;
    const auto expected = playWithLayout(0b001, kHands);
    tw::seedRandom(424242);
    tw::Scheduler scheduler;
    auto server = tw::RefPtr<LocalGameServer>::adopt(new LocalGameServer(scheduler));
    KeepingSeat seat(*server, 0, scheduler);
    server->setSeat(0, &seat);
    std::vector<std::vector<int>> prints;
    for (int nHand = 0; nHand < kHands && playHand(scheduler, *server); ++nHand) {
        prints.push_back(tableFingerprint(*server));
    }
    server->setSeat(0, nullptr);
    EXPECT_EQ(prints, expected);
    EXPECT_GT(seat.keptRecords(), 100u);
    EXPECT_EQ(seat.changedRecords(), 0);
}

namespace {

// One chair heard through its wire messages. Each message is checked against what the chair
// may know at that moment (the table's state as it sends), then turned back into its record,
// as the room client does, for the chair's computer player.
class WireChair {
  public:
    WireChair(LocalGameServer& server, WORD wChairID, tw::Scheduler& scheduler)
        : m_server(server),
          m_wChairID(wChairID),
          m_seat(wChairID, [this](WORD wSubCmdID, const void* pData,
                                  WORD wDataSize) { receive(wSubCmdID, pData, wDataSize); }),
          m_pPlayer(LocalGameAIProcess::gameAIWithTarget(&server, wChairID, scheduler)) {}

    ChairMessageSeat& seat() { return m_seat; }
    const std::vector<std::string>& faults() const { return m_faults; }
    int messageCount() const { return m_nMessages; }
    int hiddenDraws() const { return m_nHiddenDraws; }

  private:
    template <class Message>
    bool read(const void* pData, WORD wDataSize, Message& message) {
        if (wDataSize != sizeof(Message)) {
            fault("size " + std::to_string(wDataSize));
            return false;
        }
        std::memcpy(&message, pData, sizeof(message));
        return true;
    }

    void fault(const std::string& text) {
        m_faults.push_back("chair " + std::to_string(m_wChairID) + ": " + text);
    }

    void receive(WORD wSubCmdID, const void* pData, WORD wDataSize) {
        ++m_nMessages;
        switch (wSubCmdID) {
            case SUB_S_GAME_START:
                return onGameStart(pData, wDataSize);
            case SUB_S_SEND_CARD:
                return onSendCard(pData, wDataSize);
            case SUB_S_OUT_CARD:
                return onOutCard(pData, wDataSize);
            case SUB_S_OPERATE_NOTIFY:
                return onOperateNotify(pData, wDataSize);
            case SUB_S_OPERATE_RESULT:
                return onOperateResult(pData, wDataSize);
            case SUB_S_GAME_END:
                return onGameEnd(pData, wDataSize);
            case SUB_S_LISTEN_CARD:
                return onListenCard(pData, wDataSize);
            case SUB_S_UPDATE_CARD:
                return onUpdateCard(pData, wDataSize);
            default:
                fault("sub command " + std::to_string(wSubCmdID));
        }
    }

    // Only the own tiles, exactly the hand the table dealt this chair.
    void onGameStart(const void* pData, WORD wDataSize) {
        CMD_S_GameStart message;
        if (!read(pData, wDataSize, message)) return;
        BYTE cbCardIndex[MAX_INDEX] = {};
        LocalGameLogic gameLogic;
        for (BYTE cbCardData : message.cbCardData) {
            if (cbCardData != 0) cbCardIndex[gameLogic.switchToCardIndex(cbCardData)]++;
        }
        if (std::memcmp(cbCardIndex, m_server.getCardIndex(m_wChairID), MAX_INDEX) != 0) {
            fault("start tiles are not the own hand");
        }
        auto pRecord = tw::RefPtr<GameStartInfo>::adopt(new GameStartInfo(message));
        m_pPlayer->gameStartEvent(pRecord.get());
    }

    // The own draw with its actions; another chair's draw without tile or actions.
    void onSendCard(const void* pData, WORD wDataSize) {
        CMD_S_SendCard message;
        if (!read(pData, wDataSize, message)) return;
        if (message.wSendCardUser == m_wChairID) {
            if (message.cbCardData != LocalGameServerTestAccess::sendCardData(m_server)) {
                fault("own draw is not the drawn tile");
            }
        } else {
            ++m_nHiddenDraws;
            if (message.cbCardData != 0 || message.cbActionMask != 0) fault("saw another draw");
        }
        auto pRecord = tw::RefPtr<GameSendCard>::adopt(new GameSendCard(message));
        m_pPlayer->sendCardEvent(pRecord.get());
    }

    void onOutCard(const void* pData, WORD wDataSize) {
        CMD_S_OutCard message;
        if (!read(pData, wDataSize, message)) return;
        auto pRecord = tw::RefPtr<GameOutCard>::adopt(new GameOutCard(message));
        m_pPlayer->outCardEvent(pRecord.get());
    }

    // An offer reaches only the chair the table offers something to, with that offer.
    void onOperateNotify(const void* pData, WORD wDataSize) {
        CMD_S_OperateNotify message;
        if (!read(pData, wDataSize, message)) return;
        const BYTE cbOffered = LocalGameServerTestAccess::userAction(m_server, m_wChairID);
        if (cbOffered == WIK_NULL || message.cbActionMask != cbOffered) fault("offer not its own");
        auto pRecord = tw::RefPtr<GameOperateNotify>::adopt(new GameOperateNotify(message));
        m_pPlayer->operateNofifyEvent(nullptr, pRecord.get());
    }

    void onOperateResult(const void* pData, WORD wDataSize) {
        CMD_S_OperateResult message;
        if (!read(pData, wDataSize, message)) return;
        auto pRecord = tw::RefPtr<GameOperateResult>::adopt(new GameOperateResult(message));
        m_pPlayer->operateResultEvent(pRecord.get());
    }

    void onGameEnd(const void* pData, WORD wDataSize) {
        CMD_S_GameEnd message;
        if (!read(pData, wDataSize, message)) return;
        auto pRecord = tw::RefPtr<GameEndInfo>::adopt(new GameEndInfo(message));
        m_pPlayer->gameEndEvent(pRecord.get());
    }

    // A declaration names the chair and nothing else.
    void onListenCard(const void* pData, WORD wDataSize) {
        CMD_S_ListenCard message;
        if (!read(pData, wDataSize, message)) return;
        CMD_S_ListenCard onlyChair{};
        onlyChair.wChairID = message.wChairID;
        if (std::memcmp(&message, &onlyChair, sizeof(message)) != 0)
            fault("declaration shows tiles");
        auto pRecord = tw::RefPtr<GameListenCard>::adopt(new GameListenCard(message));
        m_pPlayer->listenCardEvent(pRecord.get());
    }

    // A declared chair's open hand: its tiles without the kept-back triplets, never those.
    void onUpdateCard(const void* pData, WORD wDataSize) {
        CMD_S_ListenCard message;
        if (!read(pData, wDataSize, message)) return;
        const WORD wChairID = message.wChairID;
        if (wChairID >= GAME_PLAYER || !m_server.isUserListen(wChairID)) {
            fault("update of an undeclared chair");
            return;
        }
        BYTE cbOpen[MAX_INDEX];
        std::memcpy(cbOpen, m_server.getCardIndex(wChairID), MAX_INDEX);
        LocalGameLogic gameLogic;
        // A kept-back triplet later made a kong is a meld, no longer in the hand.
        for (BYTE cbKouCard : LocalGameServerTestAccess::kouCard(m_server, wChairID)) {
            BYTE& cbCount = cbOpen[gameLogic.switchToCardIndex(cbKouCard)];
            if (cbCount >= 3) cbCount -= 3;
        }
        BYTE cbShown[MAX_INDEX] = {};
        for (BYTE cbCardData : message.cbCardData) {
            if (cbCardData != 0) cbShown[gameLogic.switchToCardIndex(cbCardData)]++;
        }
        if (std::memcmp(cbOpen, cbShown, MAX_INDEX) != 0) fault("update is not the open hand");
        auto pRecord = tw::RefPtr<GameListenCard>::adopt(new GameListenCard(message));
        m_pPlayer->gameUpdateCard(pRecord.get());
    }

    LocalGameServer& m_server;
    WORD m_wChairID;
    ChairMessageSeat m_seat;
    tw::RefPtr<LocalGameAIProcess> m_pPlayer;
    std::vector<std::string> m_faults;
    int m_nMessages = 0;
    int m_nHiddenDraws = 0;
};

}  // namespace

// Whole hands of three chairs that play from their wire messages alone: every message fits
// what its chair may know, and the hands still play to their end.
TEST(ChairMessages, EveryMessageToEveryChairShowsOnlyWhatThatChairMayKnow) {
    tw::seedRandom(777);
    tw::PreconditionCapture preconditions;
    tw::Scheduler scheduler;
    auto server = tw::RefPtr<LocalGameServer>::adopt(new LocalGameServer(scheduler));
    std::vector<std::unique_ptr<WireChair>> chairs;
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        chairs.push_back(std::make_unique<WireChair>(*server, wChairID, scheduler));
        server->setSeat(wChairID, &chairs.back()->seat());
    }
    int nDeclaredHands = 0;
    for (int nHand = 0; nHand < 200; ++nHand) {
        ASSERT_TRUE(playHand(scheduler, *server)) << "hand " << nHand << " did not finish";
        for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
            if (server->isUserListen(wChairID)) ++nDeclaredHands;
        }
    }
    for (const auto& pChair : chairs) {
        EXPECT_TRUE(pChair->faults().empty()) << pChair->faults().front();
        EXPECT_GT(pChair->hiddenDraws(), 0);
    }
    EXPECT_GT(nDeclaredHands, 0);
    EXPECT_TRUE(preconditions.reports().empty()) << preconditions.reports().front().expression;
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) server->setSeat(wChairID, nullptr);
}
