#pragma once

#include <string>

class LocalGameServer;

// Everything a table server's hand state holds that its accessors show (the turn, the pending
// offer and answers, every chair's tiles, melds, discards, declaration and kept-back tiles,
// the wall count and the scores so far), as one line of text: two tables are in the same
// state when their lines are equal, and a difference reads off the line.
std::string snapshotOf(const LocalGameServer& server);
