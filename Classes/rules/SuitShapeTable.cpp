#include "Classes/rules/SuitShapeTable.h"

namespace {

constexpr int kMeldTypes = 16;  // 9 triplets, then 7 sequences
constexpr int kMaxMelds = 4;

// Adds (nSign 1) or takes away (nSign -1) meld type nType.
void applyMeld(BYTE cbCount[SuitShapeTable::kKinds], int nType, int nSign) {
    if (nType < 9) {
        cbCount[nType] += 3 * nSign;
        return;
    }
    for (int k = 0; k < 3; ++k) cbCount[nType - 9 + k] += nSign;
}

bool fitsTable(const BYTE cbCount[SuitShapeTable::kKinds]) {
    for (int v = 0; v < SuitShapeTable::kKinds; ++v) {
        if (cbCount[v] > SuitShapeTable::kTableMaxCount) return false;
    }
    return true;
}

// Can the counts be split into melds (and one pair when bNeedPair)? The lowest kind left must
// be used by the pair, a triplet (once per kind) or a sequence starting there.
bool canSplit(BYTE cbCount[SuitShapeTable::kKinds], bool bNeedPair, unsigned uTripletUsed) {
    int v = 0;
    while (v < SuitShapeTable::kKinds && cbCount[v] == 0) ++v;
    if (v == SuitShapeTable::kKinds) return !bNeedPair;
    bool bSplit = false;
    if (bNeedPair && cbCount[v] >= 2) {
        cbCount[v] -= 2;
        bSplit = canSplit(cbCount, false, uTripletUsed);
        cbCount[v] += 2;
    }
    if (!bSplit && cbCount[v] >= 3 && !(uTripletUsed & (1u << v))) {
        cbCount[v] -= 3;
        bSplit = canSplit(cbCount, bNeedPair, uTripletUsed | (1u << v));
        cbCount[v] += 3;
    }
    if (!bSplit && v <= 6 && cbCount[v + 1] > 0 && cbCount[v + 2] > 0) {
        applyMeld(cbCount, 9 + v, -1);
        bSplit = canSplit(cbCount, bNeedPair, uTripletUsed);
        applyMeld(cbCount, 9 + v, 1);
    }
    return bSplit;
}

}  // namespace

const SuitShapeTable& SuitShapeTable::shared() {
    static const SuitShapeTable* s_table = new SuitShapeTable;
    return *s_table;
}

SuitShapeTable::SuitShapeTable() {
    BYTE cbCount[kKinds] = {};
    markCombinations(cbCount, 0, 0);
}

// Marks every multiset of at most kMaxMelds melds (types in non-decreasing order), with and
// without each possible pair, whose counts stay within the table.
void SuitShapeTable::markCombinations(BYTE cbCount[kKinds], int nFirstMeld, int nMelds) {
    mark(cbCount, kMelds);
    for (int v = 0; v < kKinds; ++v) {
        cbCount[v] += 2;
        mark(cbCount, kMeldsAndPair);
        cbCount[v] -= 2;
    }
    if (nMelds == kMaxMelds) return;
    for (int nType = nFirstMeld; nType < kMeldTypes; ++nType) {
        applyMeld(cbCount, nType, 1);
        if (fitsTable(cbCount)) markCombinations(cbCount, nType, nMelds + 1);
        applyMeld(cbCount, nType, -1);
    }
}

void SuitShapeTable::mark(const BYTE cbCount[kKinds], Shape shape) {
    if (!fitsTable(cbCount)) return;
    std::uint32_t key = keyOf(cbCount);
    m_cbShape[key >> 2] |= static_cast<BYTE>(shape << ((key & 3) * 2));
}

std::uint32_t SuitShapeTable::keyOf(const BYTE cbCount[kKinds]) {
    std::uint32_t key = 0;
    for (int v = kKinds - 1; v >= 0; --v) key = key * 5 + cbCount[v];
    return key;
}

SuitShapeTable::Shape SuitShapeTable::shapeOf(const BYTE cbCount[kKinds]) const {
    return fitsTable(cbCount) ? shapeOfKey(keyOf(cbCount)) : searchShape(cbCount);
}

SuitShapeTable::Shape SuitShapeTable::searchShape(const BYTE cbCount[kKinds]) {
    BYTE cbWork[kKinds];
    int nTotal = 0;
    for (int v = 0; v < kKinds; ++v) {
        cbWork[v] = cbCount[v];
        nTotal += cbCount[v];
    }
    if (nTotal % 3 == 0) return canSplit(cbWork, false, 0) ? kMelds : kNone;
    if (nTotal % 3 == 2) return canSplit(cbWork, true, 0) ? kMeldsAndPair : kNone;
    return kNone;
}
