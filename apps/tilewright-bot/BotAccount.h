#pragma once

#include <string>

#include "Classes/platform/OwnUserAccount.h"

// The own user of one bot: its account name, its password digest, and the record the login
// and room clients fill in. It never asks the clients to remember anything.
class BotAccount : public OwnUserAccount {
  public:
    BotAccount(const std::string& name, const std::string& digest, int face, int gender);

    GlobalUserData* getOwnUserData() override { return &m_user; }
    bool isRememberPassword() const override { return false; }
    bool isAutoLogin() const override { return false; }

    const std::string& name() const { return m_name; }

  private:
    std::string m_name;
    GlobalUserData m_user;
};
