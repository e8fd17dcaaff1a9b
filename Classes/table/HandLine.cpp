#include "Classes/table/HandLine.h"

namespace {

template <class T>
std::string jsonArray(const T (&values)[GAME_PLAYER]) {
    std::string text = "[";
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        if (wChairID > 0) text += ",";
        text += std::to_string(values[wChairID]);
    }
    return text + "]";
}

std::string winnersOf(const GameEndInfo& end) {
    std::string text = "[";
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        if (end.dwChiHuKind[wChairID] == 0) continue;
        if (text.size() > 1) text += ",";
        text += std::to_string(wChairID);
    }
    return text + "]";
}

}  // namespace

std::string HandLine::text() const {
    const GameEndInfo& end = *pGameEnd;
    const std::string provider =
        end.wProvideUser == INVALID_CHAIR ? "null" : std::to_string(end.wProvideUser);
    std::string line =
        "{\"hand\":" + std::to_string(nHand) + ",\"banker\":" + std::to_string(wBankerUser) +
        ",\"winners\":" + winnersOf(end) + ",\"provider\":" + provider +
        ",\"card\":" + std::to_string(end.cbProvideCard) +
        ",\"scores\":" + jsonArray(end.lGameScore) + ",\"main\":" + jsonArray(end.dwChiHuRight) +
        ",\"sub\":" + jsonArray(end.dwChiHuSubRight) + ",\"ming\":" + jsonArray(end.bMingPai) +
        ",\"left\":" + std::to_string(cbLeftCardCount) + ",\"seed\":\"" + seed.hex() + "\"";
    if (!extraFields.empty()) line += "," + extraFields;
    return line + "}";
}
