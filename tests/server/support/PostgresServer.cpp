/*
 * Sets up a private PostgreSQL server in a temporary folder and removes it again. The constructor
 * finds the programs, creates the data folder with initdb and starts the server with pg_ctl,
 * throwing with the log text if a step fails. createDatabase then makes a database and returns the
 * URL to reach it. The destructor stops the server before deleting its folder.
 */
#include "tests/server/support/PostgresServer.h"

#include <libpq-fe.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/server/support/ChildProcess.h"

namespace {

constexpr const char* kUser = "tilewright";
// Used only when the tests run as root, because PostgreSQL refuses to run as that user.
constexpr const char* kRunner = "nobody";
constexpr const char* kRunuser = "/usr/sbin/runuser";

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::optional<std::filesystem::path> PostgresServer::findPrograms() {
    std::error_code error;
    std::optional<std::filesystem::path> best;
    // With the error code, a missing folder gives an empty loop and so no result, instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", error)) {
        const auto bin = entry.path() / "bin";
        if (std::filesystem::exists(bin / "initdb") && std::filesystem::exists(bin / "pg_ctl")) {
            // Paths compare as text, so of folders 15 and 16 the second is taken.
            if (!best || bin > *best) best = bin;
        }
    }
    return best;
}

bool PostgresServer::maySkipWhenMissing() {
    const char* allow = std::getenv("TW_SKIP_MISSING_POSTGRESQL");
    return allow != nullptr && std::string(allow) == "1";
}

PostgresServer::PostgresServer() {
    const auto programs = findPrograms();
    if (!programs) throw std::runtime_error("PostgreSQL is not installed");
    m_programs = *programs;
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array.
    char pattern[] = "/tmp/tw_pg_XXXXXX";
    if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("no temporary folder");
    m_folder = pattern;
    // Under root the folder belongs to root, and the server user couldn't create its data there
    // without this change of owner.
    if (::geteuid() == 0) {
        const passwd* runner = ::getpwnam(kRunner);
        if (runner == nullptr || ::chown(m_folder.c_str(), runner->pw_uid, runner->pw_gid) != 0)
            throw std::runtime_error("cannot hand the folder to the user nobody");
    }
    const auto log = m_folder / "output.log";
    const auto data = (m_folder / "data").string();
    if (ChildProcess::run(asServerUser({(m_programs / "initdb").string(), "-D", data, "-U", kUser,
                                        "--auth=trust", "-E", "UTF8", "--no-sync"}),
                          log) != 0) {
        throw std::runtime_error("initdb failed: " + readFile(log));
    }
    // The server listens only on a socket in its own folder, not on TCP, so several can run at
    // once without competing for a port. Turning off fsync and full page writes gives up crash
    // recovery for speed, which is fine for data that is thrown away.
    const std::string options =
        "-k " + m_folder.string() + " -c listen_addresses= -c fsync=off -c full_page_writes=off";
    // With -w, pg_ctl returns only when the server accepts connections, so createDatabase can
    // follow at once.
    if (ChildProcess::run(
            asServerUser({(m_programs / "pg_ctl").string(), "-D", data, "-l",
                          (m_folder / "server.log").string(), "-w", "-o", options, "start"}),
            log) != 0) {
        throw std::runtime_error("PostgreSQL did not start: " + readFile(log) +
                                 readFile(m_folder / "server.log"));
    }
    m_started = true;
}

PostgresServer::~PostgresServer() {
    if (m_started) {
        // Immediate mode skips the orderly shutdown, as the data is deleted next.
        ChildProcess::run(
            asServerUser({(m_programs / "pg_ctl").string(), "-D", (m_folder / "data").string(),
                          "-m", "immediate", "-w", "stop"}),
            m_folder / "output.log");
    }
    // A destructor must not throw, so errors while deleting are dropped.
    std::error_code ignored;
    if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
}

std::vector<std::string> PostgresServer::asServerUser(std::vector<std::string> command) const {
    if (::geteuid() != 0) return command;
    // The "--" keeps runuser from taking the command's own options, such as -D, as its own.
    std::vector<std::string> wrapped = {kRunuser, "-u", kRunner, "--"};
    wrapped.insert(wrapped.end(), command.begin(), command.end());
    return wrapped;
}

std::string PostgresServer::urlOf(const std::string& database) const {
    return "postgresql:///" + database + "?host=" + m_folder.string() + "&user=" + kUser;
}

std::string PostgresServer::createDatabase(const std::string& name) {
    // CREATE DATABASE needs a connection to an existing database, and initdb always makes
    // "postgres".
    PGconn* connection = PQconnectdb(urlOf("postgres").c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
        const std::string message = PQerrorMessage(connection);
        PQfinish(connection);
        throw std::runtime_error("cannot reach the test PostgreSQL: " + message);
    }
    // The name is the test's own constant, never outside input.
    PGresult* result = PQexec(connection, ("CREATE DATABASE " + name).c_str());
    const bool created = PQresultStatus(result) == PGRES_COMMAND_OK;
    // The message belongs to the connection, so it is copied before PQfinish frees it.
    const std::string message = PQerrorMessage(connection);
    PQclear(result);
    PQfinish(connection);
    if (!created) throw std::runtime_error("cannot create a test database: " + message);
    return urlOf(name);
}
