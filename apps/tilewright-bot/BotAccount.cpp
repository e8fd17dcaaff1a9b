/*
 * Fills a bot's user record from its name, digest, face and gender, narrowing the two numbers to
 * the record's field types.
 */
#include "apps/tilewright-bot/BotAccount.h"

#include "Classes/platform/WireText.h"

BotAccount::BotAccount(const std::string& name, const std::string& digest, int face, int gender)
    : m_name(name) {
    copyUtf8Field(m_user.szName, sizeof m_user.szName, name);
    copyUtf8Field(m_user.szPassword, sizeof m_user.szPassword, digest);
    m_user.wFaceID = static_cast<WORD>(face);
    m_user.cbGender = static_cast<BYTE>(gender);
}
