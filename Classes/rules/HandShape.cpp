#include "Classes/rules/HandShape.h"

#include <cstring>

#include "Classes/rules/SuitShapeTable.h"
#include "engine/core/Precondition.h"

namespace {

using Shape = SuitShapeTable::Shape;

constexpr int kGroups = 4;
constexpr BYTE kGroupFirst[kGroups + 1] = {0, 9, 18, 27, MAX_INDEX};
constexpr int kBad = 16;

int groupOf(BYTE cbIndex) { return cbIndex < 27 ? cbIndex / 9 : 3; }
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

Shape shapeOfClassSum(int nSum) {
    if (nSum == 0) return SuitShapeTable::kMelds;
    return nSum == 1 ? SuitShapeTable::kMeldsAndPair : SuitShapeTable::kNone;
}

Shape unsequencedShape(const BYTE cbCardIndex[MAX_INDEX], int nGroup) {
    const BYTE* cbClass = nGroup == 0 ? kClasses.cbSuitZero : kClasses.cbHonour;
    int nSum = 0;
    for (BYTE i = kGroupFirst[nGroup]; i < kGroupFirst[nGroup + 1]; ++i)
        nSum += cbClass[cbCardIndex[i]];
    return shapeOfClassSum(nSum);
}

bool allZero(const BYTE* cbCount, int nCount) {
    for (int i = 0; i < nCount; ++i) {
        if (cbCount[i] != 0) return false;
    }
    return true;
}

// The same, quicker for what play deals: no suit-0 tile, and of the honours only dragons.
Shape dealtUnsequencedShape(const BYTE cbCardIndex[MAX_INDEX], int nGroup) {
    if (nGroup == 0) {
        return allZero(cbCardIndex, 9) ? SuitShapeTable::kMelds : unsequencedShape(cbCardIndex, 0);
    }
    if (!allZero(cbCardIndex + 27, 4) || !allZero(cbCardIndex + 34, 8)) {
        return unsequencedShape(cbCardIndex, 3);
    }
    const BYTE* cbClass = kClasses.cbHonour;
    return shapeOfClassSum(cbClass[cbCardIndex[31]] + cbClass[cbCardIndex[32]] +
                           cbClass[cbCardIndex[33]]);
}

// The nine counts of a numbered suit as a table key; bTable when every count is in the table.
struct SuitKey {
    std::uint32_t key = 0;
    bool bTable = true;
};

// Independent products summed (rather than Horner's chain): this runs on every win test.
SuitKey suitKeyOf(const BYTE* cbCount) {
    SuitKey result;
    bool bLarge = false;
    for (int v = 0; v < SuitShapeTable::kKinds; ++v) {
        result.key += cbCount[v] * SuitShapeTable::kPower[v];
        bLarge |= cbCount[v] > SuitShapeTable::kTableMaxCount;
    }
    result.bTable = !bLarge;
    return result;
}

Shape numberedShape(const BYTE* cbCount, const SuitKey& key) {
    return key.bTable ? SuitShapeTable::shared().shapeOfKey(key.key)
                      : SuitShapeTable::searchShape(cbCount);
}

bool isPairCount(BYTE cbCount) { return cbCount == 0 || cbCount == 2 || cbCount == 4; }

int countTiles(const BYTE cbCardIndex[MAX_INDEX]) {
    int nCount = 0;
    for (BYTE i = 0; i < MAX_INDEX; ++i) nCount += cbCardIndex[i];
    return nCount;
}

// Whether a tile count can be a complete hand for the melds at all; a count that does not fit
// the melds is a caller's mistake and is reported.
bool fitsDecomposition(int cbCardCount, BYTE cbWeaveCount) {
    if (cbCardCount < 2 || cbCardCount > MAX_COUNT || (cbCardCount - 2) % 3 != 0) return false;
    int cbLessKindItem = (cbCardCount - 2) / 3;
    return TW_PRECONDITION("Classes/LocalGameLogic", (cbLessKindItem+cbWeaveCount)==4);
}

// The counts of a hand split by group, with the shape of each group, kept up to date while
// single tiles are taken off and put back.
class GroupedHand {
  public:
    explicit GroupedHand(const BYTE cbCardIndex[MAX_INDEX]) {
        std::memcpy(m_cbCount, cbCardIndex, MAX_INDEX);
        for (int g = 0; g < kGroups; ++g) refresh(g);
    }

    BYTE count(BYTE i) const { return m_cbCount[i]; }
    Shape shape(int g) const { return m_shape[g]; }

    void take(BYTE i) { change(i, -1); }
    void put(BYTE i) { change(i, 1); }

    // The shape group g would have with one more tile of kind j (in group g).
    Shape shapeWithOneMore(BYTE j, int g) {
        if (isNumberedGroup(g)) {
            const SuitKey& key = m_key[g];
            if (key.bTable && m_cbCount[j] < SuitShapeTable::kTableMaxCount) {
                return SuitShapeTable::shared().shapeOfKey(
                    key.key + SuitShapeTable::kPower[j - kGroupFirst[g]]);
            }
            ++m_cbCount[j];
            Shape shape = SuitShapeTable::searchShape(m_cbCount + kGroupFirst[g]);
            --m_cbCount[j];
            return shape;
        }
        ++m_cbCount[j];
        Shape shape = unsequencedShape(m_cbCount, g);
        --m_cbCount[j];
        return shape;
    }

    // A tile with nothing of its kind and, in a numbered suit, no neighbour (every sequence
    // through it holds one) can only stay single.
    bool couldJoin(BYTE j, int g) const {
        if (m_cbCount[j] > 0) return true;
        if (!isNumberedGroup(g)) return false;
        BYTE v = j - kGroupFirst[g];
        return (v > 0 && m_cbCount[j - 1] > 0) || (v < 8 && m_cbCount[j + 1] > 0);
    }

  private:
    void change(BYTE i, int nDelta) {
        m_cbCount[i] += nDelta;
        int g = groupOf(i);
        if (isNumberedGroup(g) && m_key[g].bTable &&
            m_cbCount[i] <= SuitShapeTable::kTableMaxCount) {
            m_key[g].key += nDelta * static_cast<int>(SuitShapeTable::kPower[i - kGroupFirst[g]]);
            m_shape[g] = SuitShapeTable::shared().shapeOfKey(m_key[g].key);
            return;
        }
        refresh(g);
    }

    void refresh(int g) {
        if (!isNumberedGroup(g)) {
            m_shape[g] = unsequencedShape(m_cbCount, g);
            return;
        }
        m_key[g] = suitKeyOf(m_cbCount + kGroupFirst[g]);
        m_shape[g] = numberedShape(m_cbCount + kGroupFirst[g], m_key[g]);
    }

    BYTE m_cbCount[MAX_INDEX];
    SuitKey m_key[kGroups];
    Shape m_shape[kGroups];
};

// The first tile (ascending index) that makes a four-melds-and-a-pair hand of a hand that has
// just discarded, or MAX_INDEX. Only a group whose shape the tile can fix is searched.
BYTE firstStandardWin(GroupedHand& hand, BYTE cbLimit) {
    int nNone = 0, nPairs = 0;
    for (int g = 0; g < kGroups; ++g) {
        nNone += hand.shape(g) == SuitShapeTable::kNone;
        nPairs += hand.shape(g) == SuitShapeTable::kMeldsAndPair;
    }
    if (nNone > 1) return MAX_INDEX;
    for (int g = 0; g < kGroups; ++g) {
        Shape own = hand.shape(g);
        int nOtherNone = nNone - (own == SuitShapeTable::kNone);
        int nOtherPairs = nPairs - (own == SuitShapeTable::kMeldsAndPair);
        if (nOtherNone > 0 || nOtherPairs > 1) continue;
        Shape wanted = nOtherPairs == 1 ? SuitShapeTable::kMelds : SuitShapeTable::kMeldsAndPair;
        for (BYTE j = kGroupFirst[g]; j < kGroupFirst[g + 1] && j < cbLimit; ++j) {
            if (hand.couldJoin(j, g) && hand.shapeWithOneMore(j, g) == wanted) return j;
        }
    }
    return MAX_INDEX;
}

// The tile that makes seven pairs of a hand that has just discarded, or MAX_INDEX: with one
// kind off a pair count, one more of it.
BYTE sevenPairsWin(const GroupedHand& hand, int nBadPairs) {
    if (nBadPairs != 1) return MAX_INDEX;
    for (BYTE j = 0; j < MAX_INDEX; ++j) {
        if (!isPairCount(hand.count(j))) return isPairCount(hand.count(j) + 1) ? j : MAX_INDEX;
    }
    return MAX_INDEX;
}

}  // namespace

bool HandShape::hasDecomposition(const BYTE cbCardIndex[MAX_INDEX], BYTE cbWeaveCount) {
    if (!fitsDecomposition(countTiles(cbCardIndex), cbWeaveCount)) return false;
    Shape shape[kGroups];
    shape[0] = dealtUnsequencedShape(cbCardIndex, 0);
    shape[3] = dealtUnsequencedShape(cbCardIndex, 3);
    if (shape[0] == SuitShapeTable::kNone || shape[3] == SuitShapeTable::kNone) return false;
    for (int g = 1; g <= 2; ++g) {
        const BYTE* cbSuit = cbCardIndex + kGroupFirst[g];
        shape[g] = numberedShape(cbSuit, suitKeyOf(cbSuit));
        if (shape[g] == SuitShapeTable::kNone) return false;
    }
    int nPairs = 0;
    for (Shape s : shape) nPairs += s == SuitShapeTable::kMeldsAndPair;
    return nPairs == 1;
}

bool HandShape::isSevenPairs(const BYTE cbCardIndex[MAX_INDEX], BYTE cbWeaveCount) {
    if (cbWeaveCount != 0) return false;
    for (BYTE i = 0; i < MAX_INDEX; ++i) {
        if (!isPairCount(cbCardIndex[i])) return false;
    }
    return true;
}

bool HandShape::isWinningHand(const BYTE cbCardIndex[MAX_INDEX], BYTE cbWeaveCount) {
    return hasDecomposition(cbCardIndex, cbWeaveCount) || isSevenPairs(cbCardIndex, cbWeaveCount);
}

bool HandShape::findReadyPair(const BYTE cbCardIndex[MAX_INDEX], BYTE cbWeaveCount,
                              BYTE& cbDiscardIndex, BYTE& cbWinIndex) {
    bool bStandard = fitsDecomposition(countTiles(cbCardIndex), cbWeaveCount);
    bool bPairs = cbWeaveCount == 0;
    if (!bStandard && !bPairs) return false;

    GroupedHand hand(cbCardIndex);
    int nBadPairs = 0;
    for (BYTE i = 0; i < MAX_INDEX; ++i) nBadPairs += !isPairCount(cbCardIndex[i]);
    for (BYTE i = 0; i < MAX_INDEX; ++i) {
        BYTE cbCount = hand.count(i);
        if (cbCount == 0) continue;
        hand.take(i);
        BYTE cbWin = MAX_INDEX;
        if (bPairs) {
            int nBadAfter = nBadPairs - !isPairCount(cbCount) + !isPairCount(cbCount - 1);
            cbWin = sevenPairsWin(hand, nBadAfter);
        }
        if (bStandard) {
            BYTE cbStandard = firstStandardWin(hand, cbWin);
            if (cbStandard < cbWin) cbWin = cbStandard;
        }
        hand.put(i);
        if (cbWin != MAX_INDEX) {
            cbDiscardIndex = i;
            cbWinIndex = cbWin;
            return true;
        }
    }
    return false;
}
