#pragma once

#include <array>
#include <random>
#include <vector>

#include "Classes/rules/LocalGameLogic.h"

// Fixed pools of hands for the rules benchmarks, dealt from the 84-tile deck with a fixed seed:
// questions for the win test (13 concealed tiles and a tile) and hands about to discard
// (14 tiles), either plain deals (mostly incomplete) or built to be complete or ready.
namespace rules_bench {

using IndexArray = std::array<BYTE, MAX_INDEX>;

struct WinQuestion {
    IndexArray cbCardIndex{};
    BYTE cbTile = 0;
};

enum class Deal { Random, Complete };

constexpr size_t kPoolSize = 4096;

class HandPool {
  public:
    explicit HandPool(unsigned seed) : m_random(seed) {}

    // 13 tiles and a 14th, both from one shuffled deck; Complete: four melds and a pair of
    // dealt kinds, with one tile taken out as the tested tile.
    std::vector<WinQuestion> winQuestions(Deal deal) {
        std::vector<WinQuestion> pool(kPoolSize);
        for (WinQuestion& question : pool) {
            IndexArray hand = deal == Deal::Random ? dealt(14) : complete();
            question.cbTile = takeAny(hand);
            question.cbCardIndex = hand;
        }
        return pool;
    }

    // 14 tiles about to discard; Complete: a complete hand with one tile swapped (mostly ready).
    std::vector<IndexArray> discardHands(Deal deal) {
        std::vector<IndexArray> pool(kPoolSize);
        for (IndexArray& hand : pool) {
            hand = deal == Deal::Random ? dealt(14) : complete();
            if (deal == Deal::Complete) {
                takeAny(hand);
                ++hand[m_logic.switchToCardIndex(kKinds[below(21)])];
            }
        }
        return pool;
    }

  private:
    static constexpr BYTE kKinds[21] = {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
                                        0x18, 0x19, 0x21, 0x22, 0x23, 0x24, 0x25,
                                        0x26, 0x27, 0x28, 0x29, 0x35, 0x36, 0x37};

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    IndexArray dealt(int nCount) {
        std::vector<BYTE> deck;
        for (BYTE cbCard : kKinds) deck.insert(deck.end(), 4, cbCard);
        IndexArray hand{};
        for (int i = 0; i < nCount; ++i) {
            std::swap(deck[i], deck[i + below(deck.size() - i)]);
            ++hand[m_logic.switchToCardIndex(deck[i])];
        }
        return hand;
    }

    IndexArray complete() {
        while (true) {
            IndexArray hand{};
            for (int m = 0; m < 4; ++m) {
                BYTE cbCard = kKinds[below(21)];
                BYTE cbIndex = m_logic.switchToCardIndex(cbCard);
                bool bSequence = cbCard < 0x30 && (cbCard & 0x0F) <= 7 && below(2) == 0;
                for (int k = 0; k < 3; ++k) ++hand[bSequence ? cbIndex + k : cbIndex];
            }
            hand[m_logic.switchToCardIndex(kKinds[below(21)])] += 2;
            bool bDealable = true;
            for (BYTE cbCount : hand) bDealable = bDealable && cbCount <= 4;
            if (bDealable) return hand;
        }
    }

    BYTE takeAny(IndexArray& hand) {
        int nPick = below(14);
        for (BYTE i = 0; i < MAX_INDEX; ++i) {
            if (nPick < hand[i]) {
                --hand[i];
                return m_logic.switchToCardData(i);
            }
            nPick -= hand[i];
        }
        return 0;
    }

    std::mt19937 m_random;
    LocalGameLogic m_logic;
};

}  // namespace rules_bench
