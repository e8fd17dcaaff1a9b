#include "Classes/rules/HandShape.h"

#include <cstring>

#include "Classes/rules/HandLanes.h"
#include "Classes/rules/SuitShapeTable.h"
#include "engine/core/Precondition.h"

namespace {

using Shape = SuitShapeTable::Shape;
using TileMask = HandShape::TileMask;

constexpr int kGroups = 4;
constexpr BYTE kGroupFirst[kGroups + 1] = {0, 9, 18, 27, MAX_INDEX};
constexpr BYTE kFirstDragon = 31;
// Any class sum of 2 or more is no split; 2 keeps the dragons' sum below 7.
constexpr int kBad = 2;

bool isNumberedGroup(int nGroup) { return nGroup == 1 || nGroup == 2; }

// What one count of a kind contributes in a group without sequences: 0 (melds only), 1 (the
// pair) or kBad. Suit-0 kinds can only be the pair; honour kinds a triplet, the pair, or both.
struct CountClasses {
    BYTE cbSuitZero[256];
    BYTE cbHonour[256];
    constexpr CountClasses() : cbSuitZero(), cbHonour() {
        for (int c = 0; c < 256; ++c) {
            cbSuitZero[c] = c == 0 ? 0 : c == 2 ? 1 : kBad;
            cbHonour[c] = (c == 0 || c == 3) ? 0 : (c == 2 || c == 5) ? 1 : kBad;
        }
    }
};
constexpr CountClasses kClasses;

bool isPairCount(BYTE cbCount) { return cbCount == 0 || cbCount == 2 || cbCount == 4; }

bool holdsUndealtOrFifth(const BYTE cbCardIndex[MAX_INDEX]) {
    return !hand_lanes::onlyDealtKinds(cbCardIndex);
}

// A tile count that makes four melds with the melds already laid: 14 less three a meld.
bool fitsMelds(int nCardCount, BYTE cbWeaveCount) {
    return nCardCount >= 2 && nCardCount + 3 * cbWeaveCount == MAX_COUNT;
}

// The full check of a count that fitsMelds refused, hence always false: a count that would
// fit other melds is a caller's mistake and is reported.
[[gnu::cold, gnu::noinline]] bool fitsDecomposition(int cbCardCount, BYTE cbWeaveCount) {
    if (cbCardCount < 2 || cbCardCount > MAX_COUNT || (cbCardCount - 2) % 3 != 0) return false;
    int cbLessKindItem = (cbCardCount - 2) / 3;
    return TW_PRECONDITION("Classes/LocalGameLogic", (cbLessKindItem+cbWeaveCount)==4);
}

// Whether a tile count can be a complete hand for the melds at all, the mistake reported.
bool fitsOrReports(int nCardCount, BYTE cbWeaveCount) {
    return fitsMelds(nCardCount, cbWeaveCount) || fitsDecomposition(nCardCount, cbWeaveCount);
}

// --- Any hand, group by group ------------------------------------------------------------

Shape shapeOfClassSum(int nSum) {
    if (nSum == 0) return SuitShapeTable::kMelds;
    return nSum == 1 ? SuitShapeTable::kMeldsAndPair : SuitShapeTable::kNone;
}

Shape groupShape(const BYTE cbCardIndex[MAX_INDEX], int nGroup) {
    const BYTE* cbFirst = cbCardIndex + kGroupFirst[nGroup];
    if (isNumberedGroup(nGroup)) return SuitShapeTable::shared().shapeOf(cbFirst);
    const BYTE* cbClass = nGroup == 0 ? kClasses.cbSuitZero : kClasses.cbHonour;
    int nSum = 0;
    for (BYTE i = kGroupFirst[nGroup]; i < kGroupFirst[nGroup + 1]; ++i)
        nSum += cbClass[cbCardIndex[i]];
    return shapeOfClassSum(nSum);
}

// Four melds and a pair for counts whose total fits the melds.
[[gnu::noinline]] bool splitsAnyHand(const BYTE cbCardIndex[MAX_INDEX]) {
    int nPairs = 0;
    for (int g = 0; g < kGroups; ++g) {
        Shape shape = groupShape(cbCardIndex, g);
        if (shape == SuitShapeTable::kNone) return false;
        nPairs += shape == SuitShapeTable::kMeldsAndPair;
    }
    return nPairs == 1;
}

TileMask standardTilesAnyHand(const BYTE cbCardIndex[MAX_INDEX]) {
    BYTE cbGrown[MAX_INDEX];
    std::memcpy(cbGrown, cbCardIndex, MAX_INDEX);
    TileMask uTiles = 0;
    for (BYTE j = 0; j < MAX_INDEX; ++j) {
        ++cbGrown[j];
        if (splitsAnyHand(cbGrown)) uTiles |= TileMask{1} << j;
        --cbGrown[j];
    }
    return uTiles;
}

// --- Dealt tiles: both numbered suits from the tables, the dragons by their classes ---------

int suitCount(const BYTE* cbSuit) {
    int nCount = 0;
    for (int v = 0; v < SuitShapeTable::kKinds; ++v) nCount += cbSuit[v];
    return nCount;
}

int dragonClassSum(const BYTE cbCardIndex[MAX_INDEX]) {
    return kClasses.cbHonour[cbCardIndex[kFirstDragon]] +
           kClasses.cbHonour[cbCardIndex[kFirstDragon + 1]] +
           kClasses.cbHonour[cbCardIndex[kFirstDragon + 2]];
}

// Bit nBamboo + 3 nDots + 9 nDragons (the suits' shapes and the dragons' class sum) is set
// when they make four melds and a pair: each group split, exactly one of them with the pair.
constexpr std::uint64_t kDealtSplits = [] {
    static_assert(2 + 3 * 2 + 9 * 3 * kBad < 64);
    std::uint64_t uBits = 0;
    for (int nBamboo = 1; nBamboo <= 2; ++nBamboo) {
        for (int nDots = 1; nDots <= 2; ++nDots) {
            for (int nDragons = 0; nDragons <= 1; ++nDragons) {
                const int nPairs = (nBamboo == SuitShapeTable::kMeldsAndPair) +
                                   (nDots == SuitShapeTable::kMeldsAndPair) + nDragons;
                if (nPairs == 1) uBits |= std::uint64_t{1} << (nBamboo + 3 * nDots + 9 * nDragons);
            }
        }
    }
    return uBits;
}();

[[gnu::always_inline]] inline bool splitsDealtHand(const BYTE cbCardIndex[MAX_INDEX]) {
    const SuitShapeTable& table = SuitShapeTable::shared();
    const hand_lanes::SuitKeys keys = hand_lanes::suitKeys(cbCardIndex);
    const int nBit = table.shapeOfKey(keys.uFirst) + 3 * table.shapeOfKey(keys.uSecond) +
                     9 * dragonClassSum(cbCardIndex);
    return (kDealtSplits >> nBit) & 1;
}

[[gnu::always_inline]] inline bool splitsHand(const BYTE cbCardIndex[MAX_INDEX]) {
    return holdsUndealtOrFifth(cbCardIndex) ? splitsAnyHand(cbCardIndex)
                                            : splitsDealtHand(cbCardIndex);
}

Shape splitShapeOfCount(bool bSplits, int nCount) {
    if (!bSplits || nCount % 3 == 1) return SuitShapeTable::kNone;
    return nCount % 3 == 0 ? SuitShapeTable::kMelds : SuitShapeTable::kMeldsAndPair;
}

// The kinds of numbered suit g that make it wanted with one more (a fifth copy included): a
// split's shape follows from its count, so they are all the kinds that make it split or none.
TileMask suitTiles(const BYTE cbCardIndex[MAX_INDEX], int nGroup, std::uint32_t key, Shape wanted) {
    const BYTE* cbSuit = cbCardIndex + kGroupFirst[nGroup];
    const SuitShapeTable& table = SuitShapeTable::shared();
    if (!table.oneMoreSplits(key) || splitShapeOfCount(true, suitCount(cbSuit) + 1) != wanted) {
        return 0;
    }
    return TileMask{table.oneMoreKinds(key)} << kGroupFirst[nGroup];
}

TileMask dragonTiles(const BYTE cbCardIndex[MAX_INDEX], Shape wanted) {
    const BYTE* cbClass = kClasses.cbHonour;
    const int nSum = dragonClassSum(cbCardIndex);
    const int nWanted = wanted == SuitShapeTable::kMelds ? 0 : 1;
    TileMask uTiles = 0;
    for (int d = kFirstDragon; d < kFirstDragon + 3; ++d) {
        const int nGrown = nSum - cbClass[cbCardIndex[d]] + cbClass[cbCardIndex[d] + 1];
        uTiles |= TileMask{nGrown == nWanted} << d;
    }
    return uTiles;
}

TileMask standardTilesDealtHand(const BYTE cbCardIndex[MAX_INDEX]) {
    const SuitShapeTable& table = SuitShapeTable::shared();
    const hand_lanes::SuitKeys keys = hand_lanes::suitKeys(cbCardIndex);
    const std::uint32_t key[2] = {keys.uFirst, keys.uSecond};
    const Shape shape[3] = {table.shapeOfKey(key[0]), table.shapeOfKey(key[1]),
                            shapeOfClassSum(dragonClassSum(cbCardIndex))};
    int nNone = 0, nPairs = 0;
    for (Shape s : shape) {
        nNone += s == SuitShapeTable::kNone;
        nPairs += s == SuitShapeTable::kMeldsAndPair;
    }
    if (nNone > 1) return 0;
    TileMask uTiles = 0;
    for (int g = 0; g < 3; ++g) {
        if (nNone == 1 && shape[g] != SuitShapeTable::kNone) continue;
        const int nOtherPairs = nPairs - (shape[g] == SuitShapeTable::kMeldsAndPair);
        if (nOtherPairs > 1) continue;
        const Shape wanted =
            nOtherPairs == 1 ? SuitShapeTable::kMelds : SuitShapeTable::kMeldsAndPair;
        uTiles |= g < 2 ? suitTiles(cbCardIndex, g + 1, key[g], wanted)
                        : dragonTiles(cbCardIndex, wanted);
    }
    return uTiles;
}

// One group of a dealt hand about to discard: its shape now, with one tile less of some kind
// and with one tile more of some kind (kNone where no such tile exists). The count of tiles
// fixes which of the two complete shapes a split can be.
struct ReadyGroup {
    Shape shape = SuitShapeTable::kMelds;
    Shape less = SuitShapeTable::kNone;
    Shape more = SuitShapeTable::kNone;
};

ReadyGroup suitGroup(std::uint32_t key, int nCount) {
    const SuitShapeTable& table = SuitShapeTable::shared();
    return {table.shapeOfKey(key), splitShapeOfCount(table.oneLessSplits(key), nCount - 1),
            splitShapeOfCount(table.oneMoreSplits(key), nCount + 1)};
}

// The class sum of the dragons with kind d changed by nDelta (-1 or +1).
int dragonSumChanged(const BYTE cbDragon[3], int nSum, int d, int nDelta) {
    const BYTE* cbClass = kClasses.cbHonour;
    return nSum - cbClass[cbDragon[d]] + cbClass[cbDragon[d] + nDelta];
}

ReadyGroup dragonGroup(const BYTE cbDragon[3]) {
    const BYTE* cbClass = kClasses.cbHonour;
    const int nSum = cbClass[cbDragon[0]] + cbClass[cbDragon[1]] + cbClass[cbDragon[2]];
    ReadyGroup group;
    group.shape = shapeOfClassSum(nSum);
    for (int d = 0; d < 3; ++d) {
        const Shape more = shapeOfClassSum(dragonSumChanged(cbDragon, nSum, d, 1));
        if (more != SuitShapeTable::kNone) group.more = more;
        if (cbDragon[d] == 0) continue;
        const Shape less = shapeOfClassSum(dragonSumChanged(cbDragon, nSum, d, -1));
        if (less != SuitShapeTable::kNone) group.less = less;
    }
    return group;
}

// A discard from one group and a tile for another, the third group as it is.
bool readyAcrossGroups(const ReadyGroup group[3]) {
    for (int a = 0; a < 3; ++a) {
        for (int b = 0; b < 3; ++b) {
            if (a == b) continue;
            const Shape shape[3] = {group[a].less, group[b].more, group[3 - a - b].shape};
            int nPairs = 0;
            bool bSplit = true;
            for (Shape s : shape) {
                bSplit &= s != SuitShapeTable::kNone;
                nPairs += s == SuitShapeTable::kMeldsAndPair;
            }
            if (bSplit && nPairs == 1) return true;
        }
    }
    return false;
}

// The shape group g must reach by a discard and a tile of its own, the others as they are;
// kNone when that cannot make the hand complete.
Shape wantedWithinGroup(const ReadyGroup group[3], int g, int nCount) {
    int nOtherPairs = 0;
    for (int h = 0; h < 3; ++h) {
        if (h == g) continue;
        if (group[h].shape == SuitShapeTable::kNone) return SuitShapeTable::kNone;
        nOtherPairs += group[h].shape == SuitShapeTable::kMeldsAndPair;
    }
    if (nOtherPairs > 1) return SuitShapeTable::kNone;
    const Shape wanted = nOtherPairs == 0 ? SuitShapeTable::kMeldsAndPair : SuitShapeTable::kMelds;
    return splitShapeOfCount(true, nCount) == wanted ? wanted : SuitShapeTable::kNone;
}

bool suitReadyWithin(const BYTE* cbSuit, std::uint32_t key) {
    const SuitShapeTable& table = SuitShapeTable::shared();
    for (int v = 0; v < SuitShapeTable::kKinds; ++v) {
        if (cbSuit[v] != 0 && table.oneMoreSplits(key - SuitShapeTable::kPower[v])) return true;
    }
    return false;
}

bool dragonsReadyWithin(const BYTE cbDragon[3], Shape wanted) {
    BYTE cbLess[3];
    std::memcpy(cbLess, cbDragon, sizeof(cbLess));
    const int nWanted = wanted == SuitShapeTable::kMelds ? 0 : 1;
    for (int d = 0; d < 3; ++d) {
        if (cbLess[d] == 0) continue;
        --cbLess[d];
        const BYTE* cbClass = kClasses.cbHonour;
        const int nSum = cbClass[cbLess[0]] + cbClass[cbLess[1]] + cbClass[cbLess[2]];
        for (int e = 0; e < 3; ++e) {
            if (dragonSumChanged(cbLess, nSum, e, 1) == nWanted) return true;
        }
        ++cbLess[d];
    }
    return false;
}

// Some discard of a dealt hand about to discard leaves a hand that one more tile completes.
// A discard and a tile in two different groups are answered from each group's three shapes;
// within one group only when the other two are already complete.
bool dealtHandReady(const BYTE cbCardIndex[MAX_INDEX]) {
    const BYTE* cbSuit[2] = {cbCardIndex + 9, cbCardIndex + 18};
    const BYTE* cbDragon = cbCardIndex + kFirstDragon;
    const hand_lanes::SuitKeys keys = hand_lanes::suitKeys(cbCardIndex);
    const std::uint32_t key[2] = {keys.uFirst, keys.uSecond};
    int nCount[3];
    ReadyGroup group[3];
    for (int s = 0; s < 2; ++s) {
        nCount[s] = suitCount(cbSuit[s]);
        group[s] = suitGroup(key[s], nCount[s]);
    }
    nCount[2] = cbDragon[0] + cbDragon[1] + cbDragon[2];
    group[2] = dragonGroup(cbDragon);
    if (readyAcrossGroups(group)) return true;
    for (int g = 0; g < 3; ++g) {
        const Shape wanted = wantedWithinGroup(group, g, nCount[g]);
        if (wanted == SuitShapeTable::kNone) continue;
        if (g < 2 ? suitReadyWithin(cbSuit[g], key[g]) : dragonsReadyWithin(cbDragon, wanted)) {
            return true;
        }
    }
    return false;
}

// --- Seven pairs -------------------------------------------------------------------------

// With exactly one kind off a pair count, one more of it (when that makes a pair count).
TileMask sevenPairsTiles(const BYTE cbCardIndex[MAX_INDEX]) {
    const TileMask uOff = hand_lanes::offPairKinds(cbCardIndex);
    if (__builtin_popcountll(uOff) != 1) return 0;
    const int nIndex = __builtin_ctzll(uOff);
    return isPairCount(cbCardIndex[nIndex] + 1) ? uOff : 0;
}

// Some discard and tile give seven pairs: already seven pairs, or two kinds off a pair count
// where one loses a tile and the other gains it.
bool sevenPairsReady(const BYTE cbCardIndex[MAX_INDEX]) {
    const TileMask uOff = hand_lanes::offPairKinds(cbCardIndex);
    if (uOff == 0) return true;
    if (__builtin_popcountll(uOff) != 2) return false;
    const BYTE cbFirst = cbCardIndex[__builtin_ctzll(uOff)];
    const BYTE cbSecond = cbCardIndex[63 - __builtin_clzll(uOff)];
    return (isPairCount(cbFirst - 1) && isPairCount(cbSecond + 1)) ||
           (isPairCount(cbSecond - 1) && isPairCount(cbFirst + 1));
}

// The standard-form winning tiles of a hand whose total with one more tile fits the melds.
TileMask standardTiles(const BYTE cbCardIndex[MAX_INDEX]) {
    if (holdsUndealtOrFifth(cbCardIndex)) {
        return standardTilesAnyHand(cbCardIndex);
    }
    return standardTilesDealtHand(cbCardIndex);
}

TileMask tilesCompleting(const BYTE cbCardIndex[MAX_INDEX], bool bStandard, bool bPairs) {
    TileMask uTiles = bPairs ? sevenPairsTiles(cbCardIndex) : 0;
    if (bStandard) uTiles |= standardTiles(cbCardIndex);
    return uTiles;
}

// The short win test of a hand that fits the melds but holds undealt kinds or a fifth copy.
[[gnu::noinline]] bool winsWithAnyKinds(const BYTE cbCardIndex[MAX_INDEX], BYTE cbWeaveCount) {
    return HandShape::isSevenPairs(cbCardIndex, cbWeaveCount) || splitsAnyHand(cbCardIndex);
}

}  // namespace

bool HandShape::hasDecomposition(const BYTE cbCardIndex[MAX_INDEX], BYTE cbWeaveCount) {
    return fitsOrReports(hand_lanes::tileCount(cbCardIndex), cbWeaveCount) &&
           splitsHand(cbCardIndex);
}

bool HandShape::isSevenPairs(const BYTE cbCardIndex[MAX_INDEX], BYTE cbWeaveCount) {
    return (cbWeaveCount == 0) & hand_lanes::allPairCounts(cbCardIndex);
}

bool HandShape::isWinningHand(const BYTE cbCardIndex[MAX_INDEX], BYTE cbWeaveCount) {
    return isWinningHand(cbCardIndex, hand_lanes::tileCount(cbCardIndex), cbWeaveCount);
}

// Seven pairs are looked at before the count is checked, so that they never report it.
bool HandShape::isWinningHand(const BYTE cbCardIndex[MAX_INDEX], int nCardCount,
                              BYTE cbWeaveCount) {
    if (fitsMelds(nCardCount, cbWeaveCount)) {
        if (holdsUndealtOrFifth(cbCardIndex)) return winsWithAnyKinds(cbCardIndex, cbWeaveCount);
        return isSevenPairs(cbCardIndex, cbWeaveCount) | splitsDealtHand(cbCardIndex);
    }
    return isSevenPairs(cbCardIndex, cbWeaveCount) || fitsDecomposition(nCardCount, cbWeaveCount);
}

HandShape::TileMask HandShape::winningTiles(const BYTE cbCardIndex[MAX_INDEX], BYTE cbWeaveCount) {
    const bool bStandard = fitsOrReports(hand_lanes::tileCount(cbCardIndex) + 1, cbWeaveCount);
    return tilesCompleting(cbCardIndex, bStandard, cbWeaveCount == 0);
}

bool HandShape::isReadyHand(const BYTE cbCardIndex[MAX_INDEX], BYTE cbWeaveCount) {
    const int nCardCount = hand_lanes::tileCount(cbCardIndex);
    const bool bStandard = fitsOrReports(nCardCount, cbWeaveCount);
    const bool bPairs = cbWeaveCount == 0 && nCardCount > 0;
    if (bPairs && sevenPairsReady(cbCardIndex)) return true;
    if (!bStandard) return false;
    if (!holdsUndealtOrFifth(cbCardIndex)) {
        return dealtHandReady(cbCardIndex);
    }
    BYTE cbLess[MAX_INDEX];
    std::memcpy(cbLess, cbCardIndex, MAX_INDEX);
    for (BYTE i = 0; i < MAX_INDEX; ++i) {
        if (cbLess[i] == 0) continue;
        --cbLess[i];
        const bool bReady = standardTiles(cbLess) != 0;
        ++cbLess[i];
        if (bReady) return true;
    }
    return false;
}

bool HandShape::findReadyPair(const BYTE cbCardIndex[MAX_INDEX], BYTE cbWeaveCount,
                              BYTE& cbDiscardIndex, BYTE& cbWinIndex) {
    const bool bStandard = fitsOrReports(hand_lanes::tileCount(cbCardIndex), cbWeaveCount);
    const bool bPairs = cbWeaveCount == 0;
    if (!bStandard && !bPairs) return false;
    BYTE cbLess[MAX_INDEX];
    std::memcpy(cbLess, cbCardIndex, MAX_INDEX);
    for (BYTE i = 0; i < MAX_INDEX; ++i) {
        if (cbLess[i] == 0) continue;
        --cbLess[i];
        const TileMask uTiles = tilesCompleting(cbLess, bStandard, bPairs);
        ++cbLess[i];
        if (uTiles != 0) {
            cbDiscardIndex = i;
            cbWinIndex = static_cast<BYTE>(__builtin_ctzll(uTiles));
            return true;
        }
    }
    return false;
}
