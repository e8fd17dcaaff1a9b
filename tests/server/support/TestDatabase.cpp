#include "tests/server/support/TestDatabase.h"

#include <stdexcept>

TestDatabase::TestDatabase(Backend backend) {
    if (backend == Backend::Sqlite) {
        m_url = (m_folder / "server.sqlite3").string();
        return;
    }
    if (!PostgresServer::findPrograms()) {
        m_missing =
            "PostgreSQL is missing (Debian package postgresql; tools/setup-debian.sh installs "
            "it). Set TW_SKIP_MISSING_POSTGRESQL=1 to skip these tests instead.";
        return;
    }
    // A server that is installed but does not start is a failure, never a skip.
    m_postgres = std::make_unique<PostgresServer>();
    m_url = m_postgres->createDatabase("tilewright_test");
}
