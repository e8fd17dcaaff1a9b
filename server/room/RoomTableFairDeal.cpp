#include <cstring>
#include <vector>

#include "Classes/platform/PlatformCommands.h"
#include "Classes/platform/TableFrameMessages.h"
#include "Classes/table/FairDealNotice.h"
#include "server/room/RoomTable.h"

// The fair deal of a room table: every chair hears the SHA-256 commitment to the hand's seed
// before its deal and the seed once the hand is over, as table messages for the marquee.

void RoomTable::announceCommitment(const HandSeed& seed) {
    FairDealNotice notice;
    notice.wTableID = m_wTableID;
    notice.dwHandNumber = m_dwHandNumber;
    notice.hex = tw::toHex(handCommitment(seed, m_wTableID, m_dwHandNumber));
    sendTableMessage(notice.text());
}

void RoomTable::announceSeed() {
    FairDealNotice notice;
    notice.kind = FairDealNotice::Kind::Seed;
    notice.wTableID = m_wTableID;
    notice.dwHandNumber = m_dwHandNumber;
    notice.hex = m_pServer->getHandSeed().hex();
    sendTableMessage(notice.text());
}

// The text is ASCII, so it is its own GBK form.
void RoomTable::sendTableMessage(const std::string& text) {
    const WORD wMessageLength = static_cast<WORD>(text.size() + 1);
    std::vector<std::uint8_t> payload(MESSAGE_HEAD_SIZE + wMessageLength, 0);
    const WORD wMessageType = SMT_INFO;
    std::memcpy(payload.data() + offsetof(CMD_GF_Message, wMessageType), &wMessageType,
                sizeof(wMessageType));
    std::memcpy(payload.data() + offsetof(CMD_GF_Message, wMessageLength), &wMessageLength,
                sizeof(wMessageLength));
    std::memcpy(payload.data() + MESSAGE_HEAD_SIZE, text.data(), text.size());
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        if (m_chairs[wChairID].dwUserID == 0) continue;
        m_listener.sendToChair(m_wTableID, wChairID, MDM_GF_FRAME, SUB_GF_MESSAGE, payload.data(),
                               static_cast<WORD>(payload.size()));
    }
}
