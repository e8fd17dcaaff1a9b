/*
 * Applies a finished hand to the accounts and the hand history, and grants relief gold. settle
 * does its writing in one transaction: it closes the journal entry, updates the chairs' accounts
 * and inserts the history row, so these stand or fall together. The accounts it returns are read
 * after that transaction, even when the hand turned out to be closed already.
 */
#include "server/room/RoomStore.h"

#include <algorithm>

#include "server/core/CrashPoint.h"
#include "server/room/HandJournalStore.h"
#include "server/storage/AccountStore.h"

namespace tw::server {

namespace {

// Turns the single outcome into an addend for each counter, so one UPDATE fits every result: a Win
// adds 1, 0, 0, 0 to wins, losses, draws and flees.
std::int64_t countOf(HandSettlement::Outcome outcome, HandSettlement::Outcome which) {
    return outcome == which ? 1 : 0;
}

void applyChair(SqlConnection& sql, const HandSettlement::Chair& chair) {
    const SqlRows rows =
        sql.execute("SELECT gold FROM accounts WHERE user_id = $1", {std::int64_t{chair.dwUserID}});
    if (rows.empty()) return;
    // A loss larger than the balance only empties it: 300 gold and a total of -500 give 0, while
    // the history row keeps the full -500.
    const std::int64_t gold = std::max<std::int64_t>(0, rows.front().integer(0) + chair.total());
    using Outcome = HandSettlement::Outcome;
    const std::int64_t experience = chair.outcome == Outcome::Flee ? 0 : 1;
    sql.execute(
        "UPDATE accounts SET gold = $1, wins = wins + $2, losses = losses + $3, "
        "draws = draws + $4, flees = flees + $5, experience = experience + $6 "
        "WHERE user_id = $7",
        {gold, countOf(chair.outcome, Outcome::Win), countOf(chair.outcome, Outcome::Loss),
         countOf(chair.outcome, Outcome::Draw), countOf(chair.outcome, Outcome::Flee), experience,
         std::int64_t{chair.dwUserID}});
}

}  // namespace

std::optional<Account> RoomStore::account(std::uint32_t userId) {
    return AccountStore(m_database).findById(userId);
}

std::vector<Account> RoomStore::settle(const HandSettlement& settlement, std::uint16_t roomId,
                                       std::int64_t at) {
    m_database.transaction([&](SqlConnection& sql) {
        if (settlement.handId != 0 && !HandJournalStore::close(sql, settlement.handId, at)) {
            return;
        }
        for (const auto& chair : settlement.chairs) applyChair(sql, chair);
        const auto& c = settlement.chairs;
        const SqlValue journalId =
            settlement.handId != 0 ? SqlValue(settlement.handId) : SqlValue(nullptr);
        sql.execute(
            "INSERT INTO hands (room_id, table_id, finished_at, user0, user1, user2, score0, "
            "score1, score2, journal_id, line) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, "
            "$11)",
            {std::int64_t{roomId}, std::int64_t{settlement.wTableID}, at,
             std::int64_t{c[0].dwUserID}, std::int64_t{c[1].dwUserID}, std::int64_t{c[2].dwUserID},
             std::int64_t{c[0].total()}, std::int64_t{c[1].total()}, std::int64_t{c[2].total()},
             journalId, settlement.line});
        crashPoint("hand-end");
    });
    // A user without an account is left out, so an index in the result need not be the chair
    // number.
    std::vector<Account> accounts;
    for (const auto& chair : settlement.chairs) {
        if (auto found = account(chair.dwUserID)) accounts.push_back(std::move(*found));
    }
    return accounts;
}

std::optional<Account> RoomStore::relieve(std::uint32_t userId, std::int64_t reliefGold,
                                          std::int64_t day) {
    const bool bRelieved = m_database.transaction([&](SqlConnection& sql) {
        // Test and change are one statement: with reliefGold 999 and day 20000, 200 gold and
        // relief_day 19999 become 999 and 20000, and a second request that day matches no row.
        const SqlRows rows = sql.execute(
            "UPDATE accounts SET gold = $1, relief_day = $2 WHERE user_id = $3 AND "
            "gold < $1 AND relief_day < $2 RETURNING user_id",
            {reliefGold, day, std::int64_t{userId}});
        return !rows.empty();
    });
    if (!bRelieved) return std::nullopt;
    return account(userId);
}

}  // namespace tw::server
