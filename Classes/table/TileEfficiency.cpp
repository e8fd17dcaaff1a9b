#include "Classes/table/TileEfficiency.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace {

constexpr int kMaxMelds = 4;

// For one group: the most partial melds reachable with m whole melds, without (index 0) and
// with (index 1) the pair; -1 where unreachable.
struct GroupBest {
    signed char nPartials[2][kMaxMelds + 1];
};

GroupBest emptyBest() {
    GroupBest best;
    for (auto& row : best.nPartials) std::fill(std::begin(row), std::end(row), -1);
    return best;
}

// Every way of reading the counts from kind i on as melds, partial melds, the pair and loose
// tiles (sequences only in a numbered suit).
void searchGroup(BYTE cbCount[9], int nKinds, bool bNumbered, int i, int nMelds, int nPartials,
                 int nPair, GroupBest& best) {
    while (i < nKinds && cbCount[i] == 0) ++i;
    if (i == nKinds) {
        signed char& nBest = best.nPartials[nPair][std::min(nMelds, kMaxMelds)];
        nBest = std::max<signed char>(nBest, static_cast<signed char>(nPartials));
        return;
    }
    auto tryTaking = [&](int a, int b, int c, int nMeld, int nPartial, int nNewPair) {
        --cbCount[a];
        if (b >= 0) --cbCount[b];
        if (c >= 0) --cbCount[c];
        searchGroup(cbCount, nKinds, bNumbered, i, nMelds + nMeld, nPartials + nPartial,
                    nPair + nNewPair, best);
        ++cbCount[a];
        if (b >= 0) ++cbCount[b];
        if (c >= 0) ++cbCount[c];
    };
    if (cbCount[i] >= 3) tryTaking(i, i, i, 1, 0, 0);
    const bool bSecond = bNumbered && i + 1 < nKinds && cbCount[i + 1] > 0;
    const bool bThird = bNumbered && i + 2 < nKinds && cbCount[i + 2] > 0;
    if (bSecond && bThird) tryTaking(i, i + 1, i + 2, 1, 0, 0);
    if (cbCount[i] >= 2 && nPair == 0) tryTaking(i, i, -1, 0, 0, 1);
    if (cbCount[i] >= 2) tryTaking(i, i, -1, 0, 1, 0);
    if (bSecond) tryTaking(i, i + 1, -1, 0, 1, 0);
    if (bThird) tryTaking(i, i + 2, -1, 0, 1, 0);
    tryTaking(i, -1, -1, 0, 0, 0);
}

// The best splits of a group of nKinds counts, kept per thread by the counts' base-5 key
// (honours under a key of their own range).
const GroupBest& groupBest(const BYTE* cbGroup, int nKinds, bool bNumbered) {
    thread_local std::unordered_map<std::uint64_t, GroupBest> t_known;
    std::uint64_t key = bNumbered ? 0 : std::uint64_t{1} << 40;
    for (int v = nKinds - 1; v >= 0; --v) key = key * 16 + cbGroup[v];
    auto found = t_known.find(key);
    if (found != t_known.end()) return found->second;
    BYTE cbCount[9] = {};
    std::copy(cbGroup, cbGroup + nKinds, cbCount);
    GroupBest best = emptyBest();
    searchGroup(cbCount, nKinds, bNumbered, 0, 0, 0, 0, best);
    return t_known.emplace(key, best).first->second;
}

GroupBest combine(const GroupBest& a, const GroupBest& b) {
    GroupBest sum = emptyBest();
    for (int ea = 0; ea < 2; ++ea) {
        for (int eb = 0; ea + eb < 2; ++eb) {
            for (int ma = 0; ma <= kMaxMelds; ++ma) {
                if (a.nPartials[ea][ma] < 0) continue;
                for (int mb = 0; ma + mb <= kMaxMelds; ++mb) {
                    if (b.nPartials[eb][mb] < 0) continue;
                    signed char& nBest = sum.nPartials[ea + eb][ma + mb];
                    nBest = std::max<signed char>(
                        nBest, static_cast<signed char>(a.nPartials[ea][ma] + b.nPartials[eb][mb]));
                }
            }
        }
    }
    return sum;
}

int standardDistance(const BYTE cbCardIndex[MAX_INDEX], BYTE cbWeaveCount) {
    GroupBest all =
        combine(groupBest(cbCardIndex + 9, 9, true), groupBest(cbCardIndex + 18, 9, true));
    all = combine(all, groupBest(cbCardIndex + 31, 3, false));
    int nDistance = 8;
    for (int e = 0; e < 2; ++e) {
        for (int m = 0; m + cbWeaveCount <= kMaxMelds; ++m) {
            if (all.nPartials[e][m] < 0) continue;
            const int nMelds = m + cbWeaveCount;
            const int nPartials = std::min<int>(all.nPartials[e][m], kMaxMelds - nMelds);
            nDistance = std::min(nDistance, 8 - 2 * nMelds - nPartials - e);
        }
    }
    return nDistance;
}

int sevenPairsDistance(const BYTE cbCardIndex[MAX_INDEX]) {
    int nPairs = 0, nKinds = 0;
    for (BYTE i = 0; i < MAX_INDEX; ++i) {
        nPairs += cbCardIndex[i] >= 2;
        nKinds += cbCardIndex[i] >= 1;
    }
    return 6 - nPairs + std::max(0, 7 - nKinds);
}

}  // namespace

int TileEfficiency::distance(const BYTE cbCardIndex[MAX_INDEX], BYTE cbWeaveCount) {
    const int nStandard = standardDistance(cbCardIndex, cbWeaveCount);
    return cbWeaveCount == 0 ? std::min(nStandard, sevenPairsDistance(cbCardIndex)) : nStandard;
}

int TileEfficiency::improvingTiles(BYTE cbCardIndex[MAX_INDEX], BYTE cbWeaveCount, int nDistance,
                                   const BYTE cbUnseen[MAX_INDEX]) {
    int nTiles = 0;
    for (BYTE j = 0; j < MAX_INDEX; ++j) {
        if (cbUnseen[j] == 0) continue;
        ++cbCardIndex[j];
        if (distance(cbCardIndex, cbWeaveCount) < nDistance) nTiles += cbUnseen[j];
        --cbCardIndex[j];
    }
    return nTiles;
}
