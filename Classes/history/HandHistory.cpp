#include "Classes/history/HandHistory.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "Classes/rules/ActionCodes.h"
#include "Classes/table/HandVerifier.h"

namespace {

// How long a connection waits for another one's lock on the file before it gives up.
constexpr int kBusyMilliseconds = 2000;
// How often a refused switch to write-ahead logging is tried again meanwhile.
constexpr int kRetryMilliseconds = 10;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS hands ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " started INTEGER NOT NULL,"
    " place TEXT NOT NULL,"
    " table_id INTEGER NOT NULL,"
    " hand_number INTEGER NOT NULL,"
    " score INTEGER NOT NULL,"
    " result TEXT NOT NULL,"
    " verdict TEXT NOT NULL,"
    " record TEXT NOT NULL)";

// A prepared statement, finalised when it goes out of scope.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return m_stmt != nullptr; }
    Statement& bind(int index, std::int64_t value) {
        sqlite3_bind_int64(m_stmt, index, value);
        return *this;
    }
    Statement& bind(int index, const std::string& value) {
        sqlite3_bind_text(m_stmt, index, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return sqlite3_step(m_stmt); }
    std::int64_t integer(int column) const { return sqlite3_column_int64(m_stmt, column); }
    std::string text(int column) const {
        const auto* bytes = sqlite3_column_text(m_stmt, column);
        return bytes ? std::string(reinterpret_cast<const char*>(bytes),
                                   static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column)))
                     : std::string();
    }

  private:
    sqlite3_stmt* m_stmt = nullptr;
};

}  // namespace

std::string handResultWord(const HandRecord& record) {
    const auto end = record.gameEnd();
    if (!end) return "?";
    if (end->wLeftUser == record.wOwnChair) return "逃";
    if (end->dwChiHuKind[record.wOwnChair] == WIK_CHI_HU) return "胜";
    return record.ownScore() < 0 ? "负" : "平";
}

std::string HandHistory::defaultPath() {
    const char* data = std::getenv("XDG_DATA_HOME");
    std::filesystem::path dir;
    if (data && *data) {
        dir = data;
    } else {
        const char* home = std::getenv("HOME");
        dir = std::filesystem::path(home ? home : ".") / ".local" / "share";
    }
    return (dir / "tilewright" / "history.sqlite3").string();
}

HandHistory::HandHistory(const std::string& path, int limit) : m_limit(limit < 1 ? 1 : limit) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        m_error = m_db ? sqlite3_errmsg(m_db) : "cannot open " + path;
        sqlite3_close(m_db);
        m_db = nullptr;
        return;
    }
    sqlite3_busy_timeout(m_db, kBusyMilliseconds);
    if (!enableWal() || !execute("PRAGMA synchronous=FULL") || !createSchema()) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

// Switches the file to write-ahead logging. Two connections switching a brand-new file at
// once would deadlock upgrading their locks, so SQLite refuses one of them at once instead
// of waiting; that refusal is tried again until the busy time has passed.
bool HandHistory::enableWal() {
    for (int waited = 0;; waited += kRetryMilliseconds) {
        if (execute("PRAGMA journal_mode=WAL")) return true;
        if (sqlite3_errcode(m_db) != SQLITE_BUSY || waited >= kBusyMilliseconds) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMilliseconds));
    }
}

// The table is made inside a write transaction taken up front: a statement that reads the
// schema first and then writes would have to upgrade its lock, and of two connections doing
// that at once SQLite refuses one outright instead of letting it wait. Taking the write lock
// first waits for the other connection through the busy timeout.
bool HandHistory::createSchema() {
    return execute("BEGIN IMMEDIATE") && endWrite(execute(kSchema));
}

// Ends the write transaction begun with BEGIN IMMEDIATE: committed when its work was done,
// else rolled back. The error of the failed step is kept.
bool HandHistory::endWrite(bool bDone) {
    if (bDone && execute("COMMIT")) return true;
    const std::string error = m_error;
    execute("ROLLBACK");
    m_error = error;
    return false;
}

HandHistory::~HandHistory() { sqlite3_close(m_db); }

bool HandHistory::execute(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    m_error = message ? message : "SQLite error";
    sqlite3_free(message);
    return false;
}

std::optional<std::int64_t> HandHistory::add(const HandRecord& record) {
    if (!m_db || !execute("BEGIN IMMEDIATE")) return std::nullopt;
    Statement insert(m_db,
                     "INSERT INTO hands (started, place, table_id, hand_number, score, result,"
                     " verdict, record) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    Statement trim(m_db,
                   "DELETE FROM hands WHERE id NOT IN"
                   " (SELECT id FROM hands ORDER BY id DESC LIMIT ?)");
    bool bDone = insert.ok() && trim.ok();
    if (bDone) {
        insert.bind(1, record.startedAt)
            .bind(2, record.place)
            .bind(3, std::int64_t{record.wTableID})
            .bind(4, std::int64_t{record.dwHandNumber})
            .bind(5, std::int64_t{record.ownScore()})
            .bind(6, handResultWord(record))
            .bind(7, std::string(verifyHand(record).word()))
            .bind(8, record.text());
        bDone = insert.step() == SQLITE_DONE;
    }
    const std::int64_t id = sqlite3_last_insert_rowid(m_db);
    if (bDone) bDone = trim.bind(1, std::int64_t{m_limit}).step() == SQLITE_DONE;
    if (!bDone || !execute("COMMIT")) {
        m_error = sqlite3_errmsg(m_db);
        execute("ROLLBACK");
        return std::nullopt;
    }
    return id;
}

bool HandHistory::store(std::int64_t id, const HandRecord& record) {
    Statement update(m_db, "UPDATE hands SET verdict = ?, record = ? WHERE id = ?");
    if (!update.ok()) return false;
    update.bind(1, std::string(verifyHand(record).word())).bind(2, record.text()).bind(3, id);
    return update.step() == SQLITE_DONE && sqlite3_changes(m_db) == 1;
}

// The hand is looked up and rewritten inside one write transaction taken up front, for the
// reason createSchema gives: another instance may be adding a hand meanwhile.
bool HandHistory::addSeed(const std::string& place, WORD wTableID, DWORD dwHandNumber,
                          const HandSeed& seed) {
    if (!m_db || !execute("BEGIN IMMEDIATE")) return false;
    return endWrite(storeSeed(place, wTableID, dwHandNumber, seed));
}

bool HandHistory::storeSeed(const std::string& place, WORD wTableID, DWORD dwHandNumber,
                            const HandSeed& seed) {
    Statement find(m_db,
                   "SELECT id, record FROM hands WHERE place = ? AND table_id = ? AND"
                   " hand_number = ? ORDER BY id DESC LIMIT 1");
    if (!find.ok()) return false;
    find.bind(1, place).bind(2, std::int64_t{wTableID}).bind(3, std::int64_t{dwHandNumber});
    if (find.step() != SQLITE_ROW) return false;
    auto record = HandRecord::fromText(find.text(1));
    if (!record || record->seed) return false;
    record->seed = seed;
    return store(find.integer(0), *record);
}

std::vector<HandHistory::Entry> HandHistory::recent(int nCount) const {
    std::vector<Entry> entries;
    if (!m_db) return entries;
    Statement select(m_db,
                     "SELECT id, started, place, score, result, verdict FROM hands"
                     " ORDER BY id DESC LIMIT ?");
    if (!select.ok()) return entries;
    select.bind(1, std::int64_t{nCount});
    while (select.step() == SQLITE_ROW) {
        Entry entry;
        entry.id = select.integer(0);
        entry.startedAt = select.integer(1);
        entry.place = select.text(2);
        entry.lScore = static_cast<LONG>(select.integer(3));
        entry.result = select.text(4);
        entry.verdict = select.text(5);
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::optional<HandRecord> HandHistory::load(std::int64_t id) const {
    if (!m_db) return std::nullopt;
    Statement select(m_db, "SELECT record FROM hands WHERE id = ?");
    if (!select.ok()) return std::nullopt;
    select.bind(1, id);
    if (select.step() != SQLITE_ROW) return std::nullopt;
    return HandRecord::fromText(select.text(0));
}

int HandHistory::count() const {
    if (!m_db) return 0;
    Statement select(m_db, "SELECT COUNT(*) FROM hands");
    return select.ok() && select.step() == SQLITE_ROW ? static_cast<int>(select.integer(0)) : 0;
}
