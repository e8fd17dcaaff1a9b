#include "Classes/rules/SuitShapeTable.h"

namespace {

constexpr int kMeldTypes = 16;  // 9 triplets, then 7 sequences
constexpr int kMaxMelds = 4;
// Split vectors are generated up to this count, so that a fifth copy's predecessor is marked.
constexpr BYTE kGeneratedMaxCount = SuitShapeTable::kTableMaxCount + 1;

// Adds (nSign 1) or takes away (nSign -1) meld type nType.
void applyMeld(BYTE cbCount[SuitShapeTable::kKinds], int nType, int nSign) {
    if (nType < 9) {
        cbCount[nType] += 3 * nSign;
        return;
    }
    for (int k = 0; k < 3; ++k) cbCount[nType - 9 + k] += nSign;
}

bool fitsUpTo(const BYTE cbCount[SuitShapeTable::kKinds], BYTE cbMax) {
    for (int v = 0; v < SuitShapeTable::kKinds; ++v) {
        if (cbCount[v] > cbMax) return false;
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

// Filled during static initialisation, ahead of the program's other objects.
__attribute__((init_priority(200))) const SuitShapeTable SuitShapeTable::s_shared;

SuitShapeTable::SuitShapeTable() {
    BYTE cbCount[kKinds] = {};
    markCombinations(cbCount, 0, 0);
}

// Visits every multiset of at most kMaxMelds melds (types in non-decreasing order), with and
// without each possible pair, whose counts stay within kGeneratedMaxCount.
void SuitShapeTable::markCombinations(BYTE cbCount[kKinds], int nFirstMeld, int nMelds) {
    markSplit(cbCount, kMelds);
    for (int v = 0; v < kKinds; ++v) {
        cbCount[v] += 2;
        if (cbCount[v] <= kGeneratedMaxCount) markSplit(cbCount, kMeldsAndPair);
        cbCount[v] -= 2;
    }
    if (nMelds == kMaxMelds) return;
    for (int nType = nFirstMeld; nType < kMeldTypes; ++nType) {
        applyMeld(cbCount, nType, 1);
        if (fitsUpTo(cbCount, kGeneratedMaxCount)) markCombinations(cbCount, nType, nMelds + 1);
        applyMeld(cbCount, nType, -1);
    }
}

// Records a split vector: its shape when the table covers it, that each vector one tile
// short of it (within the table) splits with one more, and that each vector one tile over it
// splits with one less. The key is read once; a count of kGeneratedMaxCount still adds up
// right in it, so the neighbours' keys are one power of five away.
void SuitShapeTable::markSplit(BYTE cbCount[kKinds], Shape shape) {
    std::uint32_t key = 0;
    int nOver = 0;
    for (int v = 0; v < kKinds; ++v) {
        key += cbCount[v] * kPower[v];
        nOver += cbCount[v] > kTableMaxCount;
    }
    if (nOver == 0) {
        setShape(key, shape);
        for (int v = 0; v < kKinds; ++v) {
            if (cbCount[v] == kTableMaxCount) continue;
            setOneLess(key + kPower[v]);
        }
    }
    for (int v = 0; v < kKinds; ++v) {
        if (cbCount[v] == 0) continue;
        // One tile less is inside the table when no count is over it but perhaps this one.
        if (nOver - (cbCount[v] > kTableMaxCount) != 0) continue;
        markOneShort(cbCount, v, key - kPower[v]);
    }
}

// Records that the vector one tile of kind nShortKind short of the split vector cbCount splits
// with that tile, and, the first time this vector is seen, that each vector one tile of some
// kind over it splits after a swap.
void SuitShapeTable::markOneShort(const BYTE cbCount[kKinds], int nShortKind, std::uint32_t less) {
    const bool bSeen = oneMoreSplits(less);
    setOneMore(less);
    m_uOneMoreKinds[less] |= static_cast<std::uint16_t>(1u << nShortKind);
    if (bSeen) return;
    for (int v = 0; v < kKinds; ++v) {
        if (cbCount[v] - (v == nShortKind) == kTableMaxCount) continue;
        const std::uint32_t over = less + kPower[v];
        m_uOneSwap[over >> 6] |= std::uint64_t{1} << (over & 63);
    }
}

SuitShapeTable::Shape SuitShapeTable::shapeOf(const BYTE cbCount[kKinds]) const {
    return fitsUpTo(cbCount, kTableMaxCount) ? shapeOfKey(keyOf(cbCount)) : searchShape(cbCount);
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
