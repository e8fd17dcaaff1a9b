#pragma once

#include <string>
#include <vector>

// The bots' password digests, one per account name, kept in the bots' own stored settings
// (not the game's), as the game keeps its own: made from a random password the first time a
// name is used, so that the account the bot then registers can be logged in to again on later
// runs. No password is built in, and none is stored in the clear.
namespace BotCredentials {

std::string digestFor(const std::string& name);
// The digests of many names, in their order, with one save of the settings for the new ones.
std::vector<std::string> digestsFor(const std::vector<std::string>& names);

}  // namespace BotCredentials
