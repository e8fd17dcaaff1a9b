/*
 * Copies an end-of-hand message field by field into an event record that owns its data, so the
 * record does not depend on the message buffer afterwards.
 */
#include "Classes/table/GameEndInfo.h"

#include <algorithm>
#include <iterator>

namespace {

// Both arrays share N, so a field whose length differs between message and record fails to
// compile.
template <class T, std::size_t N>
void copyArray(const T (&from)[N], T (&to)[N]) {
    std::copy(std::begin(from), std::end(from), to);
}

}  // namespace

GameEndInfo::GameEndInfo(const CMD_S_GameEnd& message)
    : dwReserved(message.dwReserved),
      wProvideUser(message.wProvideUser),
      cbProvideCard(message.cbProvideCard),
      wLeftUser(message.wLeftUser) {
    copyArray(message.dwChiHuKind, dwChiHuKind);
    copyArray(message.dwChiHuRight, dwChiHuRight);
    copyArray(message.lGameScore, lGameScore);
    copyArray(message.lReservedScore, lReservedScore);
    copyArray(message.lPiaoScore, lPiaoScore);
    copyArray(message.cbCardCount, cbCardCount);
    // The tiles are two-dimensional, so they are copied one chair's row at a time.
    for (std::size_t chair = 0; chair < GAME_PLAYER; ++chair) {
        copyArray(message.cbCardData[chair], cbCardData[chair]);
    }
    copyArray(message.dwChiHuSubRight, dwChiHuSubRight);
    copyArray(message.bMingPai, bMingPai);
}
