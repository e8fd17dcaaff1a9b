#pragma once

#include <bit>
#include <cstdint>

#include "Classes/rules/RuleTypes.h"

// How the nine counts of one numbered suit split: into melds only, into melds and one pair, or
// not at all. Melds are triplets (at most one per kind, as the decomposition search has it) and
// sequences. A suit of a hand holds at most MAX_COUNT tiles, so at most four melds. Count
// vectors with every count at most 4 are answered from tables filled once when the program
// loads (base-5 key): the shape (two bits a key), whether one more tile of some kind, a fifth
// copy included, makes the suit split, and whether one tile less of some kind does (one bit a
// key each; about 980 KB), whether taking one tile out and putting one in does (one bit a key,
// 240 KB), and which kinds one more tile of makes it split (nine bits a key, 3.9 MB); the
// last two are read only when the first ones call for them. Larger counts, which only a tested
// fifth copy of a tile produces, are answered by an exact search with the same rules.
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
        // A rotation needs no mask of its count.
        return static_cast<Shape>(std::rotr(m_lines[key >> 5].uShape, 2 * key) & 3);
    }
    // True when some kind, added once (even as a fifth copy), makes the suit of this key split.
    bool oneMoreSplits(std::uint32_t key) const {
        return (m_lines[key >> 5].uOneMore >> (key & 31)) & 1;
    }
    // Bit v set when one more tile of kind v (even a fifth copy) makes the suit of this key
    // split; a split's shape follows from its tile count.
    std::uint16_t oneMoreKinds(std::uint32_t key) const { return m_uOneMoreKinds[key]; }
    // True when taking one tile of some kind out leaves a suit that splits.
    bool oneLessSplits(std::uint32_t key) const {
        return (m_lines[key >> 5].uOneLess >> (key & 31)) & 1;
    }
    // True when taking one tile of some kind out and adding one of some kind (the same, or
    // another even as a fifth copy) makes the suit split.
    bool oneSwapSplits(std::uint32_t key) const { return (m_uOneSwap[key >> 6] >> (key & 63)) & 1; }
    // Any counts: the table when it covers them, else the search.
    Shape shapeOf(const BYTE cbCount[kKinds]) const;
    // The exact search, for any counts.
    static Shape searchShape(const BYTE cbCount[kKinds]);

  private:
    SuitShapeTable();
    void markCombinations(BYTE cbCount[kKinds], int nFirstMeld, int nMelds);
    void markSplit(BYTE cbCount[kKinds], Shape shape);

    static const SuitShapeTable s_shared;

    // The three answers for 32 consecutive keys side by side in one aligned 16 bytes, so that
    // a look-up of a suit costs one memory access however many of them it reads, and the
    // shape's word is found with a shift and a mask of the key.
    struct alignas(16) Line {
        std::uint64_t uShape = 0;  // two bits a key
        std::uint32_t uOneMore = 0;
        std::uint32_t uOneLess = 0;
    };
    void setShape(std::uint32_t key, Shape shape) {
        m_lines[key >> 5].uShape |= std::uint64_t{shape} << ((2 * key) & 63);
    }
    void setOneMore(std::uint32_t key) { m_lines[key >> 5].uOneMore |= 1u << (key & 31); }
    void setOneLess(std::uint32_t key) { m_lines[key >> 5].uOneLess |= 1u << (key & 31); }
    void markOneShort(const BYTE cbCount[kKinds], int nShortKind, std::uint32_t less);

    Line m_lines[(kKeyCount + 31) / 32];
    std::uint16_t m_uOneMoreKinds[kKeyCount] = {};
    std::uint64_t m_uOneSwap[(kKeyCount + 63) / 64] = {};
};
