#include "Classes/rules/HandShape.h"

#include <array>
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

// Each group's shape is found once; a tile is tried only in a group that may take it (the one
// that does not split, or any when all do), and changes only its own group's shape. Four
// groups can all hold a pair, so the pairs are counted.
TileMask standardTilesAnyHand(const BYTE cbCardIndex[MAX_INDEX]) {
    Shape shape[kGroups];
    int nNone = 0, nPairs = 0;
    for (int g = 0; g < kGroups; ++g) {
        shape[g] = groupShape(cbCardIndex, g);
        nNone += shape[g] == SuitShapeTable::kNone;
        nPairs += shape[g] == SuitShapeTable::kMeldsAndPair;
    }
    if (nNone > 1) return 0;
    BYTE cbGrown[MAX_INDEX];
    std::memcpy(cbGrown, cbCardIndex, MAX_INDEX);
    TileMask uTiles = 0;
    for (int g = 0; g < kGroups; ++g) {
        if (nNone == 1 && shape[g] != SuitShapeTable::kNone) continue;
        const int nOtherPairs = nPairs - (shape[g] == SuitShapeTable::kMeldsAndPair);
        for (BYTE j = kGroupFirst[g]; j < kGroupFirst[g + 1]; ++j) {
            ++cbGrown[j];
            const Shape grown = groupShape(cbGrown, g);
            --cbGrown[j];
            const bool bOnePair = nOtherPairs + (grown == SuitShapeTable::kMeldsAndPair) == 1;
            if (grown != SuitShapeTable::kNone && bOnePair) uTiles |= TileMask{1} << j;
        }
    }
    return uTiles;
}

// --- Dealt tiles: both numbered suits from the tables, the dragons by their classes ---------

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

// --- Dealt tiles about to discard or waiting: which groups split ---------------------------
//
// When the tile count fits the melds, a dealt hand whose three groups all split has exactly one
// pair: a split group holds a multiple of three tiles, or two more with its pair, and the
// count is two more than a multiple of three. So the ready test and the winning tiles only ask
// which groups split as they are, with a tile out, with a tile in, or with both.

enum GroupAbility : BYTE { kSplits = 1, kSplitsLess = 2, kSplitsMore = 4, kSplitsSwap = 8 };

// The abilities of the three dragon counts (each at most 4; key d0 + 5 d1 + 25 d2), and the
// kinds one more tile of which makes them split.
struct DragonTable {
    static constexpr int kKeys = 125;
    BYTE cbAbility[kKeys] = {};
    BYTE cbMoreKinds[kKeys] = {};

    static constexpr bool splits(const int nCount[3]) {
        const BYTE* cbClass = kClasses.cbHonour;
        return cbClass[nCount[0]] + cbClass[nCount[1]] + cbClass[nCount[2]] <= 1;
    }
    constexpr DragonTable() {
        for (int key = 0; key < kKeys; ++key) {
            int nCount[3] = {key % 5, key / 5 % 5, key / 25};
            BYTE cbAbilities = splits(nCount) ? kSplits : 0;
            for (int d = 0; d < 3; ++d) {
                ++nCount[d];
                if (splits(nCount)) cbMoreKinds[key] |= static_cast<BYTE>(1 << d);
                nCount[d] -= 2;
                if (nCount[d] >= 0 && splits(nCount)) cbAbilities |= kSplitsLess;
                for (int e = 0; e < 3 && nCount[d] >= 0; ++e) {
                    ++nCount[e];
                    if (splits(nCount)) cbAbilities |= kSplitsSwap;
                    --nCount[e];
                }
                ++nCount[d];
            }
            cbAbility[key] = cbAbilities | (cbMoreKinds[key] != 0 ? kSplitsMore : 0);
        }
    }
};
constexpr DragonTable kDragons;

unsigned dragonKey(const BYTE cbCardIndex[MAX_INDEX]) {
    return cbCardIndex[kFirstDragon] + 5 * cbCardIndex[kFirstDragon + 1] +
           25 * cbCardIndex[kFirstDragon + 2];
}

// The abilities of a suit but kSplitsSwap, all from its table line.
unsigned suitAbility(std::uint32_t key) {
    const SuitShapeTable& table = SuitShapeTable::shared();
    return unsigned{table.shapeOfKey(key) != SuitShapeTable::kNone} |
           unsigned{table.oneLessSplits(key)} << 1 | unsigned{table.oneMoreSplits(key)} << 2;
}

// The three groups' abilities but kSplitsSwap, three bits a group (bamboo, dots, dragons).
struct DealtGroups {
    hand_lanes::SuitKeys keys;
    unsigned uDragonKey;
    unsigned uAbility[3];

    explicit DealtGroups(const BYTE cbCardIndex[MAX_INDEX])
        : keys(hand_lanes::suitKeys(cbCardIndex)),
          uDragonKey(dragonKey(cbCardIndex)),
          uAbility{suitAbility(keys.uFirst), suitAbility(keys.uSecond),
                   kDragons.cbAbility[uDragonKey] & 7u} {}

    bool othersSplit(int g) const {
        return (uAbility[(g + 1) % 3] & uAbility[(g + 2) % 3] & kSplits) != 0;
    }
};

// Bit a0 | a1 << 3 | a2 << 6 of the groups' abilities is set when a discard from one group and
// a tile for another leave every group split.
constexpr std::array<std::uint64_t, 8> kReadyAcross = [] {
    std::array<std::uint64_t, 8> uBits{};
    for (unsigned nIndex = 0; nIndex < 512; ++nIndex) {
        const unsigned uAbility[3] = {nIndex & 7, (nIndex >> 3) & 7, nIndex >> 6};
        bool bReady = false;
        for (int a = 0; a < 3; ++a) {
            for (int b = 0; b < 3; ++b) {
                bReady |= a != b && (uAbility[a] & kSplitsLess) && (uAbility[b] & kSplitsMore) &&
                          (uAbility[3 - a - b] & kSplits);
            }
        }
        uBits[nIndex >> 6] |= std::uint64_t{bReady} << (nIndex & 63);
    }
    return uBits;
}();

// Some discard of a dealt hand about to discard leaves a hand that one more tile completes:
// the discard and the tile in two groups, or both in one while the other two split.
bool dealtHandReady(const BYTE cbCardIndex[MAX_INDEX]) {
    const DealtGroups groups(cbCardIndex);
    const unsigned nIndex = groups.uAbility[0] | groups.uAbility[1] << 3 | groups.uAbility[2] << 6;
    if ((kReadyAcross[nIndex >> 6] >> (nIndex & 63)) & 1) return true;
    const SuitShapeTable& table = SuitShapeTable::shared();
    return (groups.othersSplit(0) && table.oneSwapSplits(groups.keys.uFirst)) ||
           (groups.othersSplit(1) && table.oneSwapSplits(groups.keys.uSecond)) ||
           (groups.othersSplit(2) && (kDragons.cbAbility[groups.uDragonKey] & kSplitsSwap));
}

// The kinds one more tile of makes the suit of this key split (a fifth copy included).
TileMask suitMoreKinds(std::uint32_t key) {
    const SuitShapeTable& table = SuitShapeTable::shared();
    return table.oneMoreSplits(key) ? table.oneMoreKinds(key) : 0;
}

// The tile goes to a group whose other two split as they are.
TileMask standardTilesDealtHand(const BYTE cbCardIndex[MAX_INDEX]) {
    const DealtGroups groups(cbCardIndex);
    TileMask uTiles = 0;
    if (groups.othersSplit(0)) uTiles |= suitMoreKinds(groups.keys.uFirst) << 9;
    if (groups.othersSplit(1)) uTiles |= suitMoreKinds(groups.keys.uSecond) << 18;
    if (groups.othersSplit(2)) {
        uTiles |= TileMask{kDragons.cbMoreKinds[groups.uDragonKey]} << kFirstDragon;
    }
    return uTiles;
}

// --- Seven pairs -------------------------------------------------------------------------

// Exactly one bit set, without the library's population count (a call on the x86-64 baseline).
bool isSingleBit(TileMask uBits) { return uBits != 0 && (uBits & (uBits - 1)) == 0; }

// With exactly one kind off a pair count, one more of it (when that makes a pair count).
TileMask sevenPairsTiles(const BYTE cbCardIndex[MAX_INDEX]) {
    const TileMask uOff = hand_lanes::offPairKinds(cbCardIndex);
    if (!isSingleBit(uOff)) return 0;
    const int nIndex = __builtin_ctzll(uOff);
    return isPairCount(cbCardIndex[nIndex] + 1) ? uOff : 0;
}

// Some discard and tile give seven pairs: already seven pairs, or two kinds off a pair count
// where one loses a tile and the other gains it.
bool sevenPairsReady(const BYTE cbCardIndex[MAX_INDEX]) {
    const TileMask uOff = hand_lanes::offPairKinds(cbCardIndex);
    if (uOff == 0) return true;
    if (!isSingleBit(uOff & (uOff - 1))) return false;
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
        // Counts of dealt kinds are at most 4: even ones are pairs or two pairs.
        const bool bSevenPairs = (cbWeaveCount == 0) & hand_lanes::allEvenCounts(cbCardIndex);
        return bSevenPairs | splitsDealtHand(cbCardIndex);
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
