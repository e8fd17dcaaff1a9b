/*
 * Hands a bot's packet to the client's own handler with that bot as current() and its notification
 * centre in place of the shared one.
 */
#include "apps/tilewright-bot/BotDispatch.h"

#include "apps/tilewright-bot/BotPlayer.h"
#include "engine/core/NotificationCenter.h"

namespace {
BotPlayer* g_current = nullptr;
}  // namespace

BotDispatch::BotDispatch(BotPlayer* owner, ClientReponseDelegate* handler)
    : m_pOwner(owner), m_pHandler(handler) {}

BotPlayer* BotDispatch::current() { return g_current; }

bool BotDispatch::OnEventTCPSocketReadWithCommand(CMD_Command Command, void* pData,
                                                  std::uint16_t wDataSize) {
    // The former value is put back at the end, so a dispatch inside another leaves the outer bot
    // current.
    BotPlayer* outer = g_current;
    g_current = m_pOwner;
    tw::NotificationCenter::Redirect toOwner(m_pOwner->notifications());
    const bool handled = m_pHandler->OnEventTCPSocketReadWithCommand(Command, pData, wDataSize);
    g_current = outer;
    return handled;
}
