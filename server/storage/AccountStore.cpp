/*
 * Creates, finds and updates account rows, with each public method running in one database
 * transaction. The lookups and the final read of create() share selectOne(), which turns the first
 * matching row into an Account through accountOf(). Names are matched by their AccountName key,
 * not by the stored spelling.
 */
#include "server/storage/AccountStore.h"

#include "server/storage/AccountName.h"
#include "server/storage/StorageError.h"

namespace tw::server {

namespace {

// accountOf() reads these columns by position, so a change in order or number here must be made
// there too.
constexpr const char* kColumns =
    "user_id, game_number, name, password_hash, face, gender, gold, wins, losses, draws, "
    "flees, experience, created_at, last_login_at";

Account accountOf(const SqlRow& row) {
    Account account;
    account.userId = static_cast<std::uint32_t>(row.integer(0));
    account.gameNumber = static_cast<std::uint32_t>(row.integer(1));
    account.name = row.text(2);
    account.passwordHash = row.text(3);
    account.face = static_cast<int>(row.integer(4));
    account.gender = static_cast<int>(row.integer(5));
    account.gold = row.integer(6);
    account.wins = row.integer(7);
    account.losses = row.integer(8);
    account.draws = row.integer(9);
    account.flees = row.integer(10);
    account.experience = row.integer(11);
    account.createdAt = row.integer(12);
    // A null column leaves lastLoginAt empty, which keeps "no login recorded" apart from a time of
    // 0.
    if (!row.isNull(13)) account.lastLoginAt = row.integer(13);
    return account;
}

// The condition becomes part of the statement text, so callers pass fixed fragments and put the
// values in params.
std::optional<Account> selectOne(SqlConnection& sql, const std::string& where,
                                 const SqlParams& params) {
    const SqlRows rows =
        sql.execute(std::string("SELECT ") + kColumns + " FROM accounts WHERE " + where, params);
    if (rows.empty()) return std::nullopt;
    return accountOf(rows.front());
}

}  // namespace

std::optional<Account> AccountStore::create(const NewAccount& account) {
    try {
        return m_database.transaction([&](SqlConnection& sql) {
            const SqlRows inserted = sql.execute(
                "INSERT INTO accounts (name, name_key, password_hash, face, gender, gold, "
                "created_at) VALUES ($1, $2, $3, $4, $5, $6, $7) RETURNING user_id",
                {account.name, AccountName::key(account.name), account.passwordHash,
                 std::int64_t{account.face}, std::int64_t{account.gender}, account.gold,
                 account.createdAt});
            // The game number derives from the user id the database hands out, so it can only be
            // set after the insert. Reading the row back returns the account with that number and
            // the column defaults.
            const std::int64_t userId = inserted.at(0).integer(0);
            sql.execute("UPDATE accounts SET game_number = $1 WHERE user_id = $2",
                        {userId + kGameNumberBase, userId});
            return selectOne(sql, "user_id = $1", {userId});
        });
    } catch (const StorageError& error) {
        // A conflict, such as a name whose key is already stored, becomes an empty result; other
        // storage errors go on to the caller.
        if (error.kind() == StorageError::Kind::Conflict) return std::nullopt;
        throw;
    }
}

std::optional<Account> AccountStore::findByName(std::string_view name) {
    return m_database.transaction([&](SqlConnection& sql) {
        return selectOne(sql, "name_key = $1", {AccountName::key(name)});
    });
}

std::optional<Account> AccountStore::findById(std::uint32_t userId) {
    return m_database.transaction(
        [&](SqlConnection& sql) { return selectOne(sql, "user_id = $1", {std::int64_t{userId}}); });
}

// An unknown user id matches no row, so the update changes nothing and the caller is not told.
void AccountStore::recordLogin(std::uint32_t userId, std::int64_t at) {
    m_database.transaction([&](SqlConnection& sql) {
        sql.execute("UPDATE accounts SET last_login_at = $1 WHERE user_id = $2",
                    {at, std::int64_t{userId}});
    });
}

}  // namespace tw::server
