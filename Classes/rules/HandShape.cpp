#include "Classes/rules/HandShape.h"

#include <cstring>

#include "Classes/rules/SuitShapeTable.h"
#include "engine/core/Precondition.h"

namespace {

using Shape = SuitShapeTable::Shape;
using TileMask = HandShape::TileMask;

constexpr int kGroups = 4;
constexpr BYTE kGroupFirst[kGroups + 1] = {0, 9, 18, 27, MAX_INDEX};
constexpr BYTE kFirstDragon = 31;
constexpr int kBad = 16;
constexpr std::uint64_t kEveryByte = 0x0101010101010101ull;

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

std::uint64_t load8(const BYTE* cbBytes) {
    std::uint64_t uWord;
    std::memcpy(&uWord, cbBytes, sizeof(uWord));
    return uWord;
}

std::uint32_t load4(const BYTE* cbBytes) {
    std::uint32_t uWord;
    std::memcpy(&uWord, cbBytes, sizeof(uWord));
    return uWord;
}

// Non-zero bytes where a count is not 0, 2 or 4 (exact for any byte values).
std::uint64_t offPairBytes(std::uint64_t uWord) {
    return (uWord & (kEveryByte * 0xF9)) | (uWord & (uWord << 1) & (kEveryByte * 0x04));
}

bool isPairCount(BYTE cbCount) { return cbCount == 0 || cbCount == 2 || cbCount == 4; }

// Every count 0, 2 or 4, without a branch: five overlapping words cover the 42 counts.
bool allPairCounts(const BYTE cbCardIndex[MAX_INDEX]) {
    return (offPairBytes(load8(cbCardIndex)) | offPairBytes(load8(cbCardIndex + 8)) |
            offPairBytes(load8(cbCardIndex + 16)) | offPairBytes(load8(cbCardIndex + 24)) |
            offPairBytes(load8(cbCardIndex + 32)) | offPairBytes(load8(cbCardIndex + 34))) == 0;
}

// The 42 counts summed in 16-bit lanes of five words and the last two bytes.
int countTiles(const BYTE cbCardIndex[MAX_INDEX]) {
    constexpr std::uint64_t kLowBytes = 0x00FF00FF00FF00FFull;
    std::uint64_t uLanes = 0;
    for (int w = 0; w < 40; w += 8) {
        const std::uint64_t uWord = load8(cbCardIndex + w);
        uLanes += (uWord & kLowBytes) + ((uWord >> 8) & kLowBytes);
    }
    const int nLanes = static_cast<int>((uLanes * 0x0001000100010001ull) >> 48);
    return nLanes + cbCardIndex[40] + cbCardIndex[41];
}

// A tile the play never deals: suit 0, or an honour other than the three dragons.
bool holdsUndealtKinds(const BYTE cbCardIndex[MAX_INDEX]) {
    return (load8(cbCardIndex) | cbCardIndex[8] | load4(cbCardIndex + 27) |
            load8(cbCardIndex + 34)) != 0;
}

// More than four of some numbered kind; every count must be at most 14 (a checked total).
bool holdsFifthCopy(const BYTE cbCardIndex[MAX_INDEX]) {
    constexpr std::uint64_t kOverFour = kEveryByte * (0x80 - 5);
    return (((load8(cbCardIndex + 9) + kOverFour) | (load8(cbCardIndex + 17) + kOverFour) |
             (load8(cbCardIndex + 19) + kOverFour)) &
            (kEveryByte * 0x80)) != 0;
}

// Whether a tile count can be a complete hand for the melds at all; a count that does not fit
// the melds is a caller's mistake and is reported.
bool fitsDecomposition(int cbCardCount, BYTE cbWeaveCount) {
    if (cbCardCount < 2 || cbCardCount > MAX_COUNT || (cbCardCount - 2) % 3 != 0) return false;
    int cbLessKindItem = (cbCardCount - 2) / 3;
    return TW_PRECONDITION("Classes/LocalGameLogic", (cbLessKindItem+cbWeaveCount)==4);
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
bool splitsAnyHand(const BYTE cbCardIndex[MAX_INDEX]) {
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

std::uint32_t suitKey(const BYTE* cbSuit) { return SuitShapeTable::keyOf(cbSuit); }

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

bool splitsDealtHand(const BYTE cbCardIndex[MAX_INDEX]) {
    const SuitShapeTable& table = SuitShapeTable::shared();
    const int nBamboo = table.shapeOfKey(suitKey(cbCardIndex + 9));
    const int nDots = table.shapeOfKey(suitKey(cbCardIndex + 18));
    const int nPairs = (nBamboo >> 1) + (nDots >> 1) + dragonClassSum(cbCardIndex);
    return (nBamboo != SuitShapeTable::kNone) & (nDots != SuitShapeTable::kNone) & (nPairs == 1);
}

// One group of a dealt hand in four bits: its shape (two bits), whether one more tile of it
// can make it melds only (bit 2) and whether it can make it melds and the pair (bit 3).
constexpr int kGrowsToMelds = 4;
constexpr int kGrowsToPair = 8;

int suitState(std::uint32_t key, int nCount) {
    const SuitShapeTable& table = SuitShapeTable::shared();
    const int nGrows = table.oneMoreSplits(key);
    return table.shapeOfKey(key) | (nGrows * ((nCount + 1) % 3 == 0) * kGrowsToMelds) |
           (nGrows * ((nCount + 1) % 3 == 2) * kGrowsToPair);
}

int dragonState(const BYTE cbDragon[3]) {
    const BYTE* cbClass = kClasses.cbHonour;
    const int nSum = cbClass[cbDragon[0]] + cbClass[cbDragon[1]] + cbClass[cbDragon[2]];
    int nState = shapeOfClassSum(nSum);
    for (int d = 0; d < 3; ++d) {
        const int nGrown = nSum - cbClass[cbDragon[d]] + cbClass[cbDragon[d] + 1];
        if (nGrown == 0) nState |= kGrowsToMelds;
        if (nGrown == 1) nState |= kGrowsToPair;
    }
    return nState;
}

// Whether one more tile makes the three dealt groups (bamboo, dots, dragons) complete, for
// every combination of their states (index: the three states, four bits each).
struct CompletionTable {
    bool bCompletes[1 << 12];
    constexpr CompletionTable() : bCompletes() {
        for (int nIndex = 0; nIndex < (1 << 12); ++nIndex) {
            const int nState[3] = {nIndex & 15, (nIndex >> 4) & 15, nIndex >> 8};
            bCompletes[nIndex] = completes(nState);
        }
    }
    static constexpr bool completes(const int nState[3]) {
        int nNone = 0, nPairs = 0;
        for (int g = 0; g < 3; ++g) {
            nNone += (nState[g] & 3) == SuitShapeTable::kNone;
            nPairs += (nState[g] & 3) == SuitShapeTable::kMeldsAndPair;
        }
        if (nNone > 1) return false;
        for (int g = 0; g < 3; ++g) {
            const int nShape = nState[g] & 3;
            if (nNone == 1 && nShape != SuitShapeTable::kNone) continue;
            const int nOtherPairs = nPairs - (nShape == SuitShapeTable::kMeldsAndPair);
            if (nOtherPairs == 0 && (nState[g] & kGrowsToPair)) return true;
            if (nOtherPairs == 1 && (nState[g] & kGrowsToMelds)) return true;
        }
        return false;
    }
};
constexpr CompletionTable kCompletion;

bool oneMoreCompletes(int nBamboo, int nDots, int nDragons) {
    return kCompletion.bCompletes[nBamboo | (nDots << 4) | (nDragons << 8)];
}

// The kinds of numbered suit g that make it wanted with one more; a fifth copy is searched.
TileMask suitTiles(const BYTE cbCardIndex[MAX_INDEX], int nGroup, Shape wanted) {
    const BYTE* cbSuit = cbCardIndex + kGroupFirst[nGroup];
    const std::uint32_t key = suitKey(cbSuit);
    const SuitShapeTable& table = SuitShapeTable::shared();
    if (!table.oneMoreSplits(key)) return 0;
    TileMask uTiles = 0;
    for (int v = 0; v < SuitShapeTable::kKinds; ++v) {
        bool bWins = false;
        if (cbSuit[v] < SuitShapeTable::kTableMaxCount) {
            bWins = table.shapeOfKey(key + SuitShapeTable::kPower[v]) == wanted;
        } else {
            BYTE cbGrown[SuitShapeTable::kKinds];
            std::memcpy(cbGrown, cbSuit, sizeof(cbGrown));
            ++cbGrown[v];
            bWins = SuitShapeTable::searchShape(cbGrown) == wanted;
        }
        uTiles |= TileMask{bWins} << (kGroupFirst[nGroup] + v);
    }
    return uTiles;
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
    const Shape shape[3] = {table.shapeOfKey(suitKey(cbCardIndex + 9)),
                            table.shapeOfKey(suitKey(cbCardIndex + 18)),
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
        uTiles |= g < 2 ? suitTiles(cbCardIndex, g + 1, wanted) : dragonTiles(cbCardIndex, wanted);
    }
    return uTiles;
}

// Some discard of a dealt hand about to discard leaves a hand that one more tile completes.
// Only the discard's group changes, so each discard costs two table bits and one look-up.
bool dealtHandReady(const BYTE cbCardIndex[MAX_INDEX]) {
    int nState[3];
    std::uint32_t key[2];
    int nCount[2];
    for (int s = 0; s < 2; ++s) {
        key[s] = suitKey(cbCardIndex + kGroupFirst[s + 1]);
        nCount[s] = suitCount(cbCardIndex + kGroupFirst[s + 1]);
        nState[s] = suitState(key[s], nCount[s]);
    }
    nState[2] = dragonState(cbCardIndex + kFirstDragon);
    int nNone = 0;
    for (int nGroupState : nState) nNone += (nGroupState & 3) == SuitShapeTable::kNone;
    if (nNone > 2) return false;  // a discard and a tile change at most two groups

    for (int v = 0; v < SuitShapeTable::kKinds; ++v) {
        if (cbCardIndex[9 + v] != 0 &&
            oneMoreCompletes(suitState(key[0] - SuitShapeTable::kPower[v], nCount[0] - 1),
                             nState[1], nState[2])) {
            return true;
        }
    }
    for (int v = 0; v < SuitShapeTable::kKinds; ++v) {
        if (cbCardIndex[18 + v] != 0 &&
            oneMoreCompletes(nState[0],
                             suitState(key[1] - SuitShapeTable::kPower[v], nCount[1] - 1),
                             nState[2])) {
            return true;
        }
    }
    BYTE cbDragon[3];
    std::memcpy(cbDragon, cbCardIndex + kFirstDragon, sizeof(cbDragon));
    for (int d = 0; d < 3; ++d) {
        if (cbDragon[d] == 0) continue;
        --cbDragon[d];
        const int nDragons = dragonState(cbDragon);
        ++cbDragon[d];
        if (oneMoreCompletes(nState[0], nState[1], nDragons)) return true;
    }
    return false;
}

// --- Seven pairs -------------------------------------------------------------------------

// With exactly one kind off a pair count, one more of it (when that makes a pair count).
TileMask sevenPairsTiles(const BYTE cbCardIndex[MAX_INDEX]) {
    int nOff = 0;
    BYTE cbOffIndex = 0;
    for (BYTE i = 0; i < MAX_INDEX; ++i) {
        const bool bOff = !isPairCount(cbCardIndex[i]);
        nOff += bOff;
        if (bOff) cbOffIndex = i;
    }
    if (nOff != 1 || !isPairCount(cbCardIndex[cbOffIndex] + 1)) return 0;
    return TileMask{1} << cbOffIndex;
}

// Some discard and tile give seven pairs: already seven pairs, or two kinds off a pair count
// where one loses a tile and the other gains it.
bool sevenPairsReady(const BYTE cbCardIndex[MAX_INDEX]) {
    if (allPairCounts(cbCardIndex)) return true;
    BYTE cbOff[2];
    int nOff = 0;
    for (BYTE i = 0; i < MAX_INDEX; ++i) {
        if (isPairCount(cbCardIndex[i])) continue;
        if (nOff == 2) return false;
        cbOff[nOff++] = cbCardIndex[i];
    }
    if (nOff != 2) return false;
    return (isPairCount(cbOff[0] - 1) && isPairCount(cbOff[1] + 1)) ||
           (isPairCount(cbOff[1] - 1) && isPairCount(cbOff[0] + 1));
}

// The standard-form winning tiles of a hand whose total with one more tile fits the melds.
TileMask standardTiles(const BYTE cbCardIndex[MAX_INDEX]) {
    if (holdsUndealtKinds(cbCardIndex) || holdsFifthCopy(cbCardIndex)) {
        return standardTilesAnyHand(cbCardIndex);
    }
    return standardTilesDealtHand(cbCardIndex);
}

TileMask tilesCompleting(const BYTE cbCardIndex[MAX_INDEX], bool bStandard, bool bPairs) {
    TileMask uTiles = bPairs ? sevenPairsTiles(cbCardIndex) : 0;
    if (bStandard) uTiles |= standardTiles(cbCardIndex);
    return uTiles;
}

}  // namespace

bool HandShape::hasDecomposition(const BYTE cbCardIndex[MAX_INDEX], BYTE cbWeaveCount) {
    if (!fitsDecomposition(countTiles(cbCardIndex), cbWeaveCount)) return false;
    if (holdsUndealtKinds(cbCardIndex) || holdsFifthCopy(cbCardIndex)) {
        return splitsAnyHand(cbCardIndex);
    }
    return splitsDealtHand(cbCardIndex);
}

bool HandShape::isSevenPairs(const BYTE cbCardIndex[MAX_INDEX], BYTE cbWeaveCount) {
    return (cbWeaveCount == 0) & allPairCounts(cbCardIndex);
}

bool HandShape::isWinningHand(const BYTE cbCardIndex[MAX_INDEX], BYTE cbWeaveCount) {
    return isWinningHand(cbCardIndex, countTiles(cbCardIndex), cbWeaveCount);
}

bool HandShape::isWinningHand(const BYTE cbCardIndex[MAX_INDEX], int nCardCount,
                              BYTE cbWeaveCount) {
    if (isSevenPairs(cbCardIndex, cbWeaveCount)) return true;
    if (!fitsDecomposition(nCardCount, cbWeaveCount)) return false;
    if (holdsUndealtKinds(cbCardIndex) || holdsFifthCopy(cbCardIndex)) {
        return splitsAnyHand(cbCardIndex);
    }
    return splitsDealtHand(cbCardIndex);
}

HandShape::TileMask HandShape::winningTiles(const BYTE cbCardIndex[MAX_INDEX], BYTE cbWeaveCount) {
    const bool bStandard = fitsDecomposition(countTiles(cbCardIndex) + 1, cbWeaveCount);
    return tilesCompleting(cbCardIndex, bStandard, cbWeaveCount == 0);
}

bool HandShape::isReadyHand(const BYTE cbCardIndex[MAX_INDEX], BYTE cbWeaveCount) {
    const int nCardCount = countTiles(cbCardIndex);
    const bool bStandard = fitsDecomposition(nCardCount, cbWeaveCount);
    const bool bPairs = cbWeaveCount == 0 && nCardCount > 0;
    if (bPairs && sevenPairsReady(cbCardIndex)) return true;
    if (!bStandard) return false;
    if (!holdsUndealtKinds(cbCardIndex) && !holdsFifthCopy(cbCardIndex)) {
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
    const bool bStandard = fitsDecomposition(countTiles(cbCardIndex), cbWeaveCount);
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
