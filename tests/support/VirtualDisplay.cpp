/*
 * Runs an X server as a child process and points DISPLAY at it for the object's lifetime. The
 * child reports its display number through a pipe, and the parent waits for that before it touches
 * DISPLAY. A failure is kept as text in m_problem, which also tells the destructor whether DISPLAY
 * was changed.
 */
#include "tests/support/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace tw::testing {

namespace {

constexpr const char* kProgram = "/usr/bin/Xvfb";
constexpr int kDisplayNumberFd = 3;
// How long Xvfb may take to say its display number before the test gives up on it.
constexpr int kStartTimeoutMs = 30'000;

// The text Xvfb writes to its -displayfd up to the newline; empty on end or timeout.
std::string readDisplayNumber(int fd) {
    std::string text;
    char c = 0;
    while (true) {
        pollfd waiting{fd, POLLIN, 0};
        // The timeout applies to each byte, not to the whole number. A closed pipe makes read
        // return 0, so a server that exits early is noticed at once.
        if (poll(&waiting, 1, kStartTimeoutMs) <= 0 || read(fd, &c, 1) != 1) return {};
        if (c == '\n') return text;
        text += c;
    }
}

}  // namespace

VirtualDisplay::VirtualDisplay() {
    if (!std::filesystem::exists(kProgram)) {
        m_missing = true;
        m_problem = std::string(kProgram) +
                    " is missing (Debian package xvfb; tools/setup-debian.sh installs it). "
                    "Set TW_SKIP_MISSING_XVFB=1 to skip these tests instead.";
        return;
    }
    if (const char* old = std::getenv("DISPLAY")) m_oldDisplay = old;
    start(kProgram);
}

void VirtualDisplay::start(const std::string& program) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        m_problem = "no pipe for Xvfb";
        return;
    }
    const std::string fd = std::to_string(kDisplayNumberFd);
    const char* const argv[] = {program.c_str(), "-displayfd", fd.c_str(), "-screen", "0",
                                "1024x768x24",   "-nolisten",  "tcp",      nullptr};
    m_server = fork();
    if (m_server == 0) {
        // The server ends with the test process, even when that one dies.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int quiet = ::open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        // dup2 clears close-on-exec on the copy, but does nothing when both descriptors are equal;
        // the flag must then be cleared by hand or execv would close the pipe.
        if (out[1] == kDisplayNumberFd) {
            fcntl(out[1], F_SETFD, 0);
        } else {
            dup2(out[1], kDisplayNumberFd);
        }
        execv(argv[0], const_cast<char* const*>(argv));
        _exit(127);
    }
    // While the parent held its own write end, the read below would not see the end of the pipe
    // after the child exits.
    close(out[1]);
    const std::string number = m_server > 0 ? readDisplayNumber(out[0]) : std::string();
    close(out[0]);
    if (number.empty()) {
        m_problem = "Xvfb is installed but did not start";
        return;
    }
    const std::string display = ":" + number;
    setenv("DISPLAY", display.c_str(), 1);
}

VirtualDisplay::~VirtualDisplay() {
    // The check also covers a failed fork: kill with -1 would signal every process it may.
    if (m_server > 0) {
        kill(m_server, SIGTERM);
        waitpid(m_server, nullptr, 0);
    }
    // On the failure paths DISPLAY was left alone, so there is nothing to restore.
    if (m_problem.empty()) {
        if (m_oldDisplay) {
            setenv("DISPLAY", m_oldDisplay->c_str(), 1);
        } else {
            unsetenv("DISPLAY");
        }
    }
}

bool VirtualDisplay::maySkip() const {
    const char* allow = std::getenv("TW_SKIP_MISSING_XVFB");
    return m_missing && allow != nullptr && std::string(allow) == "1";
}

}  // namespace tw::testing
