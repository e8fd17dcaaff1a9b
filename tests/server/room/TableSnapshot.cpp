/*
 * Renders a table server's hand state as one line of text for comparing two tables. snapshotOf
 * writes the table-wide values first, then putChair adds one section per chair in chair order,
 * with putBytes printing the byte arrays. Fields appear in a fixed order under fixed names, so
 * equal states give equal lines.
 */
#include "tests/server/room/TableSnapshot.h"

#include <sstream>

#include "Classes/table/LocalGameServer.h"

namespace {

void putBytes(std::ostringstream& out, const char* name, const BYTE* pBytes, std::size_t nSize) {
    out << ' ' << name << '=';
    // A BYTE would go to the stream as a character, so it is cast to int. Hex sticks to the
    // stream, hence the switch back to decimal after each value: bytes 0x11 and 0x0A print as
    // "11,a,".
    for (std::size_t i = 0; i < nSize; ++i) out << std::hex << int(pBytes[i]) << std::dec << ',';
}

void putChair(std::ostringstream& out, const LocalGameServer& server, WORD wChairID) {
    out << " | chair " << wChairID;
    putBytes(out, "hand", server.getCardIndex(wChairID), MAX_INDEX);
    putBytes(out, "discards", server.getDiscardCard(wChairID), server.getDiscardCount(wChairID));
    out << " melds=";
    // Only the melds in use are printed, so leftovers in unused slots can't make two equal tables
    // differ.
    for (BYTE i = 0; i < server.getWeaveItemCount(wChairID); ++i) {
        const tagWeaveItem& item = server.getWeaveItemArray(wChairID)[i];
        out << std::hex << int(item.cbWeaveKind) << ':' << int(item.cbCenterCard) << std::dec << ':'
            << int(item.cbPublicCard) << ':' << item.wProvideUser << ',';
    }
    putBytes(out, "kou", server.getKouCard(wChairID), server.getKouCount(wChairID));
    out << " listen=" << server.isUserListen(wChairID)
        << " listenOut=" << server.isListenOutPending(wChairID)
        << " action=" << int(server.getUserAction(wChairID))
        << " answered=" << server.hasAnswered(wChairID)
        << " gang=" << server.getAllGangScore(wChairID);
}

}  // namespace

std::string snapshotOf(const LocalGameServer& server) {
    std::ostringstream out;
    out << "banker=" << server.getBankerUser() << " current=" << server.getCurrentUser()
        << " resume=" << server.getResumeUser() << " provide=" << server.getProvideUser() << ':'
        << int(server.getProvideCard()) << " send=" << int(server.getSendCardData())
        << " out=" << server.getOutCardUser() << ':' << int(server.getOutCardData())
        << " left=" << int(server.getLeftCardCount()) << " settled=" << server.isHandSettled();
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) putChair(out, server, wChairID);
    return out.str();
}
