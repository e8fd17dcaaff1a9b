#pragma once

#include <cstdint>

#include "Classes/rules/ActionCodes.h"
#include "Classes/rules/AnalyseItemClass.h"
#include "Classes/rules/CChiHuRight.h"
#include "Classes/rules/ChiHuRightCodes.h"
#include "Classes/rules/RuleConstants.h"
#include "Classes/rules/RuleTypes.h"
#include "Classes/rules/tagAnalyseItem.h"
#include "Classes/rules/tagGangCardResult.h"
#include "Classes/rules/tagKouCardResult.h"
#include "Classes/rules/tagWeaveItem.h"
#include "engine/core/Ref.h"

// The rules object: tile bytes and index arrays, the deck and its shuffle, action ranks, meld
// decomposition, the claim tests, win detection with the hand patterns, and the ready-hand and
// kept-back-triplet analysis. Apart from the per-chair pattern flags that the full win test
// fills (and its pattern tests read back), every operation is a pure function of its
// arguments: analysis works on stack copies and never changes the caller's arrays unless the
// operation says so. Broken preconditions are reported under "Classes/LocalGameLogic" and the
// operation refuses its input.
//
// Tile byte: high nibble the suit (0, 1, 2 numbered, 3 honours), low nibble the value. An index
// array has MAX_INDEX entries, entry value + 9 * suit - 1 counting the tiles of that kind.
class LocalGameLogic : public tw::Ref {
  public:
    LocalGameLogic() = default;

    // --- Tiles, deck and index arrays ---------------------------------------------------

    // Values 1-9 of suits 0-2, or 1-15 of suit 3.
    bool isValidCard(BYTE cbCardData) const {
        const BYTE cbValue = cbCardData & 0x0F;
        const BYTE cbColor = cbCardData >> 4;
        return cbValue >= 1 && ((cbValue <= 9 && cbColor <= 2) || cbColor == 3);
    }
    // Index 0-41 of a valid tile; an invalid tile is reported and answers MAX_INDEX.
    BYTE switchToCardIndex(BYTE cbCardData) const {
        if (!isValidCard(cbCardData)) return reportInvalidCard();
        return static_cast<BYTE>((cbCardData & 0x0F) + (cbCardData >> 4) * 9 - 1);
    }
    // Tile of an index below MAX_INDEX; a larger index is reported and answers 0 (no tile).
    BYTE switchToCardData(BYTE cbCardIndex) const {
        if (cbCardIndex >= MAX_INDEX) return reportInvalidIndex();
        if (cbCardIndex < 27) {
            return static_cast<BYTE>(((cbCardIndex / 9) << 4) | (cbCardIndex % 9 + 1));
        }
        return static_cast<BYTE>(0x30 | (cbCardIndex - 26));
    }
    // Clears cbCardIndex and counts the listed tiles into it (invalid tiles are reported and
    // skipped); answers cbCardCount.
    BYTE switchToCardIndex(const BYTE cbCardData[], BYTE cbCardCount,
                           BYTE cbCardIndex[MAX_INDEX]) const;
    // Writes the tiles of an index array in ascending index order, at most MAX_COUNT of them;
    // answers how many were written.
    BYTE switchToCardData(const BYTE cbCardIndex[MAX_INDEX], BYTE cbCardData[MAX_COUNT]) const;
    // Fills cbCardData with cbMaxCount tiles drawn without replacement from the deck table
    // (cbMaxCount at most MAX_REPERTORY; 84 gives a shuffled deck). Draws from tw::random32().
    void randCardData(BYTE cbCardData[], BYTE cbMaxCount) const;
    // Takes one tile off; false (array unchanged) for an invalid tile or an empty count.
    bool removeCard(BYTE cbCardIndex[MAX_INDEX], BYTE cbRemoveCard) const;
    // Takes all listed tiles off, or none: false restores the array.
    bool removeCard(BYTE cbCardIndex[MAX_INDEX], const BYTE cbRemoveCard[],
                    BYTE cbRemoveCount) const;

    // --- Ranks --------------------------------------------------------------------------

    // Claim arbitration order: win 4, kong 3, pung 2, sequence 1, anything else 0.
    BYTE getUserActionRank(BYTE cbUserAction) const;
    // Multiplier of a main right: 1, 2, 4, 8, 32 or 128 for its lowest shape bit; 1 without one.
    WORD getChiHuActionRank(const CChiHuRight& ChiHuRight) const;

    // --- Meld decomposition and claim tests ---------------------------------------------

    // Appends every split of the concealed tiles (the winning tile already added) into the
    // melds that complete the seat's cbWeaveCount melds to four, plus a pair. The list may hold
    // duplicates; its order is the candidate-combination order. True when the list is not empty.
    bool analyseCard(const BYTE cbCardIndex[MAX_INDEX], const tagWeaveItem WeaveItem[],
                     BYTE cbWeaveCount, AnalyseItemArray& AnalyseItemArray) const;
    bool analyseCard(const BYTE cbCardIndex[MAX_INDEX], const tagWeaveItem WeaveItem[],
                     BYTE cbWeaveCount, AnalyseItemArray& AnalyseItemArray, WORD wChairID) const;
    // WIK_PENG when the hand holds two or more of the tile.
    BYTE estimatePengCard(const BYTE cbCardIndex[MAX_INDEX], BYTE cbCurrentCard) const;
    // WIK_GANG when the hand holds exactly three of the tile (melds, chair, flag unused).
    BYTE estimateGangCard(const BYTE cbCardIndex[MAX_INDEX], const tagWeaveItem WeaveItem[],
                          BYTE cbWeaveCount, BYTE cbCurrentCard, WORD wChairID, bool bFlag) const;
    // Kongs a seat can make on its own draw: concealed fours (a declared seat only its
    // kept-back triplet, with the tile just drawn) and pungs completed by the drawn tile.
    BYTE analyseGangCard(const BYTE cbCardIndex[MAX_INDEX], const tagWeaveItem WeaveItem[],
                         BYTE cbWeaveCount, tagGangCardResult& GangCardResult, WORD wChairID,
                         bool bUserListen, const BYTE cbKouCard[], BYTE cbKouCount,
                         BYTE cbCurrentCard) const;

    // --- Win detection and hand patterns -------------------------------------------------

    // Short win test: WIK_CHI_HU when the concealed hand (without the tile) plus the tile is
    // four melds and a pair, or seven pairs. Empties ChiHuRight and does not fill it.
    BYTE analyseChiHuCard(const BYTE cbCardIndex[MAX_INDEX], const tagWeaveItem WeaveItem[],
                          BYTE cbWeaveCount, BYTE cbCurrentCard, CChiHuRight& ChiHuRight) const;
    // The tiles that win with the concealed hand (without the tile) under the short test:
    // bit i set when analyseChiHuCard answers WIK_CHI_HU for the tile of index i.
    std::uint64_t analyseWinningTiles(const BYTE cbCardIndex[MAX_INDEX],
                                      const tagWeaveItem WeaveItem[], BYTE cbWeaveCount) const;
    // Full win test for a chair: sets the main right, adds the pattern bits to ChiHuSubRight
    // (which the caller passes empty) and honours the kept-back triplets of a declared seat.
    // Rewrites that chair's pattern flags.
    BYTE analyseChiHuCard(const BYTE cbCardIndex[MAX_INDEX], const tagWeaveItem WeaveItem[],
                          BYTE cbWeaveCount, BYTE cbCurrentCard, CChiHuRight& ChiHuRight,
                          CChiHuRight& ChiHuSubRight, WORD wChairID, const BYTE cbKouCard[],
                          BYTE cbKouCount);

    // Seven pairs of a full hand: no melds and every count 0, 2 or 4.
    bool isQiXiaoDui(const BYTE cbCardIndex[MAX_INDEX], const tagWeaveItem WeaveItem[],
                     BYTE cbWeaveCount) const;
    // The same, and sets the chair's seven-pair flags.
    bool isQiXiaoDui(const BYTE cbCardIndex[MAX_INDEX], const tagWeaveItem WeaveItem[],
                     BYTE cbWeaveCount, WORD wChairID);
    // No meld of the decomposition is a sequence.
    bool isPengPeng(const tagAnalyseItem& AnalyseItem) const;
    // One suit; may also set the chair's exposed-fourth and concealed-fourth flags.
    bool isQYS(const BYTE cbCardIndex[MAX_INDEX], const tagWeaveItem WeaveItem[], BYTE cbWeaveCount,
               const tagAnalyseItem& AnalyseItem, WORD wChairID);
    // The winning 5 completes a 4-5-6 found in the hand (never for an all-pung chair).
    bool isKWQ(BYTE cbWeaveCount, const tagAnalyseItem& AnalyseItem, BYTE cbCurrentCard,
               WORD wChairID) const;
    // The winning tile is the fourth of one of the seat's pungs (never for an all-pung chair).
    bool isMSG(BYTE cbWeaveCount, const tagAnalyseItem& AnalyseItem, BYTE cbCurrentCard,
               WORD wChairID) const;
    // The winning tile makes a fourth in the full hand (never for an all-pung chair).
    bool isASG(const BYTE cbCardIndex[MAX_INDEX], BYTE cbCurrentCard, WORD wChairID) const;
    // The full hand is just the pair.
    bool iSSZY(const BYTE cbCardIndex[MAX_INDEX]) const;
    // Three dragon pungs or kongs.
    bool isDaSY(const tagAnalyseItem& AnalyseItem) const;
    // Two dragon pungs or kongs and a dragon pair.
    bool isXiaoSY(const tagAnalyseItem& AnalyseItem) const;

    // --- Ready hand and kept-back triplets ----------------------------------------------

    // WIK_LISTEN when some discard leaves a hand that some tile completes (short win test).
    BYTE analyseTingCard(const BYTE cbCardIndex[MAX_INDEX], const tagWeaveItem WeaveItem[],
                         BYTE cbWeaveCount) const;
    // The same answer through the full win test of the chair (rewrites its pattern flags).
    BYTE analyseTingCard(const BYTE cbCardIndex[MAX_INDEX], const tagWeaveItem WeaveItem[],
                         BYTE cbWeaveCount, WORD wChairID);
    // Greedy, in index order: each triplet whose setting aside keeps the hand ready goes into
    // KouCardResult. WIK_LISTEN | WIK_CHI_HU when any was found, else 0.
    BYTE analyseCouCard(const BYTE cbCardIndex[MAX_INDEX], const tagWeaveItem WeaveItem[],
                        BYTE cbWeaveCount, tagKouCardResult& KouCardResult) const;
    // True when the hand is still ready after taking cbRemoveCount tiles of the kind
    // cbRemoveIndex out (as a pung meld when more than one). bFlag is not used.
    bool IsMingGang(const BYTE cbCardIndex[MAX_INDEX], const tagWeaveItem WeaveItem[],
                    BYTE cbWeaveCount, BYTE cbRemoveCount, BYTE cbRemoveIndex, WORD wChairID,
                    bool bFlag);

  private:
    // The reports of the two conversions above, out of line; they answer MAX_INDEX and 0.
    static BYTE reportInvalidCard();
    static BYTE reportInvalidIndex();
    void clearChairFlags(WORD wChairID);
    void scoreDecomposition(const BYTE cbCardIndex[MAX_INDEX], const tagWeaveItem WeaveItem[],
                            BYTE cbWeaveCount, const tagAnalyseItem& AnalyseItem,
                            BYTE cbCurrentCard, CChiHuRight& ChiHuRight, CChiHuRight& ChiHuSubRight,
                            WORD wChairID);
    void scoreSevenPairs(CChiHuRight& ChiHuRight, CChiHuRight& ChiHuSubRight, WORD wChairID);
    bool keptBackTripletsStayWhole(const BYTE cbCardIndex[MAX_INDEX],
                                   const tagWeaveItem WeaveItem[], BYTE cbWeaveCount,
                                   const BYTE cbKouCard[], BYTE cbKouCount) const;

    // Pattern flags per chair, filled by the full win test of that chair.
    bool m_bPiHu[GAME_PLAYER] = {};
    bool m_bPengPeng[GAME_PLAYER] = {};
    bool m_bQingYiSe[GAME_PLAYER] = {};
    bool m_bHaoHua[GAME_PLAYER] = {};
    bool m_bChaoHaoHua[GAME_PLAYER] = {};
    bool m_bChaoChaoHaoHua[GAME_PLAYER] = {};
    bool m_bKaWuXing[GAME_PLAYER] = {};
    bool m_bMingSiGui[GAME_PLAYER] = {};
    bool m_bAnSiGui[GAME_PLAYER] = {};
    bool m_bShouZhuaYi[GAME_PLAYER] = {};
    bool m_bDaSanYuan[GAME_PLAYER] = {};
    bool m_bXiaoSanYuan[GAME_PLAYER] = {};
};
