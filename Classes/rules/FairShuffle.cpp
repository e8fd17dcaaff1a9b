#include "Classes/rules/FairShuffle.h"

#include <bit>
#include <cstring>
#include <utility>

namespace {

constexpr char kStreamLabel[] = "tilewright-shuffle";

// What the rejection step needs for a bound d up to the deck size, without a division: the
// largest multiple of d not above 2^32, and the 64-bit reciprocal with which a multiplication
// gives w mod d exactly for every 32-bit w (remainder by direct computation, as Lemire, Kaser
// and Kurz describe it).
struct Divisor {
    std::uint64_t limit;
    std::uint64_t reciprocal;
};

constexpr auto kDivisors = [] {
    std::array<Divisor, MAX_REPERTORY + 1> divisors{};
    const std::uint64_t range = std::uint64_t{1} << 32;
    for (std::uint64_t d = 1; d <= MAX_REPERTORY; ++d) {
        divisors[d] = {range - range % d, ~std::uint64_t{0} / d + 1};
    }
    return divisors;
}();

// The SHA-256 blocks of one seed, read as big-endian 32-bit words.
class ShuffleStream {
  public:
    explicit ShuffleStream(const HandSeed& seed) : m_seed(seed) {}

    std::uint32_t nextWord() {
        if (m_nextByte == m_block.size()) refill();
        std::uint32_t word;
        std::memcpy(&word, m_block.data() + m_nextByte, sizeof(word));
        m_nextByte += sizeof(word);
        return std::endian::native == std::endian::little ? __builtin_bswap32(word) : word;
    }

    // Uniform in [0, bound) for 0 < bound <= MAX_REPERTORY: words that would bias the
    // remainder are skipped.
    std::uint32_t below(std::uint32_t bound) {
        const Divisor& divisor = kDivisors[bound];
        for (;;) {
            const std::uint32_t word = nextWord();
            if (word >= divisor.limit) continue;
            const std::uint64_t fraction = divisor.reciprocal * word;
            return static_cast<std::uint32_t>((static_cast<unsigned __int128>(fraction) * bound) >>
                                              64);
        }
    }

  private:
    void refill() {
        constexpr std::size_t kLabelSize = sizeof(kStreamLabel) - 1;
        std::array<std::uint8_t, kLabelSize + sizeof(m_seed.bytes) + 4> message;
        std::memcpy(message.data(), kStreamLabel, kLabelSize);
        std::memcpy(message.data() + kLabelSize, m_seed.bytes.data(), m_seed.bytes.size());
        for (int k = 0; k < 4; ++k) {
            message[message.size() - 4 + k] =
                static_cast<std::uint8_t>(m_blockIndex >> (24 - 8 * k));
        }
        m_block = tw::sha256(message);
        ++m_blockIndex;
        m_nextByte = 0;
    }

    const HandSeed& m_seed;
    tw::Sha256Digest m_block{};
    std::size_t m_nextByte = m_block.size();
    std::uint32_t m_blockIndex = 0;
};

DealingOrder sortedDeck() {
    DealingOrder deck{};
    std::size_t next = 0;
    for (BYTE cbSuit : {BYTE{0x10}, BYTE{0x20}}) {
        for (int copy = 0; copy < 4; ++copy) {
            for (BYTE cbValue = 1; cbValue <= 9; ++cbValue) deck[next++] = cbSuit | cbValue;
        }
    }
    for (BYTE cbDragon : {BYTE{0x35}, BYTE{0x36}, BYTE{0x37}}) {
        for (int copy = 0; copy < 4; ++copy) deck[next++] = cbDragon;
    }
    return deck;
}

// The Fisher-Yates pass over the sorted deck, leaving the stream after its last word.
DealingOrder shuffle(ShuffleStream& stream) {
    DealingOrder deck = sortedDeck();
    for (std::uint32_t i = MAX_REPERTORY - 1; i > 0; --i) {
        std::swap(deck[i], deck[stream.below(i + 1)]);
    }
    return deck;
}

}  // namespace

DealingOrder dealingOrder(const HandSeed& seed) {
    ShuffleStream stream(seed);
    return shuffle(stream);
}

WORD dealingBanker(const HandSeed& seed) {
    ShuffleStream stream(seed);
    shuffle(stream);
    return static_cast<WORD>(stream.below(GAME_PLAYER));
}
