/*
 * Copies an offer into its record; bSelfTurn and bMultiGang stay 0 until a receiver sets them.
 */
#include "Classes/table/GameOperateNotify.h"

GameOperateNotify::GameOperateNotify(const CMD_S_OperateNotify& message)
    : wResumeUser(message.wResumeUser),
      cbActionMask(message.cbActionMask),
      cbActionCard(message.cbActionCard) {}
