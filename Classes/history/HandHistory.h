#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Classes/table/HandRecord.h"

struct sqlite3;

// The game's own hand history: every finished hand, offline and online, as its record in an
// SQLite file (by default history.sqlite3 under $XDG_DATA_HOME/tilewright, that is
// ~/.local/share/tilewright), the newest `limit` hands kept. Each hand goes in with one
// transaction in WAL mode, so a game killed while writing leaves the hands before it whole.
// Several instances of the game may share the file: every write takes the file's write lock
// before it reads, waiting for another instance's for up to two seconds. A history that
// cannot be opened stays closed: adding does nothing and the list is empty.
class HandHistory {
  public:
    // One line of the list of recent hands.
    struct Entry {
        std::int64_t id = 0;
        std::int64_t startedAt = 0;
        std::string place;
        LONG lScore = 0;
        std::string result;   // 胜, 负, 平 (a drawn hand) or 逃 (left)
        std::string verdict;  // the fair deal check's word
    };

    static constexpr int kDefaultLimit = 500;

    explicit HandHistory(const std::string& path = defaultPath(), int limit = kDefaultLimit);
    ~HandHistory();
    HandHistory(const HandHistory&) = delete;
    HandHistory& operator=(const HandHistory&) = delete;

    static std::string defaultPath();

    bool isOpen() const { return m_db != nullptr; }
    // Why the file could not be opened or the last write failed.
    const std::string& error() const { return m_error; }

    // Keeps the record and drops the oldest hands beyond the limit; its id, or nothing.
    std::optional<std::int64_t> add(const HandRecord& record);
    // The seed of a kept online hand (the newest of that room, table and hand number that has
    // none yet) once the room reveals it. False when no such hand is kept.
    bool addSeed(const std::string& place, WORD wTableID, DWORD dwHandNumber, const HandSeed& seed);
    // The newest hands first.
    std::vector<Entry> recent(int nCount) const;
    std::optional<HandRecord> load(std::int64_t id) const;
    int count() const;

  private:
    bool execute(const char* sql);
    bool enableWal();
    bool createSchema();
    bool endWrite(bool bDone);
    bool storeSeed(const std::string& place, WORD wTableID, DWORD dwHandNumber,
                   const HandSeed& seed);
    bool store(std::int64_t id, const HandRecord& record);

    sqlite3* m_db = nullptr;
    int m_limit;
    mutable std::string m_error;
};

// How a hand ended for the own chair, as the history lists it.
std::string handResultWord(const HandRecord& record);
