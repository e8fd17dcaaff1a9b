#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/server/support/ChildProcess.h"

// The ports a server program bound on port 0, as its log reports them ("ROLE: listening on
// port N"). Binding port 0 and reading the port back leaves no moment in which another
// program could take a port probed beforehand. Waits until every role named has reported its
// port, in the order named; none when the program ended first or stayed silent for far longer
// than any start takes.
std::optional<std::vector<std::uint16_t>> waitForLoggedPorts(ChildProcess& program,
                                                             const std::filesystem::path& log,
                                                             const std::vector<std::string>& roles);
