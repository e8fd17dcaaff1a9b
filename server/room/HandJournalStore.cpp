/*
 * Writes hands and their seat commands to the database and turns the rows back into hands that can
 * be replayed. begin() yields the hand id under which append() files the commands, and close()
 * stamps the hand so that unfinished() no longer finds it. On the way back each row goes through
 * handOf(), which decodes the hexadecimal text, checks the ranges and fetches the commands through
 * commandsOf(). One unacceptable value rejects the whole hand, since a replay with a gap would
 * lead to a different game.
 */
#include "server/room/HandJournalStore.h"

#include "Classes/rules/LocalGameLogic.h"
#include "server/core/ServerLog.h"

namespace tw::server {

namespace {

// Larger than any seat command's body.
constexpr std::size_t kMaxCommandBytes = 64;

// Two lower-case digits per byte, high half first: 0x1F becomes "1f". fromHex() reads exactly this
// form back.
std::string toHex(const BYTE* pBytes, std::size_t nSize) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(nSize * 2);
    for (std::size_t i = 0; i < nSize; ++i) {
        text.push_back(kDigits[pBytes[i] >> 4]);
        text.push_back(kDigits[pBytes[i] & 0xF]);
    }
    return text;
}

// Upper-case digits give -1 as well, because toHex() does not write them.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// "1f" gives 1 * 16 + 15 = 31. Empty text gives an empty vector, not a failure, so a command
// without a body reads back as one; an odd length or a foreign character gives none.
std::optional<std::vector<BYTE>> fromHex(const std::string& text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::vector<BYTE> bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = hexDigit(text[i]);
        const int low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.push_back(static_cast<BYTE>(high * 16 + low));
    }
    return bytes;
}

// 84 valid tiles, four of each kind.
bool isWholeWall(const std::vector<BYTE>& wall) {
    if (wall.size() != MAX_REPERTORY) return false;
    LocalGameLogic gameLogic;
    // One counter for every value a BYTE can have, so a tile read from the database cannot index
    // outside the array.
    BYTE cbCount[256] = {};
    for (BYTE cbCard : wall) {
        // A fifth copy of a tile fails at once. Validity is tested first, so only valid tiles are
        // counted.
        if (!gameLogic.isValidCard(cbCard) || ++cbCount[cbCard] > 4) return false;
    }
    return true;
}

std::optional<std::vector<JournalCommand>> commandsOf(const SqlRows& rows) {
    std::vector<JournalCommand> commands;
    for (const SqlRow& row : rows) {
        // The sequence must run 0, 1, 2 without a gap: with rows 0, 1, 3 the third is refused, as
        // 3 is not the 2 commands read so far.
        if (row.integer(0) != static_cast<std::int64_t>(commands.size())) return std::nullopt;
        JournalCommand command;
        command.atMillis = row.integer(1);
        const std::int64_t chair = row.integer(2);
        const std::int64_t subCmd = row.integer(3);
        auto data = fromHex(row.text(4));
        // The ranges are checked on the 64-bit values, before the casts below: a sub command of
        // 65536 would otherwise turn into 0 and pass as a different command.
        if (chair < 0 || chair >= GAME_PLAYER || subCmd < 0 || subCmd > 0xFFFF || !data ||
            data->size() > kMaxCommandBytes) {
            return std::nullopt;
        }
        command.wChairID = static_cast<WORD>(chair);
        command.wSubCmdID = static_cast<WORD>(subCmd);
        command.data = std::move(*data);
        commands.push_back(std::move(command));
    }
    return commands;
}

}  // namespace

// The database assigns the id and RETURNING hands it back in the same statement. The values must
// stay in the order of the column list, as they are bound by position.
std::int64_t HandJournalStore::begin(std::uint16_t roomId, const JournalHandStart& start,
                                     std::int64_t at) {
    return m_database.transaction([&](SqlConnection& sql) {
        const SqlRows rows = sql.execute(
            "INSERT INTO journal_hands (room_id, table_id, started_at, seed, banker, wall, "
            "cell_score, user0, user1, user2, piao0, piao1, piao2) VALUES ($1, $2, $3, $4, $5, "
            "$6, $7, $8, $9, $10, $11, $12, $13) RETURNING hand_id",
            {std::int64_t{roomId}, std::int64_t{start.wTableID}, at,
             start.deal.seed.hex(), std::int64_t{start.deal.wBankerUser},
             toHex(start.deal.cbWallCard, MAX_REPERTORY), std::int64_t{start.lCellScore},
             std::int64_t{start.dwUserID[0]}, std::int64_t{start.dwUserID[1]},
             std::int64_t{start.dwUserID[2]}, std::int64_t{start.cbPiao[0]},
             std::int64_t{start.cbPiao[1]}, std::int64_t{start.cbPiao[2]}});
        return rows.front().integer(0);
    });
}

// The caller supplies seq and must count it up from 0 for each hand, or commandsOf() will reject
// the hand when it is read back.
void HandJournalStore::append(std::int64_t handId, std::uint32_t seq,
                              const JournalCommand& command) {
    m_database.transaction([&](SqlConnection& sql) {
        sql.execute(
            "INSERT INTO journal_commands (hand_id, seq, at_ms, chair, sub_cmd, data) VALUES "
            "($1, $2, $3, $4, $5, $6)",
            {handId, std::int64_t{seq}, command.atMillis, std::int64_t{command.wChairID},
             std::int64_t{command.wSubCmdID}, toHex(command.data.data(), command.data.size())});
    });
}

std::vector<JournaledHand> HandJournalStore::unfinished(std::uint16_t roomId) {
    return m_database.transaction([&](SqlConnection& sql) {
        const SqlRows rows = sql.execute(
            "SELECT hand_id, table_id, seed, banker, wall, cell_score, user0, user1, user2, "
            "piao0, piao1, piao2 FROM journal_hands WHERE room_id = $1 AND finished_at IS NULL "
            "ORDER BY hand_id",
            {std::int64_t{roomId}});
        std::vector<JournaledHand> hands;
        for (const SqlRow& row : rows) {
            // The commands are read inside this same transaction, on the same connection. A
            // rejected hand is skipped, not closed: its row stays open and is reported again at
            // the next call.
            if (auto hand = handOf(sql, row)) {
                hands.push_back(std::move(*hand));
            } else {
                logLine(LogLevel::Error, "room %u: journaled hand %lld does not read back", roomId,
                        static_cast<long long>(row.integer(0)));
            }
        }
        return hands;
    });
}

// The column numbers follow the SELECT in unfinished(): changing that list means changing the
// indexes here.
std::optional<JournaledHand> HandJournalStore::handOf(SqlConnection& sql, const SqlRow& row) {
    JournaledHand hand;
    hand.handId = row.integer(0);
    const auto wall = fromHex(row.text(4));
    const auto seed = HandSeed::fromHex(row.text(2));
    const std::int64_t tableId = row.integer(1);
    const std::int64_t banker = row.integer(3);
    // isWholeWall() also guards the copy below: it guarantees exactly MAX_REPERTORY tiles for
    // cbWallCard, which has a fixed size.
    if (!wall || !seed || !isWholeWall(*wall) || tableId < 0 || tableId > 0xFFFF || banker < 0 ||
        banker >= GAME_PLAYER) {
        return std::nullopt;
    }
    hand.start.wTableID = static_cast<WORD>(tableId);
    hand.start.deal.seed = *seed;
    hand.start.deal.wBankerUser = static_cast<WORD>(banker);
    std::copy(wall->begin(), wall->end(), hand.start.deal.cbWallCard);
    hand.start.lCellScore = static_cast<LONG>(row.integer(5));
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        // Users sit in columns 6 to 8 and piao in 9 to 11, so chair 2 reads columns 8 and 11.
        hand.start.dwUserID[wChairID] = static_cast<DWORD>(row.integer(6 + wChairID));
        const std::int64_t piao = row.integer(9 + wChairID);
        if (piao < 0 || piao > 2) return std::nullopt;
        hand.start.cbPiao[wChairID] = static_cast<BYTE>(piao);
    }
    auto commands = commandsOf(sql.execute(
        "SELECT seq, at_ms, chair, sub_cmd, data FROM journal_commands WHERE hand_id = $1 "
        "ORDER BY seq",
        {hand.handId}));
    if (!commands) return std::nullopt;
    hand.commands = std::move(*commands);
    return hand;
}

// Runs on the caller's connection, so the mark is committed or rolled back together with the
// settlement. The finished_at condition lets only the first close match a row; a second one, or an
// unknown id, returns no row and gives false.
bool HandJournalStore::close(SqlConnection& sql, std::int64_t handId, std::int64_t at) {
    const SqlRows rows = sql.execute(
        "UPDATE journal_hands SET finished_at = $1 WHERE hand_id = $2 AND finished_at IS NULL "
        "RETURNING hand_id",
        {at, handId});
    return !rows.empty();
}

}  // namespace tw::server
