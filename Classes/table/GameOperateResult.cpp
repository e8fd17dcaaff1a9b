/*
 * Copies a claim or kong result into the record, with all three tile slots whatever the action, so
 * a reused record keeps no earlier tile.
 */
#include "Classes/table/GameOperateResult.h"

#include <algorithm>
#include <iterator>

void GameOperateResult::assign(const CMD_S_OperateResult& message) {
    wOperateUser = message.wOperateUser;
    cbReserved = message.cbReserved;
    wProvideUser = message.wProvideUser;
    cbOperateCode = message.cbOperateCode;
    std::copy(std::begin(message.cbOperateCard), std::end(message.cbOperateCard), cbOperateCard);
}
