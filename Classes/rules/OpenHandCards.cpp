/*
 * Builds the face-up view of a hand on a copy of its index array, so the caller's counts stay as
 * they are. The kept-back triplets come off first, then the undrawn tile, and what remains is
 * written out as a tile list.
 */
#include "Classes/rules/OpenHandCards.h"

#include <cstring>

#include "Classes/rules/LocalGameLogic.h"

BYTE openHandCards(const BYTE cbCardIndex[MAX_INDEX], const BYTE cbKouCard[], BYTE cbKouCount,
                   BYTE cbHiddenDraw, BYTE cbCardData[MAX_COUNT]) {
    const LocalGameLogic gameLogic;
    BYTE cbShown[MAX_INDEX];
    std::memcpy(cbShown, cbCardIndex, sizeof(cbShown));
    BYTE cbCount = 0;
    for (BYTE cbHeld : cbShown) cbCount += cbHeld;
    for (BYTE i = 0; i < cbKouCount; ++i) {
        if (!gameLogic.isValidCard(cbKouCard[i])) continue;
        // The validity test above matters: an invalid tile would convert to MAX_INDEX, one past
        // the end of cbShown.
        BYTE& cbHeld = cbShown[gameLogic.switchToCardIndex(cbKouCard[i])];
        // cbCount stays put, so 13 tiles with one triplet hidden list 10 tiles and still return
        // 13.
        if (cbHeld >= 3) cbHeld -= 3;
    }
    if (gameLogic.isValidCard(cbHiddenDraw)) {
        BYTE& cbHeld = cbShown[gameLogic.switchToCardIndex(cbHiddenDraw)];
        if (cbHeld > 0) {
            cbHeld--;
            cbCount--;
        }
    }
    std::memset(cbCardData, 0, MAX_COUNT);
    gameLogic.switchToCardData(cbShown, cbCardData);
    return cbCount;
}
