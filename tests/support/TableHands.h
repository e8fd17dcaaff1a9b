#pragma once

#include <vector>

#include "Classes/rules/RuleTypes.h"

// Thirteen-tile hands the table tests deal in more than one suite, each with the one property
// the tests rely on.
namespace TableHands {

// Chair 1 without a pair, so it has no pung or kong to claim.
inline const std::vector<BYTE> kQuietChair1 = {0x11, 0x14, 0x17, 0x19, 0x25, 0x26, 0x29,
                                               0x36, 0x37, 0x12, 0x18, 0x22, 0x21};
// Chair 2 without a pair, so it has no pung or kong to claim.
inline const std::vector<BYTE> kQuietChair2 = {0x13, 0x15, 0x17, 0x18, 0x19, 0x23, 0x25,
                                               0x26, 0x27, 0x28, 0x36, 0x37, 0x24};
// Chair 0 waits on 0x13 or 0x16 with a plain win and nothing else.
inline const std::vector<BYTE> kPlainWait = {0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x27,
                                             0x28, 0x29, 0x35, 0x35, 0x14, 0x15};

}  // namespace TableHands
