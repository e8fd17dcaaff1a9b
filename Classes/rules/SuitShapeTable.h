#pragma once

#include <cstdint>

#include "Classes/rules/RuleTypes.h"

// How the nine counts of one numbered suit split: into melds only, into melds and one pair, or
// not at all. Melds are triplets (at most one per kind, as the decomposition search has it) and
// sequences. A suit of a hand holds at most MAX_COUNT tiles, so at most four melds. Count
// vectors with every count at most 4 are answered from tables filled once when the program
// loads (base-5 key): the shape (two bits a key, about 480 KB), whether one more tile of
// some kind, a fifth copy included, makes the suit split, and whether one tile less of some
// kind does (one bit a key each). Larger counts, which
// only a tested fifth copy of a tile produces, are answered by an exact search with the same
// rules.
class SuitShapeTable {
  public:
    enum Shape : BYTE { kNone = 0, kMelds = 1, kMeldsAndPair = 2 };

    static constexpr int kKinds = 9;
    static constexpr BYTE kTableMaxCount = 4;
    static constexpr std::uint32_t kKeyCount = 1953125;  // 5^9

    // The tables, filled before main() runs; no check on access.
    static const SuitShapeTable& shared() { return s_shared; }

    // Base-5 key of nine counts each at most kTableMaxCount.
    static std::uint32_t keyOf(const BYTE cbCount[kKinds]) {
        std::uint32_t key = 0;
        for (int v = 0; v < kKinds; ++v) key += cbCount[v] * kPower[v];
        return key;
    }
    static constexpr std::uint32_t kPower[kKinds] = {1,    5,     25,    125,   625,
                                                     3125, 15625, 78125, 390625};

    Shape shapeOfKey(std::uint32_t key) const {
        return static_cast<Shape>((m_cbShape[key >> 2] >> ((key & 3) * 2)) & 3);
    }
    // True when some kind, added once (even as a fifth copy), makes the suit of this key split.
    bool oneMoreSplits(std::uint32_t key) const { return (m_uOneMore[key >> 6] >> (key & 63)) & 1; }
    // True when taking one tile of some kind out leaves a suit that splits.
    bool oneLessSplits(std::uint32_t key) const { return (m_uOneLess[key >> 6] >> (key & 63)) & 1; }
    // Any counts: the table when it covers them, else the search.
    Shape shapeOf(const BYTE cbCount[kKinds]) const;
    // The exact search, for any counts.
    static Shape searchShape(const BYTE cbCount[kKinds]);

  private:
    SuitShapeTable();
    void markCombinations(BYTE cbCount[kKinds], int nFirstMeld, int nMelds);
    void markSplit(BYTE cbCount[kKinds], Shape shape);

    static const SuitShapeTable s_shared;

    BYTE m_cbShape[(kKeyCount + 3) / 4] = {};
    std::uint64_t m_uOneMore[(kKeyCount + 63) / 64] = {};
    std::uint64_t m_uOneLess[(kKeyCount + 63) / 64] = {};
};
