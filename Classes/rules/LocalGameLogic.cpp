/*
 * Answers rule questions about tile hands: which melds may be claimed, whether a hand wins or is
 * ready, and what a win is worth. A tile byte holds its suit in the high nibble and its value in
 * the low one, and hands are mostly handled as an array of counts per tile index. Plain yes-or-no
 * questions go to HandShape, while scoring lists the decompositions of the hand and feeds them one
 * at a time to scoreDecomposition. Scoring works through flags kept per chair, which build up over
 * the decompositions of one hand and so must be cleared before the next. The const methods leave
 * those flags alone; the non-const win, ready and IsMingGang calls may rewrite them.
 */
#include "Classes/rules/LocalGameLogic.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "Classes/rules/CountMasks.h"
#include "Classes/rules/HandShape.h"
#include "Classes/rules/tagKindItem.h"
#include "engine/core/Precondition.h"
#include "engine/core/Random.h"

// Source label handed to the precondition reports below. It is a fixed text rather than the path
// of this file, so moving the file does not change what is reported.
#define LOGIC_SOURCE "Classes/LocalGameLogic"

namespace {

// The deck in its fixed order: both numbered suits four times in a row, then four of each dragon.
// clang-format off
constexpr BYTE s_cbCardDataArray[MAX_REPERTORY] = {
    0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19,
    0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19,
    0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19,
    0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19,
    0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29,
    0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29,
    0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29,
    0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29,
    0x35, 0x35, 0x35, 0x35, 0x36, 0x36, 0x36, 0x36, 0x37, 0x37, 0x37, 0x37,
};
// clang-format on

// Some count is 4: eight counts a word, a byte equal to 4 found as a zero byte of the word
// xor 4s (the last two counts on their own).
bool holdsFourOfAKind(const BYTE cbCardIndex[MAX_INDEX]) {
    // One in the lowest bit of each byte; multiplying by 4 or 0x80 spreads that value over all
    // eight bytes.
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    std::uint64_t uZeroByte = 0;
    for (int w = 0; w + 8 <= MAX_INDEX; w += 8) {
        std::uint64_t uWord;
        // Copying the bytes, rather than casting the pointer, keeps the read valid for an array
        // with no 8-byte alignment.
        std::memcpy(&uWord, cbCardIndex + w, sizeof(uWord));
        uWord ^= kOnes * 4;
        // Subtracting 1 from a zero byte borrows and sets its top bit, while ~uWord drops bytes
        // whose top bit was set already. A borrow can mark a neighbour wrongly only when a lower
        // byte really was zero, so the test for any hit is exact, though the marked positions are
        // not to be relied on.
        uZeroByte |= (uWord - kOnes) & ~uWord & (kOnes * 0x80);
    }
    // The whole words end at index 39, so these two indexes are tied to MAX_INDEX being 42 and
    // must change with it.
    return uZeroByte != 0 || cbCardIndex[40] == 4 || cbCardIndex[41] == 4;
}

// The tile of each index, as switchToCardData(index) gives it.
constexpr auto kCardOfIndex = [] {
    std::array<BYTE, MAX_INDEX> cards{};
    for (int i = 0; i < MAX_INDEX; ++i) {
        // Index 15 gives 15 / 9 = 1 and 15 % 9 + 1 = 7, hence 0x17. From 27 on there is a single
        // run of honours: index 31 gives 0x30 | 5 = 0x35, so the three dragons sit at indexes 31
        // to 33.
        cards[i] = static_cast<BYTE>(i < 27 ? ((i / 9) << 4) | (i % 9 + 1) : 0x30 | (i - 26));
    }
    return cards;
}();

}  // namespace

// Reports under the name of the conversion that was asked for, not its own, and answers MAX_INDEX.
// That is one past the last count, so a caller must not use the answer as a subscript.
BYTE LocalGameLogic::reportInvalidCard() {
    tw::reportPrecondition(LOGIC_SOURCE, "switchToCardIndex", "isValidCard(cbCardData)");
    return MAX_INDEX;
}

// Counterpart for the other direction. It answers 0, a value the win tests turn down as a current
// tile.
BYTE LocalGameLogic::reportInvalidIndex() {
    tw::reportPrecondition(LOGIC_SOURCE, "switchToCardData", "cbCardIndex<MAX_INDEX");
    return 0;
}

// Builds the counts from a list, clearing the array first, so nothing of an earlier hand remains.
// Invalid tiles are reported and left out of the counts, but the answer is still the length of the
// list given.
BYTE LocalGameLogic::switchToCardIndex(const BYTE cbCardData[], BYTE cbCardCount,
                                       BYTE cbCardIndex[MAX_INDEX]) const {
    std::memset(cbCardIndex, 0, MAX_INDEX);
    for (BYTE i = 0; i < cbCardCount; ++i) {
        if (!TW_PRECONDITION(LOGIC_SOURCE, isValidCard(cbCardData[i]))) continue;
        ++cbCardIndex[switchToCardIndex(cbCardData[i])];
    }
    return cbCardCount;
}

BYTE LocalGameLogic::switchToCardData(const BYTE cbCardIndex[MAX_INDEX],
                                      BYTE cbCardData[MAX_COUNT]) const {
    // A list that fits is written kind by kind over the kinds held only: four copies of each
    // kind's tile go down where the list has got to, which then moves on by the kind's count.
    // Only one that would overflow goes tile by tile, to report where it stops.
    BYTE cbList[MAX_COUNT + 4];
    int nAt = 0;
    bool bFits = true;
    // Clearing the lowest set bit on each turn visits the kinds in ascending index order, the same
    // order the slow loop below gives.
    for (std::uint64_t uKinds = count_masks::nonZeroKinds(cbCardIndex); uKinds != 0;
         uKinds &= uKinds - 1) {
        const int i = __builtin_ctzll(uKinds);
        const BYTE cbCount = cbCardIndex[i];
        // A count above 4 would need more than the four copies written at once, so it is also left
        // to the slow loop, which still writes the complete list if the total fits.
        if (cbCount > 4 || nAt + cbCount > MAX_COUNT) {
            bFits = false;
            break;
        }
        // The multiplication repeats the tile in all four bytes, 0x15 becoming 0x15151515, so byte
        // order does not matter. With two 0x11 and one 0x13, the first write puts down four 0x11
        // and moves on by 2, the second overwrites from there, and the first three bytes read 0x11
        // 0x11 0x13.
        const std::uint32_t uFour = kCardOfIndex[i] * 0x01010101u;
        std::memcpy(cbList + nAt, &uFour, sizeof(uFour));
        nAt += cbCount;
    }
    if (bFits) {
        // Only the nAt real tiles are copied, so the surplus copies stay out of the caller's
        // array.
        std::memcpy(cbCardData, cbList, static_cast<std::size_t>(nAt));
        return static_cast<BYTE>(nAt);
    }
    // Starts again from the first kind; the fast attempt wrote to its own buffer alone, so
    // cbCardData has not been touched yet.
    BYTE cbPosition = 0;
    for (BYTE i = 0; i < MAX_INDEX; ++i) {
        for (BYTE j = 0; j < cbCardIndex[i]; ++j) {
            if (!TW_PRECONDITION(LOGIC_SOURCE, cbPosition<MAX_COUNT)) return cbPosition;
            cbCardData[cbPosition++] = switchToCardData(i);
        }
    }
    return cbPosition;
}

// Shuffles by drawing without replacement from a copy of the fixed deck. The draw covers the first
// cbMaxCount entries of that deck, so a smaller count mixes just that leading part.
void LocalGameLogic::randCardData(BYTE cbCardData[], BYTE cbMaxCount) const {
    if (!TW_PRECONDITION(LOGIC_SOURCE, cbMaxCount<=MAX_REPERTORY)) return;
    BYTE cbCardDataTemp[MAX_REPERTORY];
    std::memcpy(cbCardDataTemp, s_cbCardDataArray, sizeof(cbCardDataTemp));
    BYTE cbRandCount = 0;
    while (cbRandCount < cbMaxCount) {
        DWORD dwPosition = tw::random32() % static_cast<DWORD>(cbMaxCount - cbRandCount);
        cbCardData[cbRandCount++] = cbCardDataTemp[dwPosition];
        // The count has already gone up, so this index is the last entry still in play; it fills
        // the hole left by the drawn tile. With 84 tiles, the first draw picks from 0 to 83 and
        // moves entry 83 into the gap, and the second picks from 0 to 82.
        cbCardDataTemp[dwPosition] = cbCardDataTemp[cbMaxCount - cbRandCount];
    }
}

// Takes one tile off the counts. The test for a count above zero comes before the decrement
// because a BYTE at 0 would wrap to 255.
bool LocalGameLogic::removeCard(BYTE cbCardIndex[MAX_INDEX], BYTE cbRemoveCard) const {
    if (!TW_PRECONDITION(LOGIC_SOURCE, isValidCard(cbRemoveCard))) return false;
    if (!TW_PRECONDITION(LOGIC_SOURCE, cbCardIndex[switchToCardIndex(cbRemoveCard)]>0)) {
        tw::reportPrecondition(LOGIC_SOURCE, __func__, "false");
        return false;
    }
    --cbCardIndex[switchToCardIndex(cbRemoveCard)];
    return true;
}

// Removes all the listed tiles or none. A tile listed twice needs two copies, since each removal
// is seen by the test for the next one.
bool LocalGameLogic::removeCard(BYTE cbCardIndex[MAX_INDEX], const BYTE cbRemoveCard[],
                                BYTE cbRemoveCount) const {
    for (BYTE i = 0; i < cbRemoveCount; ++i) {
        bool bValid = TW_PRECONDITION(LOGIC_SOURCE, isValidCard(cbRemoveCard[i]));
        if (bValid &&
            TW_PRECONDITION(LOGIC_SOURCE, cbCardIndex[switchToCardIndex(cbRemoveCard[i])]>0)) {
            --cbCardIndex[switchToCardIndex(cbRemoveCard[i])];
            continue;
        }
        tw::reportPrecondition(LOGIC_SOURCE, __func__, "false");
        // Puts back the tiles removed before the failing one; entry i itself was not taken, so the
        // loop stops short of it.
        for (BYTE j = 0; j < i; ++j) {
            if (TW_PRECONDITION(LOGIC_SOURCE, isValidCard(cbRemoveCard[j]))) {
                ++cbCardIndex[switchToCardIndex(cbRemoveCard[j])];
            }
        }
        return false;
    }
    return true;
}

// Ranks a mask by its strongest action, which is why the tests run from high to low: a mask with
// both WIK_PENG and WIK_GANG answers 3. The three sequence claims share rank 1, and 0 means that
// none of these actions is present.
BYTE LocalGameLogic::getUserActionRank(BYTE cbUserAction) const {
    if (cbUserAction & WIK_CHI_HU) return 4;
    if (cbUserAction & WIK_GANG) return 3;
    if (cbUserAction & WIK_PENG) return 2;
    if (cbUserAction & (WIK_LEFT | WIK_CENTER | WIK_RIGHT)) return 1;
    return 0;
}

// Ranks a win by its main shape alone; the additional rights gathered in ChiHuSubRight play no
// part.
WORD LocalGameLogic::getChiHuActionRank(const CChiHuRight& ChiHuRight) const {
    struct ShapeRank {
        DWORD dwRight;
        WORD wRank;
    };
    static constexpr ShapeRank kRanks[] = {
        {CHR_PI_HU, 1},
        {CHR_PENG_PENG, 2},
        {CHR_QI_DUI, 4},
        {CHR_HAO_HUA_QI_DUI, 8},
        {CHR_CHAO_HAO_HUA_QI_DUI, 32},
        {CHR_CHAO_CHAO_HAO_HUA_QI_DUI, 128},
    };
    DWORD dwRight = 0;
    ChiHuRight.GetRightData(&dwRight, 1);
    for (const ShapeRank& rank : kRanks) {
        // The first matching row wins, so the order of the table matters if more than one shape
        // bit is set. A right with none of the listed shapes falls through to 1, the same rank as
        // CHR_PI_HU.
        if (dwRight & rank.dwRight) return rank.wRank;
    }
    return 1;
}

// Resets the flags of one chair and leaves the other chairs as they are. Scoring mostly ORs into
// these arrays, so a flag array added to the class must be listed here too, or it would carry over
// from one hand to the next.
void LocalGameLogic::clearChairFlags(WORD wChairID) {
    for (bool* flags :
         {m_bPiHu, m_bPengPeng, m_bQingYiSe, m_bHaoHua, m_bChaoHaoHua, m_bChaoChaoHaoHua,
          m_bKaWuXing, m_bMingSiGui, m_bAnSiGui, m_bShouZhuaYi, m_bDaSanYuan, m_bXiaoSanYuan}) {
        flags[wChairID] = false;
    }
}

namespace {

// Room for every candidate of a hand of at most MAX_COUNT tiles: at most four triplets, and a
// start index yields no more sequences than it holds tiles.
constexpr BYTE MAX_KIND_ITEM = 4 + MAX_COUNT;

// Holds for the tiles at indexes 31 to 33, the only honours in the deck.
bool isDragon(BYTE cbCardData) { return cbCardData >= 0x35 && cbCardData <= 0x37; }

int countTiles(const BYTE cbCardIndex[MAX_INDEX]) {
    int nCount = 0;
    for (BYTE i = 0; i < MAX_INDEX; ++i) nCount += cbCardIndex[i];
    return nCount;
}

// The first kind (ascending index) of which exactly two tiles are left, or MAX_INDEX.
BYTE findPairIndex(const BYTE cbCardIndex[MAX_INDEX]) {
    for (BYTE i = 0; i < MAX_INDEX; ++i) {
        if (cbCardIndex[i] == 2) return i;
    }
    return MAX_INDEX;
}

// The candidate melds of the counts in index order: a triplet of every honour or numbered kind
// held three times or more, then as many sequences from a value 1-7 as the fewest of its three
// counts.
BYTE collectKindItems(const LocalGameLogic& logic, const BYTE cbCardIndex[MAX_INDEX],
                      tagKindItem KindItem[MAX_KIND_ITEM]) {
    BYTE cbKindItemCount = 0;
    // A step of 0 names the same index three times, a triplet; a step of 1 names three neighbours.
    // For a sequence cbCenterCard is therefore its lowest tile, which isKWQ relies on.
    auto addKindItem = [&](BYTE cbWeaveKind, BYTE cbFirstIndex, BYTE cbStep) {
        tagKindItem& item = KindItem[cbKindItemCount++];
        item.cbWeaveKind = cbWeaveKind;
        item.cbCenterCard = logic.switchToCardData(cbFirstIndex);
        for (BYTE k = 0; k < 3; ++k) item.cbCardIndex[k] = cbFirstIndex + k * cbStep;
    };
    // Indexes 0 to 8 stand for tiles 0x01 to 0x09, which the deck does not contain, so the search
    // starts at 0x11.
    for (BYTE i = 9; i < MAX_INDEX; ++i) {
        if (cbCardIndex[i] >= 3) addKindItem(WIK_PENG, i, 0);
        // Honours form no sequences, and neither 8 nor 9 can start one. Index 15 has remainder 6
        // and is 0x17, the last start in its suit; the check also keeps i + 1 and i + 2 from
        // running into the next suit.
        if (i > 26 || i % 9 > 6) continue;
        // Counts of 2, 2 and 1 give one sequence, and 2, 2 and 2 give two equal ones. Equal
        // candidates are separate positions in the list, which is how the same decomposition can
        // come up more than once.
        for (BYTE j = 1; j <= cbCardIndex[i]; ++j) {
            if (cbCardIndex[i + 1] >= j && cbCardIndex[i + 2] >= j) addKindItem(WIK_LEFT, i, 1);
        }
    }
    return cbKindItemCount;
}

// Takes one candidate off the counts; false (counts unchanged) when some tile is missing.
bool takeKindItem(BYTE cbCardIndex[MAX_INDEX], const tagKindItem& KindItem) {
    // The tiles are taken one by one because a triplet names one index three times. With two
    // copies left, the first two steps succeed and the third finds 0; testing the three entries
    // beforehand would have let it through.
    for (BYTE k = 0; k < 3; ++k) {
        if (cbCardIndex[KindItem.cbCardIndex[k]] == 0) {
            for (BYTE j = 0; j < k; ++j) ++cbCardIndex[KindItem.cbCardIndex[j]];
            return false;
        }
        --cbCardIndex[KindItem.cbCardIndex[k]];
    }
    return true;
}

// Undoes a successful takeKindItem; after a failed one it must not be called, as the counts are
// already restored.
void returnKindItem(BYTE cbCardIndex[MAX_INDEX], const tagKindItem& KindItem) {
    for (BYTE cbIndex : KindItem.cbCardIndex) ++cbCardIndex[cbIndex];
}

// Chooses cbLessKindItem of the candidates in lexicographic order of their positions, as the
// combinations of positions run, and passes on each choice that leaves exactly a pair. A
// choice is made one candidate at a time on one copy of the counts: when a candidate's tiles
// are missing, no choice that starts with the ones made so far and it can split the hand, so
// they are skipped together.
template <class Emit>
class CandidateChoice {
  public:
    // Copies the counts but keeps the candidates, the item and emit by reference or pointer, so
    // those must outlive the object. The first cbWeaveCount slots of AnalyseItem must be filled in
    // already, because choose writes only the slots after them.
    CandidateChoice(const LocalGameLogic& logic, const BYTE cbCardIndex[MAX_INDEX],
                    const tagKindItem KindItem[], BYTE cbKindItemCount, BYTE cbWeaveCount,
                    tagAnalyseItem& AnalyseItem, Emit& emit)
        : m_logic(logic),
          m_KindItem(KindItem),
          m_cbKindItemCount(cbKindItemCount),
          m_cbWeaveCount(cbWeaveCount),
          m_AnalyseItem(AnalyseItem),
          m_emit(emit) {
        std::memcpy(m_cbLeft, cbCardIndex, MAX_INDEX);
    }

    // Chooses the candidates of meld slots cbWeaveCount + cbDepth onwards from position
    // cbFirst on; answers how many choices were passed on.
    int choose(BYTE cbDepth, BYTE cbFirst) {
        const BYTE cbSlots = MAX_WEAVE - m_cbWeaveCount;
        // All slots are filled, so just two tiles are left and only the pair remains to be
        // checked.
        if (cbDepth == cbSlots) return passOnIfPair();
        int nFound = 0;
        // Stops where too few candidates remain for the open slots: with 5 candidates and 4 slots,
        // the first choice can only be position 0 or 1.
        for (BYTE p = cbFirst; p + (cbSlots - cbDepth) <= m_cbKindItemCount; ++p) {
            const tagKindItem& KindItem = m_KindItem[p];
            if (!takeKindItem(m_cbLeft, KindItem)) continue;
            // The slot is simply overwritten by the next choice at this depth. No clearing is
            // needed, since every slot has been written on the current path by the time the item
            // is passed on.
            m_AnalyseItem.cbWeaveKind[m_cbWeaveCount + cbDepth] = KindItem.cbWeaveKind;
            m_AnalyseItem.cbCenterCard[m_cbWeaveCount + cbDepth] = KindItem.cbCenterCard;
            // Going on from p + 1 keeps the positions ascending, so one set of positions is not
            // tried again in another order.
            nFound += choose(static_cast<BYTE>(cbDepth + 1), static_cast<BYTE>(p + 1));
            // The counts must be back as they were before the next candidate is tried, as all
            // depths share the one copy.
            returnKindItem(m_cbLeft, KindItem);
        }
        return nFound;
    }

  private:
    int passOnIfPair() {
        // The hand size was checked beforehand, so two tiles are left here: either one kind with a
        // count of 2, or two single tiles, which give MAX_INDEX and end this choice.
        const BYTE cbEyeIndex = findPairIndex(m_cbLeft);
        if (cbEyeIndex == MAX_INDEX) return 0;
        m_AnalyseItem.cbCardEye = m_logic.switchToCardData(cbEyeIndex);
        m_emit(m_AnalyseItem);
        return 1;
    }

    const LocalGameLogic& m_logic;
    const tagKindItem* m_KindItem;
    BYTE m_cbKindItemCount;
    BYTE m_cbWeaveCount;
    tagAnalyseItem& m_AnalyseItem;
    Emit& m_emit;
    BYTE m_cbLeft[MAX_INDEX];
};

// What enumerateDecompositions found: a hand whose size does not fit the melds (no answer at
// all), or how many decompositions it passed on.
constexpr int kHandDoesNotFit = -1;

// Every split of the concealed tiles into the melds that complete the seat's cbWeaveCount melds
// to four, plus a pair, passed to emit in the candidate-combination order (duplicates
// included); the seat's own melds fill the first slots.
template <class Emit>
int enumerateDecompositions(const LocalGameLogic& logic, const BYTE cbCardIndex[MAX_INDEX],
                            const tagWeaveItem WeaveItem[], BYTE cbWeaveCount, Emit emit) {
    int cbCardCount = countTiles(cbCardIndex);
    // A complete hand is a number of melds of three plus a pair, so 2, 5, 8 and so on up to
    // MAX_COUNT. The lower bound comes first so that the remainder test does not see a negative
    // number.
    if (cbCardCount < 2 || cbCardCount > MAX_COUNT || (cbCardCount - 2) % 3 != 0) {
        return kHandDoesNotFit;
    }
    // Eight concealed tiles give (8 - 2) / 3 = 2 melds to find, which fits only a seat that
    // already has two.
    BYTE cbLessKindItem = static_cast<BYTE>((cbCardCount - 2) / 3);
    // clang-format off
    if (!TW_PRECONDITION_IN(LOGIC_SOURCE, "analyseCard", (cbLessKindItem+cbWeaveCount)==4)) {
        // clang-format on
        return kHandDoesNotFit;
    }

    // One item is reused for the whole search, so emit has to copy whatever it wants to keep
    // beyond the call.
    tagAnalyseItem AnalyseItem = {};
    for (BYTE i = 0; i < cbWeaveCount; ++i) {
        AnalyseItem.cbWeaveKind[i] = WeaveItem[i].cbWeaveKind;
        AnalyseItem.cbCenterCard[i] = WeaveItem[i].cbCenterCard;
    }
    // All four melds are already on the seat, so the two remaining tiles must be the pair. If they
    // are not, the answer is kHandDoesNotFit rather than 0.
    if (cbLessKindItem == 0) {
        BYTE cbEyeIndex = findPairIndex(cbCardIndex);
        if (cbEyeIndex == MAX_INDEX) return kHandDoesNotFit;
        AnalyseItem.cbCardEye = logic.switchToCardData(cbEyeIndex);
        emit(AnalyseItem);
        return 1;
    }

    tagKindItem KindItem[MAX_KIND_ITEM];
    BYTE cbKindItemCount = collectKindItems(logic, cbCardIndex, KindItem);
    // The size was right but there are too few melds to choose from: zero decompositions, which is
    // a different answer from a hand that does not fit.
    if (cbKindItemCount < cbLessKindItem) return 0;

    CandidateChoice<Emit> choice(logic, cbCardIndex, KindItem, cbKindItemCount, cbWeaveCount,
                                 AnalyseItem, emit);
    return choice.choose(0, 0);
}

}  // namespace

bool LocalGameLogic::analyseCard(const BYTE cbCardIndex[MAX_INDEX], const tagWeaveItem WeaveItem[],
                                 BYTE cbWeaveCount, AnalyseItemArray& AnalyseItemArray,
                                 WORD /*wChairID*/) const {
    return analyseCard(cbCardIndex, WeaveItem, cbWeaveCount, AnalyseItemArray);
}

// Appends the decompositions to the array without clearing it, and the answer looks at the array
// as a whole. Pass an empty one for an answer about this hand alone.
bool LocalGameLogic::analyseCard(const BYTE cbCardIndex[MAX_INDEX], const tagWeaveItem WeaveItem[],
                                 BYTE cbWeaveCount, AnalyseItemArray& AnalyseItemArray) const {
    const int nFound = enumerateDecompositions(
        *this, cbCardIndex, WeaveItem, cbWeaveCount, [&](const tagAnalyseItem& AnalyseItem) {
            // The search overwrites its single item as it goes, so every decomposition gets an
            // object of its own.
            AnalyseItemArray.push_back(
                tw::RefPtr<AnalyseItemClass>::adopt(new AnalyseItemClass(AnalyseItem)));
        });
    return nFound != kHandDoesNotFit && !AnalyseItemArray.empty();
}

BYTE LocalGameLogic::estimatePengCard(const BYTE cbCardIndex[MAX_INDEX], BYTE cbCurrentCard) const {
    if (!TW_PRECONDITION(LOGIC_SOURCE, isValidCard(cbCurrentCard))) return WIK_NULL;
    // Two in hand and the offered tile make three, so the counts must not include the offered tile
    // yet.
    return cbCardIndex[switchToCardIndex(cbCurrentCard)] >= 2 ? WIK_PENG : WIK_NULL;
}

BYTE LocalGameLogic::estimateGangCard(const BYTE cbCardIndex[MAX_INDEX],
                                      const tagWeaveItem /*WeaveItem*/[], BYTE /*cbWeaveCount*/,
                                      BYTE cbCurrentCard, WORD /*wChairID*/, bool /*bFlag*/) const {
    if (!TW_PRECONDITION(LOGIC_SOURCE, isValidCard(cbCurrentCard))) return WIK_NULL;
    // Again the offered tile is not among the counts: three in hand and this one make four.
    return cbCardIndex[switchToCardIndex(cbCurrentCard)] == 3 ? WIK_GANG : WIK_NULL;
}

// Lists the fours a seat can declare on its own turn, with cbCurrentCard already in the counts.
// Entries are added after those already in GangCardResult, so its count must be set before the
// call. The mask is WIK_GANG only if at least one tile was added here.
BYTE LocalGameLogic::analyseGangCard(const BYTE cbCardIndex[MAX_INDEX],
                                     const tagWeaveItem WeaveItem[], BYTE cbWeaveCount,
                                     tagGangCardResult& GangCardResult, WORD /*wChairID*/,
                                     bool bUserListen, const BYTE cbKouCard[], BYTE cbKouCount,
                                     BYTE cbCurrentCard) const {
    if (!TW_PRECONDITION(LOGIC_SOURCE, cbWeaveCount<=MAX_WEAVE)) return WIK_NULL;
    BYTE cbActionMask = WIK_NULL;
    // Taken outside the lambda, where __func__ would name the lambda's own call operator in the
    // report.
    const char* const function = __func__;
    auto appendGangCard = [&](BYTE cbCardData) {
        // clang-format off
        if (!TW_PRECONDITION_IN(LOGIC_SOURCE, function,
                                GangCardResult.cbCardCount<CountArray(GangCardResult.cbCardData))) {
            // clang-format on
            return;
        }
        GangCardResult.cbCardData[GangCardResult.cbCardCount++] = cbCardData;
        cbActionMask |= WIK_GANG;
    };
    // Most hands hold no four, and then only the exposed pungs are looked at.
    const BYTE cbFourScan = holdsFourOfAKind(cbCardIndex) ? MAX_INDEX : 0;
    for (BYTE i = 0; i < cbFourScan; ++i) {
        if (cbCardIndex[i] != 4) continue;
        bool bKeptBackDraw = false;
        for (BYTE k = 0; k < cbKouCount; ++k) {
            // The validity test has to come before the conversion, which would report an invalid
            // tile.
            bKeptBackDraw |= cbCurrentCard == cbKouCard[k] && isValidCard(cbKouCard[k]) &&
                             switchToCardIndex(cbKouCard[k]) == i;
        }
        // A seat that has declared ready may only use a four whose kind is among its kept-back
        // tiles and whose fourth tile is the current one; other seats may use any four.
        if (!bUserListen || bKeptBackDraw) appendGangCard(switchToCardData(i));
    }
    for (BYTE i = 0; i < cbWeaveCount; ++i) {
        BYTE cbCenterCard = WeaveItem[i].cbCenterCard;
        if (WeaveItem[i].cbWeaveKind != WIK_PENG || !isValidCard(cbCenterCard)) continue;
        // An exposed triplet grows to four only with the tile just drawn; a matching tile that was
        // in the hand earlier does not count.
        if (cbCardIndex[switchToCardIndex(cbCenterCard)] == 1 && cbCenterCard == cbCurrentCard) {
            appendGangCard(cbCenterCard);
        }
    }
    return cbActionMask;
}

// Answers only whether the tile completes the hand. ChiHuRight comes back empty even on a win, and
// no chair flags change; the overload with wChairID does the scoring.
BYTE LocalGameLogic::analyseChiHuCard(const BYTE cbCardIndex[MAX_INDEX],
                                      const tagWeaveItem /*WeaveItem*/[], BYTE cbWeaveCount,
                                      BYTE cbCurrentCard, CChiHuRight& ChiHuRight) const {
    ChiHuRight.SetEmpty();
    if (!TW_PRECONDITION(LOGIC_SOURCE, cbCurrentCard != 0)) return WIK_NULL;
    if (!TW_PRECONDITION(LOGIC_SOURCE, isValidCard(cbCurrentCard))) return WIK_NULL;
    BYTE cbCardIndexTemp[MAX_INDEX];
    std::memcpy(cbCardIndexTemp, cbCardIndex, MAX_INDEX);
    // The counts passed in leave out the winning tile, so it is added to a copy.
    ++cbCardIndexTemp[switchToCardIndex(cbCurrentCard)];
    return HandShape::isWinningHand(cbCardIndexTemp, cbWeaveCount) ? WIK_CHI_HU : WIK_NULL;
}

std::uint64_t LocalGameLogic::analyseWinningTiles(const BYTE cbCardIndex[MAX_INDEX],
                                                  const tagWeaveItem /*WeaveItem*/[],
                                                  BYTE cbWeaveCount) const {
    return HandShape::winningTiles(cbCardIndex, cbWeaveCount);
}

// Tests and scores a win, leaving the details in the chair's flags. A bad chair returns before
// anything is touched, but after that the old flags and ChiHuRight are gone even if a later check
// fails. ChiHuSubRight is not emptied at the start, so pass it in empty.
BYTE LocalGameLogic::analyseChiHuCard(const BYTE cbCardIndex[MAX_INDEX],
                                      const tagWeaveItem WeaveItem[], BYTE cbWeaveCount,
                                      BYTE cbCurrentCard, CChiHuRight& ChiHuRight,
                                      CChiHuRight& ChiHuSubRight, WORD wChairID,
                                      const BYTE cbKouCard[], BYTE cbKouCount) {
    if (!TW_PRECONDITION(LOGIC_SOURCE, wChairID<GAME_PLAYER)) return WIK_NULL;
    clearChairFlags(wChairID);
    ChiHuRight.SetEmpty();
    if (!TW_PRECONDITION(LOGIC_SOURCE, cbCurrentCard != 0)) return WIK_NULL;
    if (!TW_PRECONDITION(LOGIC_SOURCE, isValidCard(cbCurrentCard))) return WIK_NULL;
    if (!TW_PRECONDITION(LOGIC_SOURCE, cbWeaveCount<=MAX_WEAVE)) return WIK_NULL;
    BYTE cbCardIndexTemp[MAX_INDEX];
    std::memcpy(cbCardIndexTemp, cbCardIndex, MAX_INDEX);
    ++cbCardIndexTemp[switchToCardIndex(cbCurrentCard)];

    // Must look at the hand with the winning tile in it. A refusal here rules out the seven pairs
    // as well, since it returns before any scoring.
    if (cbKouCount > 0 && !keptBackTripletsStayWhole(cbCardIndexTemp, WeaveItem, cbWeaveCount,
                                                     cbKouCard, cbKouCount)) {
        return WIK_NULL;
    }
    // The shape tables say quickly whether the search would find anything at all; each
    // decomposition it finds is scored as it comes, in the order the search lists them.
    if (HandShape::hasDecomposition(cbCardIndexTemp, cbWeaveCount)) {
        enumerateDecompositions(*this, cbCardIndexTemp, WeaveItem, cbWeaveCount,
                                [&](const tagAnalyseItem& AnalyseItem) {
                                    scoreDecomposition(cbCardIndexTemp, WeaveItem, cbWeaveCount,
                                                       AnalyseItem, cbCurrentCard, ChiHuRight,
                                                       ChiHuSubRight, wChairID);
                                });
    }
    // Comes after the decompositions because a hand can be both: 11223344556677 in one suit also
    // reads as 123 123 456 456 77. The seven-pairs shape is then assigned last and its additional
    // rights replace the ones gathered so far.
    if (isQiXiaoDui(cbCardIndexTemp, WeaveItem, cbWeaveCount, wChairID)) {
        scoreSevenPairs(ChiHuRight, ChiHuSubRight, wChairID);
    }
    return ChiHuRight.IsEmpty() ? WIK_NULL : WIK_CHI_HU;
}

// Checks that the hand still wins with the kept-back triplets set aside as melds. With three melds
// down, 3334 and a winning 5 reads as 33 and 345, but setting 333 aside leaves 4 and 5, which are
// no pair, so that win is refused.
bool LocalGameLogic::keptBackTripletsStayWhole(const BYTE cbCardIndex[MAX_INDEX],
                                               const tagWeaveItem WeaveItem[], BYTE cbWeaveCount,
                                               const BYTE cbKouCard[], BYTE cbKouCount) const {
    BYTE cbCardIndexTemp[MAX_INDEX];
    std::memcpy(cbCardIndexTemp, cbCardIndex, MAX_INDEX);
    tagWeaveItem WeaveItemTemp[MAX_WEAVE] = {};
    std::copy_n(WeaveItem, cbWeaveCount, WeaveItemTemp);
    BYTE cbWeaveCountTemp = cbWeaveCount;
    for (BYTE k = 0; k < cbKouCount; ++k) {
        if (!isValidCard(cbKouCard[k])) continue;
        BYTE cbIndex = switchToCardIndex(cbKouCard[k]);
        // A kept-back kind with fewer than three concealed copies puts no demand on the hand and
        // is skipped.
        if (cbCardIndexTemp[cbIndex] < 3) continue;
        if (!TW_PRECONDITION(LOGIC_SOURCE, cbWeaveCountTemp<MAX_WEAVE)) return false;
        cbCardIndexTemp[cbIndex] -= 3;
        WeaveItemTemp[cbWeaveCountTemp].cbWeaveKind = WIK_PENG;
        WeaveItemTemp[cbWeaveCountTemp].cbCenterCard = cbKouCard[k];
        ++cbWeaveCountTemp;
    }
    return HandShape::hasDecomposition(cbCardIndexTemp, cbWeaveCountTemp);
}

// Adds one decomposition to the chair's flags and then writes the rights out from all flags so
// far, so the last call leaves the result for the whole hand. cbCardIndex must include the winning
// tile.
void LocalGameLogic::scoreDecomposition(const BYTE cbCardIndex[MAX_INDEX],
                                        const tagWeaveItem WeaveItem[], BYTE cbWeaveCount,
                                        const tagAnalyseItem& AnalyseItem, BYTE cbCurrentCard,
                                        CChiHuRight& ChiHuRight, CChiHuRight& ChiHuSubRight,
                                        WORD wChairID) {
    const WORD c = wChairID;
    // From here exactly one of m_bPiHu and m_bPengPeng is set, and the all-triplet reading, once
    // found, stays. For 111222333 the triplets are listed first, and the later reading as 123
    // three times does not bring m_bPiHu back.
    if (!m_bPengPeng[c]) m_bPiHu[c] = true;
    if (isPengPeng(AnalyseItem)) {
        m_bPengPeng[c] = true;
        m_bPiHu[c] = m_bKaWuXing[c] = m_bMingSiGui[c] = m_bAnSiGui[c] = false;
        // Drops rights written for earlier readings. Flags that were not reset just above are
        // still set, so the loop at the end puts their rights back.
        ChiHuSubRight.SetEmpty();
    }
    // Has to follow the reset above: for a one-suit hand isQYS itself sets m_bMingSiGui and
    // m_bAnSiGui, and these must survive for an all-triplet hand. The separate tests for both
    // flags below answer false once m_bPengPeng is set.
    m_bQingYiSe[c] |= isQYS(cbCardIndex, WeaveItem, cbWeaveCount, AnalyseItem, c);
    m_bShouZhuaYi[c] |= iSSZY(cbCardIndex);
    m_bKaWuXing[c] |= isKWQ(cbWeaveCount, AnalyseItem, cbCurrentCard, c);
    m_bMingSiGui[c] |= isMSG(cbWeaveCount, AnalyseItem, cbCurrentCard, c);
    m_bAnSiGui[c] |= isASG(cbCardIndex, cbCurrentCard, c);
    m_bDaSanYuan[c] |= isDaSY(AnalyseItem);
    m_bXiaoSanYuan[c] |= isXiaoSY(AnalyseItem);

    if (m_bPiHu[c]) ChiHuRight.assignmentWithRightData(CHR_PI_HU);
    if (m_bPengPeng[c]) ChiHuRight.assignmentWithRightData(CHR_PENG_PENG);
    const std::pair<const bool*, DWORD> kSubRights[] = {
        {m_bQingYiSe, CHR_QING_YI_SE},       {m_bShouZhuaYi, CHR_SHOU_ZHUA_YI},
        {m_bKaWuXing, CHR_KA_WU_XING},       {m_bMingSiGui, CHR_MING_SI_GUI},
        {m_bAnSiGui, CHR_AN_SI_GUI},         {m_bDaSanYuan, CHR_DA_SAN_YUAN},
        {m_bXiaoSanYuan, CHR_XIAO_SAN_YUAN},
    };
    for (const auto& [flags, dwRight] : kSubRights) {
        if (flags[c]) ChiHuSubRight.orEqualWithRightData(dwRight);
    }
}

// Relies on the flags isQiXiaoDui has just set for this chair and must run after it.
void LocalGameLogic::scoreSevenPairs(CChiHuRight& ChiHuRight, CChiHuRight& ChiHuSubRight,
                                     WORD wChairID) {
    DWORD dwShape = CHR_QI_DUI;
    // The flags are nested: three fours set all three of them, so the highest has to be asked
    // first.
    if (m_bChaoChaoHaoHua[wChairID]) {
        dwShape = CHR_CHAO_CHAO_HAO_HUA_QI_DUI;
    } else if (m_bChaoHaoHua[wChairID]) {
        dwShape = CHR_CHAO_HAO_HUA_QI_DUI;
    } else if (m_bHaoHua[wChairID]) {
        dwShape = CHR_HAO_HUA_QI_DUI;
    }
    ChiHuRight.assignmentWithRightData(dwShape);
    // Whatever the decompositions contributed is dropped, and only the two additions that apply to
    // seven pairs are put back.
    ChiHuSubRight.SetEmpty();
    if (m_bQingYiSe[wChairID]) ChiHuSubRight.orEqualWithRightData(CHR_QING_YI_SE);
    if (m_bXiaoSanYuan[wChairID]) ChiHuSubRight.orEqualWithRightData(CHR_XIAO_SAN_YUAN);
}

bool LocalGameLogic::isQiXiaoDui(const BYTE cbCardIndex[MAX_INDEX],
                                 const tagWeaveItem /*WeaveItem*/[], BYTE cbWeaveCount) const {
    return HandShape::isSevenPairs(cbCardIndex, cbWeaveCount);
}

// Besides answering, records what scoreSevenPairs needs. If the hand is not seven pairs, the flags
// stay as they were.
bool LocalGameLogic::isQiXiaoDui(const BYTE cbCardIndex[MAX_INDEX], const tagWeaveItem WeaveItem[],
                                 BYTE cbWeaveCount, WORD wChairID) {
    if (!TW_PRECONDITION(LOGIC_SOURCE, wChairID<GAME_PLAYER)) return false;
    if (!isQiXiaoDui(cbCardIndex, WeaveItem, cbWeaveCount)) return false;
    int nFours = 0;
    // 0xFF marks that no tile has been seen yet; real suits are 0 to 3, so it cannot clash with
    // one.
    BYTE cbFirstColor = 0xFF;
    bool bOneColor = true;
    for (BYTE i = 0; i < MAX_INDEX; ++i) {
        if (cbCardIndex[i] == 0) continue;
        nFours += cbCardIndex[i] == 4;
        BYTE cbColor = switchToCardData(i) >> 4;
        if (cbFirstColor == 0xFF) cbFirstColor = cbColor;
        bOneColor &= cbColor == cbFirstColor;
    }
    // Plain assignments, unlike the two flags below, which are only ever set here. Two fours and
    // three pairs give nFours = 2, so the first two flags are true and the third is false.
    m_bHaoHua[wChairID] = nFours > 0;
    m_bChaoHaoHua[wChairID] = nFours > 1;
    m_bChaoChaoHaoHua[wChairID] = nFours > 2;
    // All three dragons are held; as the hand is known to be seven pairs, each of them is there as
    // a pair or a four.
    if (cbCardIndex[31] > 0 && cbCardIndex[32] > 0 && cbCardIndex[33] > 0) {
        m_bXiaoSanYuan[wChairID] = true;
    }
    if (bOneColor) m_bQingYiSe[wChairID] = true;
    return true;
}

// One sequence of either kind of origin, the seat's own or concealed, is enough to say no;
// triplets and fours both pass.
bool LocalGameLogic::isPengPeng(const tagAnalyseItem& AnalyseItem) const {
    for (BYTE cbWeaveKind : AnalyseItem.cbWeaveKind) {
        if (cbWeaveKind & (WIK_LEFT | WIK_CENTER | WIK_RIGHT)) return false;
    }
    return true;
}

// Compares the suit of the pair and of all melds, the seat's own included. As a side effect, a
// one-suit hand also gets its four-of-a-kind flags here, for any kind, while isMSG and isASG look
// at the winning tile alone.
bool LocalGameLogic::isQYS(const BYTE cbCardIndex[MAX_INDEX], const tagWeaveItem WeaveItem[],
                           BYTE cbWeaveCount, const tagAnalyseItem& AnalyseItem, WORD wChairID) {
    if (!TW_PRECONDITION(LOGIC_SOURCE, wChairID<GAME_PLAYER)) return false;
    if (!TW_PRECONDITION(LOGIC_SOURCE, cbWeaveCount<=MAX_WEAVE)) return false;
    BYTE cbColor = AnalyseItem.cbCenterCard[0] & 0xF0;
    if ((AnalyseItem.cbCardEye & 0xF0) != cbColor) return false;
    for (BYTE cbCenterCard : AnalyseItem.cbCenterCard) {
        if ((cbCenterCard & 0xF0) != cbColor) return false;
    }
    for (BYTE i = 0; i < cbWeaveCount; ++i) {
        BYTE cbCenterCard = WeaveItem[i].cbCenterCard;
        if (WeaveItem[i].cbWeaveKind == WIK_PENG && isValidCard(cbCenterCard) &&
            cbCardIndex[switchToCardIndex(cbCenterCard)] > 0) {
            m_bMingSiGui[wChairID] = true;
        }
    }
    for (BYTE i = 0; i < MAX_INDEX; ++i) {
        if (cbCardIndex[i] == 4) m_bAnSiGui[wChairID] = true;
    }
    return true;
}

bool LocalGameLogic::isKWQ(BYTE cbWeaveCount, const tagAnalyseItem& AnalyseItem, BYTE cbCurrentCard,
                           WORD wChairID) const {
    if (!TW_PRECONDITION(LOGIC_SOURCE, wChairID<GAME_PLAYER)) return false;
    if (m_bPengPeng[wChairID] || (cbCurrentCard & 0x0F) != 5) return false;
    // Starts after the seat's own melds, so only a concealed sequence can count.
    for (BYTE i = cbWeaveCount; i < MAX_WEAVE; ++i) {
        if ((AnalyseItem.cbWeaveKind[i] & WIK_LEFT) &&
            AnalyseItem.cbCenterCard[i] + 1 == cbCurrentCard) {
            return true;
        }
    }
    return false;
}

// True if the winning tile is the fourth of a triplet the seat already has down. Those melds fill
// the first cbWeaveCount slots of the item, so no others are looked at.
bool LocalGameLogic::isMSG(BYTE cbWeaveCount, const tagAnalyseItem& AnalyseItem, BYTE cbCurrentCard,
                           WORD wChairID) const {
    if (!TW_PRECONDITION(LOGIC_SOURCE, wChairID<GAME_PLAYER)) return false;
    if (m_bPengPeng[wChairID]) return false;
    for (BYTE i = 0; i < cbWeaveCount && i < MAX_WEAVE; ++i) {
        if (AnalyseItem.cbWeaveKind[i] == WIK_PENG &&
            AnalyseItem.cbCenterCard[i] == cbCurrentCard) {
            return true;
        }
    }
    return false;
}

bool LocalGameLogic::isASG(const BYTE cbCardIndex[MAX_INDEX], BYTE cbCurrentCard,
                           WORD wChairID) const {
    if (!TW_PRECONDITION(LOGIC_SOURCE, wChairID<GAME_PLAYER)) return false;
    if (m_bPengPeng[wChairID] || !isValidCard(cbCurrentCard)) return false;
    // The winning tile is already counted, so 4 means three were concealed before it came.
    return cbCardIndex[switchToCardIndex(cbCurrentCard)] == 4;
}

bool LocalGameLogic::iSSZY(const BYTE cbCardIndex[MAX_INDEX]) const {
    // The winning tile is included, so the hand was down to a single concealed tile.
    return countTiles(cbCardIndex) == 2;
}

namespace {
// Covers all four slots, so the seat's own melds and the concealed ones count alike.
int countDragonMelds(const tagAnalyseItem& AnalyseItem) {
    int nCount = 0;
    for (BYTE i = 0; i < MAX_WEAVE; ++i) {
        BYTE cbWeaveKind = AnalyseItem.cbWeaveKind[i];
        nCount += (cbWeaveKind == WIK_PENG || cbWeaveKind == WIK_GANG) &&
                  isDragon(AnalyseItem.cbCenterCard[i]);
    }
    return nCount;
}
}  // namespace

bool LocalGameLogic::isDaSY(const tagAnalyseItem& AnalyseItem) const {
    return countDragonMelds(AnalyseItem) == 3;
}

bool LocalGameLogic::isXiaoSY(const tagAnalyseItem& AnalyseItem) const {
    // Two dragon melds and a dragon pair use up all three dragons, so this and isDaSY do not hold
    // for the same decomposition.
    return countDragonMelds(AnalyseItem) == 2 && isDragon(AnalyseItem.cbCardEye);
}

// Works on counts that still include the tile to be discarded, as the overload below shows by
// taking one off before testing the win. No flags are touched.
BYTE LocalGameLogic::analyseTingCard(const BYTE cbCardIndex[MAX_INDEX],
                                     const tagWeaveItem /*WeaveItem*/[], BYTE cbWeaveCount) const {
    return HandShape::isReadyHand(cbCardIndex, cbWeaveCount) ? WIK_LISTEN : WIK_NULL;
}

// Answers as the short form, then leaves the chair's pattern flags as trying every discard and
// tile through the full win test would: those of the first winning pair, or cleared when some
// tile was tried and none won.
BYTE LocalGameLogic::analyseTingCard(const BYTE cbCardIndex[MAX_INDEX],
                                     const tagWeaveItem WeaveItem[], BYTE cbWeaveCount,
                                     WORD wChairID) {
    if (!TW_PRECONDITION(LOGIC_SOURCE, wChairID<GAME_PLAYER)) return WIK_NULL;
    BYTE cbDiscardIndex = 0;
    BYTE cbWinIndex = 0;
    if (!HandShape::findReadyPair(cbCardIndex, cbWeaveCount, cbDiscardIndex, cbWinIndex)) {
        // With no tiles there was nothing to try, so the flags keep their old values in that case.
        if (countTiles(cbCardIndex) > 0) clearChairFlags(wChairID);
        return WIK_NULL;
    }
    BYTE cbCardIndexTemp[MAX_INDEX];
    std::memcpy(cbCardIndexTemp, cbCardIndex, MAX_INDEX);
    // The discard leaves the hand before the winning tile is added by the win test.
    --cbCardIndexTemp[cbDiscardIndex];
    CChiHuRight ChiHuRight;
    CChiHuRight ChiHuSubRight;
    // Called only for the flags it leaves behind, so its answer and both rights are dropped. The
    // null list with a count of 0 switches off the kept-back check.
    analyseChiHuCard(cbCardIndexTemp, WeaveItem, cbWeaveCount, switchToCardData(cbWinIndex),
                     ChiHuRight, ChiHuSubRight, wChairID, nullptr, 0);
    return WIK_LISTEN;
}

// Finds triplets that can be set aside with the hand still ready. It goes through the kinds in
// ascending order and keeps each one that works, so later kinds are judged with the earlier ones
// already aside. The result is one such set, not every possible one, and it is added after the
// entries already in KouCardResult.
BYTE LocalGameLogic::analyseCouCard(const BYTE cbCardIndex[MAX_INDEX],
                                    const tagWeaveItem WeaveItem[], BYTE cbWeaveCount,
                                    tagKouCardResult& KouCardResult) const {
    if (!TW_PRECONDITION(LOGIC_SOURCE, cbWeaveCount<=MAX_WEAVE)) return WIK_NULL;
    BYTE cbCardIndexTemp[MAX_INDEX];
    std::memcpy(cbCardIndexTemp, cbCardIndex, MAX_INDEX);
    tagWeaveItem WeaveItemTemp[MAX_WEAVE] = {};
    std::copy_n(WeaveItem, cbWeaveCount, WeaveItemTemp);
    BYTE cbWeaveCountTemp = cbWeaveCount;
    BYTE cbActionMask = WIK_NULL;
    for (BYTE i = 0; i < MAX_INDEX; ++i) {
        if (cbCardIndexTemp[i] != 3 && cbCardIndexTemp[i] != 4) continue;
        if (cbWeaveCountTemp == MAX_WEAVE ||
            KouCardResult.cbCardCount >= CountArray(KouCardResult.cbCardData)) {
            break;
        }
        // A kind held four times leaves one loose tile, which the ready test must still find a use
        // for.
        cbCardIndexTemp[i] -= 3;
        tagWeaveItem& WeaveItemKou = WeaveItemTemp[cbWeaveCountTemp];
        WeaveItemKou = {};
        WeaveItemKou.cbWeaveKind = WIK_PENG;
        WeaveItemKou.cbCenterCard = switchToCardData(i);
        // The count passed includes the trial meld, but cbWeaveCountTemp moves on only if it is
        // accepted; otherwise the next kind reuses the same slot.
        if (analyseTingCard(cbCardIndexTemp, WeaveItemTemp, cbWeaveCountTemp + 1) == WIK_LISTEN) {
            ++cbWeaveCountTemp;
            KouCardResult.cbCardData[KouCardResult.cbCardCount++] = switchToCardData(i);
            cbActionMask = WIK_LISTEN | WIK_CHI_HU;
        } else {
            // Undoes the trial, so the rejected triplet is back in the hand for the kinds that
            // follow.
            cbCardIndexTemp[i] += 3;
        }
    }
    return cbActionMask;
}

// Answers whether the hand is still ready after cbRemoveCount tiles of one kind have left it for a
// four. It works on copies, but the ready test it ends with may rewrite the flags of wChairID.
bool LocalGameLogic::IsMingGang(const BYTE cbCardIndex[MAX_INDEX], const tagWeaveItem WeaveItem[],
                                BYTE cbWeaveCount, BYTE cbRemoveCount, BYTE cbRemoveIndex,
                                WORD wChairID, bool /*bFlag*/) {
    if (!TW_PRECONDITION(LOGIC_SOURCE, cbRemoveIndex<MAX_INDEX)) return false;
    // Keeps the BYTE subtraction below from wrapping under zero.
    if (!TW_PRECONDITION(LOGIC_SOURCE, cbCardIndex[cbRemoveIndex]>=cbRemoveCount)) return false;
    if (!TW_PRECONDITION(LOGIC_SOURCE, cbWeaveCount<=MAX_WEAVE)) return false;
    // Only a removal of several tiles needs a free slot, as a single one joins a triplet that is
    // already down.
    if (cbRemoveCount > 1 && !TW_PRECONDITION(LOGIC_SOURCE, cbWeaveCount<MAX_WEAVE)) return false;
    BYTE cbCardIndexTemp[MAX_INDEX];
    std::memcpy(cbCardIndexTemp, cbCardIndex, MAX_INDEX);
    tagWeaveItem WeaveItemTemp[MAX_WEAVE] = {};
    std::copy_n(WeaveItem, cbWeaveCount, WeaveItemTemp);
    BYTE cbWeaveCountTemp = cbWeaveCount;
    cbCardIndexTemp[cbRemoveIndex] -= cbRemoveCount;
    if (cbRemoveCount > 1) {
        // Entered as a triplet, since the four takes one meld slot like any other and the ready
        // test is concerned with the number of melds.
        WeaveItemTemp[cbWeaveCountTemp].cbWeaveKind = WIK_PENG;
        WeaveItemTemp[cbWeaveCountTemp].cbCenterCard = switchToCardData(cbRemoveIndex);
        ++cbWeaveCountTemp;
    }
    return analyseTingCard(cbCardIndexTemp, WeaveItemTemp, cbWeaveCountTemp, wChairID) ==
           WIK_LISTEN;
}
