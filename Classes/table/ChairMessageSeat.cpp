/*
 * Turns each event record of the table into the matching wire structure and passes it to the sink.
 * Each handler starts from a zeroed message, copies the fields across and calls send, so a field
 * left out goes as 0. The draw is the one event filtered here by chair; the other handlers pass on
 * what the table put in the record. The message is a local variable, so the sink must use or copy
 * the bytes before it returns.
 */
#include "Classes/table/ChairMessageSeat.h"

#include <algorithm>
#include <iterator>

#include "Classes/table/GameEndInfo.h"
#include "Classes/table/GameListenCard.h"
#include "Classes/table/GameOperateNotify.h"
#include "Classes/table/GameOperateResult.h"
#include "Classes/table/GameOutCard.h"
#include "Classes/table/GameProtocol.h"
#include "Classes/table/GameSendCard.h"
#include "Classes/table/GameStartInfo.h"

namespace {

// Both arrays must have the same element type and length, or the call does not compile; a size
// changed in a record or message alone is caught that way.
template <class T, std::size_t N>
void copyArray(const T (&from)[N], T (&to)[N]) {
    std::copy(std::begin(from), std::end(from), to);
}

CMD_S_ListenCard listenMessage(const GameListenCard& card) {
    CMD_S_ListenCard message{};
    message.wChairID = card.wChairID;
    message.cbCardCount = card.cbCardCount;
    copyArray(card.cbCardData, message.cbCardData);
    return message;
}

}  // namespace

// The table refills one start record for every receiver, so it holds this chair's own tiles.
void ChairMessageSeat::gameStartEvent(GameStartInfo* info) {
    // Nothing is checked against m_wChairID here, so the record must already be filled for this
    // chair when the event arrives. The copy is taken at once, before the table refills the
    // record.
    CMD_S_GameStart message{};
    message.dwReserved = info->dwReserved;
    message.wBankerUser = info->wBankerUser;
    message.wCurrentUser = info->wCurrentUser;
    message.cbUserAction = info->cbUserAction;
    copyArray(info->cbCardData, message.cbCardData);
    message.wReserved1 = info->wReserved1;
    message.wReserved2 = info->wReserved2;
    copyArray(info->cbReserved, message.cbReserved);
    copyArray(info->lReserved, message.lReserved);
    send(SUB_S_GAME_START, message);
}

void ChairMessageSeat::sendCardEvent(GameSendCard* card) {
    CMD_S_SendCard message{};
    // For chair 0, a draw by chair 1 goes out with tile 0 and action mask 0, but still with
    // wSendCardUser 1 and bTail, so the receiver can show that a tile was taken and from which
    // end.
    const bool bOwnDraw = card->wSendCardUser == m_wChairID;
    message.cbCardData = bOwnDraw ? card->cbCardData : 0;
    message.cbActionMask = bOwnDraw ? card->cbActionMask : 0;
    message.wCurrentUser = card->wCurrentUser;
    message.wSendCardUser = card->wSendCardUser;
    message.bTail = card->bTail;
    send(SUB_S_SEND_CARD, message);
}

// A discard lies open on the table, so its tile goes to every chair unmasked.
void ChairMessageSeat::outCardEvent(GameOutCard* card) {
    CMD_S_OutCard message{};
    message.wOutCardUser = card->wOutCardUser;
    message.cbOutCardData = card->cbOutCardData;
    send(SUB_S_OUT_CARD, message);
}

// The table calls a seat's offer operation only for an offer to that seat's chair.
void ChairMessageSeat::operateNofifyEvent(GameOperateNotify* notify) {
    // The mask and the tile go out unfiltered, unlike in sendCardEvent; this relies on the table
    // calling only the seat concerned.
    CMD_S_OperateNotify message{};
    message.wResumeUser = notify->wResumeUser;
    message.cbActionMask = notify->cbActionMask;
    message.cbActionCard = notify->cbActionCard;
    send(SUB_S_OPERATE_NOTIFY, message);
}

void ChairMessageSeat::operateResultEvent(GameOperateResult* result) {
    CMD_S_OperateResult message{};
    message.wOperateUser = result->wOperateUser;
    message.cbReserved = result->cbReserved;
    message.wProvideUser = result->wProvideUser;
    message.cbOperateCode = result->cbOperateCode;
    copyArray(result->cbOperateCard, message.cbOperateCard);
    send(SUB_S_OPERATE_RESULT, message);
}

// At the end of a hand every hand is shown to everybody.
void ChairMessageSeat::gameEndEvent(GameEndInfo* info) {
    CMD_S_GameEnd message{};
    message.dwReserved = info->dwReserved;
    message.wProvideUser = info->wProvideUser;
    message.cbProvideCard = info->cbProvideCard;
    copyArray(info->dwChiHuKind, message.dwChiHuKind);
    copyArray(info->dwChiHuRight, message.dwChiHuRight);
    copyArray(info->lGameScore, message.lGameScore);
    copyArray(info->lReservedScore, message.lReservedScore);
    copyArray(info->lPiaoScore, message.lPiaoScore);
    copyArray(info->cbCardCount, message.cbCardCount);
    // Copied row by row, because copyArray assigns elements and the rows of a two-dimensional
    // array are arrays, which cannot be assigned.
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        copyArray(info->cbCardData[wChairID], message.cbCardData[wChairID]);
    }
    message.wLeftUser = info->wLeftUser;
    copyArray(info->dwChiHuSubRight, message.dwChiHuSubRight);
    copyArray(info->bMingPai, message.bMingPai);
    send(SUB_S_GAME_END, message);
}

// A declaration names the chair only; the table fills nothing else in it.
void ChairMessageSeat::listenCardEvent(GameListenCard* card) {
    // Does not use listenMessage, which would copy the count and tiles too; here both stay 0 and
    // the hand is not shown.
    CMD_S_ListenCard message{};
    message.wChairID = card->wChairID;
    send(SUB_S_LISTEN_CARD, message);
}

// A declared hand is open: its tiles without the kept-back triplets are everybody's to see.
void ChairMessageSeat::gameUpdateCard(GameListenCard* card) {
    // Uses the same structure as a declaration, but with count and tiles filled; the sub command
    // tells the receiver which of the two it got.
    send(SUB_S_UPDATE_CARD, listenMessage(*card));
}
