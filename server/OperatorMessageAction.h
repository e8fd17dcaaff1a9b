#pragma once

#include "server/config/CommandLine.h"
#include "server/config/ServerConfig.h"

namespace tw::server {

// The program's --send-message action: stores the message in the database of `config` for
// the rooms to send within their next heartbeat, and reports it on standard output.
// Returns the exit status (1 when the database cannot take it).
int sendOperatorMessage(const ServerConfig& config, const CommandLine::SendMessage& message);

}  // namespace tw::server
