#include "Classes/rules/HandShape.h"

#include <cstring>

#include "Classes/rules/SuitShapeTable.h"
#include "engine/core/Precondition.h"

namespace {

using Shape = SuitShapeTable::Shape;

constexpr int kGroups = 4;
constexpr BYTE kGroupFirst[kGroups + 1] = {0, 9, 18, 27, MAX_INDEX};

int groupOf(BYTE cbIndex) { return cbIndex < 27 ? cbIndex / 9 : 3; }
bool isNumberedGroup(int nGroup) { return nGroup == 1 || nGroup == 2; }

// Suit 0 holds at most the pair; honours hold triplets and at most the pair (a triplet and
// the pair of one kind make five).
Shape unsequencedShape(const BYTE cbCardIndex[MAX_INDEX], int nGroup) {
    int nPairs = 0;
    for (BYTE i = kGroupFirst[nGroup]; i < kGroupFirst[nGroup + 1]; ++i) {
        BYTE cbCount = cbCardIndex[i];
        bool bTriplet = nGroup == 3 && cbCount >= 3;
        BYTE cbRest = bTriplet ? cbCount - 3 : cbCount;
        if (cbRest == 2) {
            ++nPairs;
        } else if (cbRest != 0) {
            return SuitShapeTable::kNone;
        }
    }
    if (nPairs > 1) return SuitShapeTable::kNone;
    return nPairs == 1 ? SuitShapeTable::kMeldsAndPair : SuitShapeTable::kMelds;
}

Shape groupShape(const BYTE cbCardIndex[MAX_INDEX], int nGroup) {
    if (!isNumberedGroup(nGroup)) return unsequencedShape(cbCardIndex, nGroup);
    return SuitShapeTable::shared().shapeOf(cbCardIndex + kGroupFirst[nGroup]);
}

// Complete when no group fails and exactly one holds the pair.
bool isComplete(const Shape shape[kGroups]) {
    int nPairs = 0;
    for (int g = 0; g < kGroups; ++g) {
        if (shape[g] == SuitShapeTable::kNone) return false;
        nPairs += shape[g] == SuitShapeTable::kMeldsAndPair;
    }
    return nPairs == 1;
}

bool isPairCount(BYTE cbCount) { return cbCount == 0 || cbCount == 2 || cbCount == 4; }

// Whether a tile count can be a complete hand for the melds at all; a count that does not fit
// the melds is a caller's mistake and is reported.
bool fitsDecomposition(int cbCardCount, BYTE cbWeaveCount) {
    if (cbCardCount < 2 || cbCardCount > MAX_COUNT || (cbCardCount - 2) % 3 != 0) return false;
    int cbLessKindItem = (cbCardCount - 2) / 3;
    return TW_PRECONDITION("Classes/LocalGameLogic", (cbLessKindItem+cbWeaveCount)==4);
}

int countTiles(const BYTE cbCardIndex[MAX_INDEX]) {
    int nCount = 0;
    for (BYTE i = 0; i < MAX_INDEX; ++i) nCount += cbCardIndex[i];
    return nCount;
}

// Searches the winning tiles of a hand that has just discarded (3k + 1 tiles).
class WaitSearch {
public:
    WaitSearch(BYTE cbCardIndex[MAX_INDEX], bool bStandard, bool bPairs)
        : m_cbCardIndex(cbCardIndex), m_bStandard(bStandard), m_bPairs(bPairs) {}

    void setGroupShape(int nGroup, Shape shape) { m_shape[nGroup] = shape; }

    // The first index whose tile completes the hand, or MAX_INDEX.
    BYTE firstWinningIndex() {
        int nBadPairs = 0;
        if (m_bPairs) {
            for (BYTE i = 0; i < MAX_INDEX; ++i) nBadPairs += !isPairCount(m_cbCardIndex[i]);
        }
        for (BYTE j = 0; j < MAX_INDEX; ++j) {
            BYTE cbCount = m_cbCardIndex[j];
            if (m_bPairs && nBadPairs - !isPairCount(cbCount) + !isPairCount(cbCount + 1) == 0) {
                return j;
            }
            if (m_bStandard && completesStandard(j)) return j;
        }
        return MAX_INDEX;
    }

private:
    bool completesStandard(BYTE j) {
        int g = groupOf(j);
        int nOtherPairs = 0;
        for (int h = 0; h < kGroups; ++h) {
            if (h == g) continue;
            if (m_shape[h] == SuitShapeTable::kNone) return false;
            nOtherPairs += m_shape[h] == SuitShapeTable::kMeldsAndPair;
        }
        if (nOtherPairs > 1 || !couldJoin(j, g)) return false;
        ++m_cbCardIndex[j];
        Shape shape = groupShape(m_cbCardIndex, g);
        --m_cbCardIndex[j];
        if (shape == SuitShapeTable::kNone) return false;
        return nOtherPairs + (shape == SuitShapeTable::kMeldsAndPair) == 1;
    }

    // A tile with nothing of its kind (and, in a numbered suit, no neighbour: every sequence
    // through it holds a neighbour) can only stay single.
    bool couldJoin(BYTE j, int g) const {
        if (m_cbCardIndex[j] > 0) return true;
        if (!isNumberedGroup(g)) return false;
        int nFirst = kGroupFirst[g];
        for (int k = j - 1; k <= j + 1; ++k) {
            if (k >= nFirst && k < nFirst + 9 && m_cbCardIndex[k] > 0) return true;
        }
        return false;
    }

    BYTE* m_cbCardIndex;
    bool m_bStandard;
    bool m_bPairs;
    Shape m_shape[kGroups] = {};
};

}  // namespace

bool HandShape::hasDecomposition(const BYTE cbCardIndex[MAX_INDEX], BYTE cbWeaveCount) {
    if (!fitsDecomposition(countTiles(cbCardIndex), cbWeaveCount)) return false;
    Shape shape[kGroups];
    for (int g = 0; g < kGroups; ++g) {
        shape[g] = groupShape(cbCardIndex, g);
        if (shape[g] == SuitShapeTable::kNone) return false;
    }
    return isComplete(shape);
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

    BYTE cbCardIndexTemp[MAX_INDEX];
    std::memcpy(cbCardIndexTemp, cbCardIndex, MAX_INDEX);
    Shape shape[kGroups];
    for (int g = 0; g < kGroups; ++g) shape[g] = groupShape(cbCardIndexTemp, g);

    WaitSearch search(cbCardIndexTemp, bStandard, bPairs);
    for (BYTE i = 0; i < MAX_INDEX; ++i) {
        if (cbCardIndexTemp[i] == 0) continue;
        --cbCardIndexTemp[i];
        int nGroup = groupOf(i);
        for (int g = 0; g < kGroups; ++g) {
            search.setGroupShape(g, g == nGroup ? groupShape(cbCardIndexTemp, g) : shape[g]);
        }
        BYTE cbWin = search.firstWinningIndex();
        ++cbCardIndexTemp[i];
        if (cbWin != MAX_INDEX) {
            cbDiscardIndex = i;
            cbWinIndex = cbWin;
            return true;
        }
    }
    return false;
}
