/*
 * Looks up labels and multipliers for right words in two tables, each built on the first call and
 * shared from then on. The main lookup stops at the first entry whose bit is set, while the sub
 * lookups walk the whole table, so table order decides which main label wins and how sub labels
 * are sorted. Bits without an entry are passed over.
 */
#include "Classes/rules/ChiHuRightCatalog.h"

#include "Classes/rules/ChiHuRightCodes.h"

namespace ChiHuRightCatalog {

const std::vector<Entry>& mainRights() {
    static const std::vector<Entry> s_entries = {
        {CHR_PI_HU, "屁胡Ｘ1", 1},
        {CHR_PENG_PENG, "碰碰胡Ｘ2", 2},
        {CHR_QI_DUI, "7对Ｘ4", 4},
        {CHR_HAO_HUA_QI_DUI, "豪华7对Ｘ8", 8},
        {CHR_CHAO_HAO_HUA_QI_DUI, "超豪华7对Ｘ32", 32},
        {CHR_CHAO_CHAO_HAO_HUA_QI_DUI, "超超豪华7对Ｘ128", 128},
    };
    return s_entries;
}

const std::vector<Entry>& subRights() {
    static const std::vector<Entry> s_entries = {
        {CHR_MING_SI_GUI, "明四归Ｘ2", 2},    {CHR_AN_SI_GUI, "暗四归Ｘ4", 4},
        {CHR_SHOU_ZHUA_YI, "手抓一Ｘ2", 2},   {CHR_GANG_KAI, "杠开Ｘ2", 2},
        {CHR_DA_SAN_YUAN, "大三元Ｘ8", 8},    {CHR_XIAO_SAN_YUAN, "小三元Ｘ4", 4},
        {CHR_QING_YI_SE, "清一色Ｘ4", 4},     {CHR_KA_WU_XING, "卡五星Ｘ2", 2},
        {CHR_GANG_SHANG_PAO, "杠上炮Ｘ2", 2}, {CHR_MING_PAI, "明牌Ｘ2", 2},
        {CHR_QIANG_GANG, "抢杠Ｘ2", 2},       {CHR_BAO_HU, "包胡Ｘ2", 2},
    };
    return s_entries;
}

const char* mainLabel(DWORD dwMainRight) {
    for (const Entry& entry : mainRights()) {
        // 0x42, self-drawn with all pungs, yields the label of 0x02; 0x40 alone matches no entry
        // and ends in nullptr.
        if (dwMainRight & entry.dwRight) return entry.pszLabel;
    }
    return nullptr;
}

std::vector<std::string> subLabels(DWORD dwSubRight) {
    std::vector<std::string> labels;
    for (const Entry& entry : subRights()) {
        if (dwSubRight & entry.dwRight) labels.emplace_back(entry.pszLabel);
    }
    return labels;
}

DWORD subFactor(DWORD dwSubRight) {
    DWORD dwFactor = 1;
    for (const Entry& entry : subRights()) {
        // 0x480 gives 4 x 2 = 8. All twelve entries together give 131072, which needs more than a
        // WORD.
        if (dwSubRight & entry.dwRight) dwFactor *= entry.wFactor;
    }
    return dwFactor;
}

}  // namespace ChiHuRightCatalog
