#pragma once

#include <cstddef>

#include "Classes/rules/RuleConstants.h"
#include "Classes/rules/RuleTypes.h"

// The commands a seat sends to the table under MDM_GF_GAME, laid out byte for byte as on the
// wire. The declaration (SUB_C_LISTEN_CARD) has no body. Offline, the discard travels as a
// CMD_S_OutCard instead of CMD_C_OutCard so that it names the chair.

struct CMD_C_OutCard {
    BYTE cbCardData;
};

// The answer to an offer or an action on one's own turn; WIK_NULL passes. A first tile byte
// of 0 means the offered tile.
struct CMD_C_OperateCard {
    BYTE cbOperateCode;
    BYTE cbOperateCard[3];
};

struct CMD_C_Trustee {
    BYTE bTrustee;
};

// The triplets a declaring seat keeps face down: one tile per triplet.
struct CMD_C_KouCard {
    BYTE cbKouCard[4];
    BYTE cbKouCount;
};

// The piao bet chosen before a hand: 0 none, 1 or 2.
struct CMD_C_PiaoCard {
    BYTE cbPiao;
};

static_assert(sizeof(CMD_C_OutCard) == 1);
static_assert(sizeof(CMD_C_OperateCard) == 4);
static_assert(offsetof(CMD_C_OperateCard, cbOperateCode) == 0);
static_assert(offsetof(CMD_C_OperateCard, cbOperateCard) == 1);
static_assert(sizeof(CMD_C_Trustee) == 1);
static_assert(sizeof(CMD_C_KouCard) == 5);
static_assert(offsetof(CMD_C_KouCard, cbKouCard) == 0);
static_assert(offsetof(CMD_C_KouCard, cbKouCount) == 4);
static_assert(sizeof(CMD_C_PiaoCard) == 1);
