#pragma once

#include <cstring>

#include "Classes/rules/LocalGameLogic.h"

// The baselines of the rules benchmarks: the textbook recursive win check (take the lowest
// tile as the pair, a triplet or the start of a sequence, and recurse), and the ready test
// built on it (every discard with each of the 42 tiles). Meant for dealt hands only.
namespace rules_bench {

inline bool naiveSplits(BYTE cbCount[MAX_INDEX], bool bNeedPair) {
    int i = 0;
    while (i < MAX_INDEX && cbCount[i] == 0) ++i;
    if (i == MAX_INDEX) return !bNeedPair;
    if (bNeedPair && cbCount[i] >= 2) {
        cbCount[i] -= 2;
        const bool bSplit = naiveSplits(cbCount, false);
        cbCount[i] += 2;
        if (bSplit) return true;
    }
    if (cbCount[i] >= 3) {
        cbCount[i] -= 3;
        const bool bSplit = naiveSplits(cbCount, bNeedPair);
        cbCount[i] += 3;
        if (bSplit) return true;
    }
    const bool bSequence = i >= 9 && i < 27 && i % 9 <= 6 && cbCount[i + 1] && cbCount[i + 2];
    if (!bSequence) return false;
    --cbCount[i], --cbCount[i + 1], --cbCount[i + 2];
    const bool bSplit = naiveSplits(cbCount, bNeedPair);
    ++cbCount[i], ++cbCount[i + 1], ++cbCount[i + 2];
    return bSplit;
}

// Four melds and a pair, or seven pairs, of a full concealed hand without exposed melds.
inline bool naiveWins(const BYTE cbCardIndex[MAX_INDEX]) {
    BYTE cbCount[MAX_INDEX];
    std::memcpy(cbCount, cbCardIndex, MAX_INDEX);
    bool bPairs = true;
    for (BYTE c : cbCount) bPairs = bPairs && (c == 0 || c == 2 || c == 4);
    return bPairs || naiveSplits(cbCount, true);
}

inline bool naiveReady(const BYTE cbCardIndex[MAX_INDEX]) {
    BYTE cbCount[MAX_INDEX];
    std::memcpy(cbCount, cbCardIndex, MAX_INDEX);
    for (BYTE i = 0; i < MAX_INDEX; ++i) {
        if (cbCount[i] == 0) continue;
        --cbCount[i];
        for (BYTE j = 0; j < MAX_INDEX; ++j) {
            ++cbCount[j];
            const bool bWins = naiveWins(cbCount);
            --cbCount[j];
            if (bWins) return true;
        }
        ++cbCount[i];
    }
    return false;
}

}  // namespace rules_bench
