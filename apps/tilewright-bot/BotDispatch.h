#pragma once

#include <cstdint>

#include "Classes/net/ClientReponseDelegate.h"
#include "engine/core/RefPtr.h"

class BotPlayer;

// Many bots share one process, and the platform clients post their records to the shared
// notification centre without saying whose connection they came from. BotDispatch stands
// between a bot's packet layer and the client's own response handler: while it hands a packet
// on, the shared centre is the bot's own and current() names the bot, so each bot's
// observers take only their own records, and a post costs one bot's observers, not all.
class BotDispatch : public ClientReponseDelegate {
  public:
    BotDispatch(BotPlayer* owner, ClientReponseDelegate* handler);

    bool OnEventTCPSocketReadWithCommand(CMD_Command Command, void* pData,
                                         std::uint16_t wDataSize) override;

    // The bot whose packet is being handled, or none.
    static BotPlayer* current();

  private:
    BotPlayer* m_pOwner;
    tw::RefPtr<ClientReponseDelegate> m_pHandler;
};
