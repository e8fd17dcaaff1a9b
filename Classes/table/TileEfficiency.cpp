#include "Classes/table/TileEfficiency.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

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

GroupBest search(const BYTE* cbGroup, int nKinds, bool bNumbered) {
    BYTE cbCount[9] = {};
    std::copy(cbGroup, cbGroup + nKinds, cbCount);
    GroupBest best = emptyBest();
    searchGroup(cbCount, nKinds, bNumbered, 0, 0, 0, 0, best);
    return best;
}

// The best splits of every group met so far, kept per thread in a table indexed by the counts
// read as base-5 digits (5^9 entries for a numbered suit, 5^3 for the honours). An entry holds
// each value plus 2, so the zeroed table reads as "not searched yet"; it is allocated zeroed and
// untouched pages cost nothing.
class GroupTable {
  public:
    explicit GroupTable(std::size_t nEntries)
        : m_pEntries(static_cast<Packed*>(std::calloc(nEntries, sizeof(Packed)))) {
        if (m_pEntries == nullptr) throw std::bad_alloc();
    }

    GroupBest lookUp(const BYTE* cbGroup, int nKinds, bool bNumbered) {
        std::size_t key = 0;
        for (int v = nKinds - 1; v >= 0; --v) key = key * 5 + cbGroup[v];
        Packed& entry = m_pEntries[key];
        GroupBest best;
        if (entry.v[0][0] == 0) {
            best = search(cbGroup, nKinds, bNumbered);
            for (int e = 0; e < 2; ++e) {
                for (int m = 0; m <= kMaxMelds; ++m) {
                    entry.v[e][m] = static_cast<std::uint8_t>(best.nPartials[e][m] + 2);
                }
            }
            return best;
        }
        for (int e = 0; e < 2; ++e) {
            for (int m = 0; m <= kMaxMelds; ++m) {
                best.nPartials[e][m] = static_cast<signed char>(entry.v[e][m] - 2);
            }
        }
        return best;
    }

  private:
    struct Packed {
        std::uint8_t v[2][kMaxMelds + 1];
    };
    struct Free {
        void operator()(Packed* p) const { std::free(p); }
    };
    std::unique_ptr<Packed[], Free> m_pEntries;
};

constexpr std::size_t kSuitEntries = 1953125;  // 5^9
constexpr std::size_t kHonourEntries = 125;    // 5^3

// A group with a count above four (no dealt hand has one) is searched every time.
GroupBest groupBest(const BYTE* cbGroup, int nKinds, bool bNumbered) {
    for (int v = 0; v < nKinds; ++v) {
        if (cbGroup[v] > 4) return search(cbGroup, nKinds, bNumbered);
    }
    thread_local GroupTable t_suits(kSuitEntries);
    thread_local GroupTable t_honours(kHonourEntries);
    return (bNumbered ? t_suits : t_honours).lookUp(cbGroup, nKinds, bNumbered);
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

// The groups of a hand: the two numbered suits and the honours, each at its first index.
constexpr int kGroupStart[3] = {9, 18, 31};
constexpr int kGroupKinds[3] = {9, 9, 3};

struct HandGroups {
    GroupBest group[3];
};

HandGroups groupsOf(const BYTE cbCardIndex[MAX_INDEX]) {
    HandGroups groups;
    for (int g = 0; g < 3; ++g) {
        groups.group[g] = groupBest(cbCardIndex + kGroupStart[g], kGroupKinds[g], g < 2);
    }
    return groups;
}

// The group that holds kind i, or -1 for a kind outside every group.
int groupOfKind(int i) {
    for (int g = 0; g < 3; ++g) {
        if (i >= kGroupStart[g] && i < kGroupStart[g] + kGroupKinds[g]) return g;
    }
    return -1;
}

int standardDistance(const HandGroups& groups, BYTE cbWeaveCount) {
    const GroupBest all = combine(combine(groups.group[0], groups.group[1]), groups.group[2]);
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

int distanceOf(const BYTE cbCardIndex[MAX_INDEX], const HandGroups& groups, BYTE cbWeaveCount) {
    const int nStandard = standardDistance(groups, cbWeaveCount);
    return cbWeaveCount == 0 ? std::min(nStandard, sevenPairsDistance(cbCardIndex)) : nStandard;
}

}  // namespace

int TileEfficiency::distance(const BYTE cbCardIndex[MAX_INDEX], BYTE cbWeaveCount) {
    return distanceOf(cbCardIndex, groupsOf(cbCardIndex), cbWeaveCount);
}

// Only the group of the added tile changes, so only that group is looked up again.
int TileEfficiency::improvingTiles(BYTE cbCardIndex[MAX_INDEX], BYTE cbWeaveCount, int nDistance,
                                   const BYTE cbUnseen[MAX_INDEX]) {
    const HandGroups base = groupsOf(cbCardIndex);
    int nTiles = 0;
    for (BYTE j = 0; j < MAX_INDEX; ++j) {
        if (cbUnseen[j] == 0) continue;
        const int g = groupOfKind(j);
        ++cbCardIndex[j];
        HandGroups groups = base;
        if (g >= 0) {
            groups.group[g] = groupBest(cbCardIndex + kGroupStart[g], kGroupKinds[g], g < 2);
        }
        if (distanceOf(cbCardIndex, groups, cbWeaveCount) < nDistance) nTiles += cbUnseen[j];
        --cbCardIndex[j];
    }
    return nTiles;
}
