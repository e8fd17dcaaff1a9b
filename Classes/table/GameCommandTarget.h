#pragma once

#include "Classes/rules/RuleTypes.h"

// Where a seat sends its seat commands (sub command, body, body size, chair): the offline table
// server, or a server-side table. The computer player talks to the table only through it, so
// it can play any chair of any table that takes these commands.
class GameCommandTarget {
  public:
    virtual ~GameCommandTarget() = default;

    virtual bool OnGameWithCommand(WORD wSubCmdID, const void* pData, WORD wDataSize,
                                   WORD wChairID) = 0;
};
