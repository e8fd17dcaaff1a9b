#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace tw::testing {

// A private X display for a test: Xvfb (Debian package xvfb, which tools/setup-debian.sh
// installs) on a display number it picks itself, with DISPLAY pointing at it while the object
// lives; the server is stopped and DISPLAY restored at the end. Xvfb has no direct rendering,
// like a remote or virtual desktop.
class VirtualDisplay {
  public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Why there is no display; empty when it runs.
    const std::string& problem() const { return m_problem; }
    // A missing Xvfb is a failure unless TW_SKIP_MISSING_XVFB=1 allows a skip; one that is
    // installed but does not start is always a failure.
    bool maySkip() const;

  private:
    void start(const std::string& program);

    std::string m_problem;
    bool m_missing = false;
    pid_t m_server = -1;
    std::optional<std::string> m_oldDisplay;
};

}  // namespace tw::testing
