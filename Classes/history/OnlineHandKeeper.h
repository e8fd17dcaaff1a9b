#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Classes/history/HandHistory.h"
#include "Classes/table/FairDealNotice.h"
#include "Classes/table/HandRecorder.h"

namespace tw {
class Ref;
}  // namespace tw

// Keeps the online hands of the own chair in the hand history. It hears the room client's
// game records and table messages (as the online scene does): the commitment the room sends
// before a deal goes with that hand, each record becomes one of the chair's messages, the
// hand's end puts the record in the history, and the seed the room reveals afterwards is
// added to it there.
class OnlineHandKeeper {
  public:
    // What the scene knows of the table: the own chair, the room's name, the players' names.
    struct Table {
        std::function<WORD()> ownChair;
        std::function<std::string()> place;
        std::function<std::array<std::string, GAME_PLAYER>()> names;
    };

    OnlineHandKeeper(Table table, HandHistory& history);
    ~OnlineHandKeeper();
    OnlineHandKeeper(const OnlineHandKeeper&) = delete;
    OnlineHandKeeper& operator=(const OnlineHandKeeper&) = delete;

    // One notification of the room client (its name and object).
    void hear(const std::string& event, tw::Ref* object);
    // Hears the room client's notifications on the shared centre until destroyed.
    void observeRoomClient();

  private:
    void startHand(tw::Ref* object);
    void tableMessage(tw::Ref* object);
    void keep(HandRecord& record);

    Table m_table;
    HandHistory& m_history;
    std::unique_ptr<HandRecorder> m_recorder;
    std::optional<FairDealNotice> m_commitment;
    bool m_bObserving = false;
};
