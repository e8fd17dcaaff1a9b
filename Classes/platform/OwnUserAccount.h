#pragma once

#include "Classes/platform/GlobalUserData.h"

// What the platform clients need of the application object: the own user record (account
// name, password digest, id, face and gender, filled by the login scenes and updated by a
// successful logon) and the two login flags. The application implements it and registers
// itself with setShared(); a client made without an account uses the shared one.
class OwnUserAccount {
  public:
    virtual ~OwnUserAccount() = default;

    virtual GlobalUserData* getOwnUserData() = 0;
    // Remember the account name and password digest in the stored settings.
    virtual bool isRememberPassword() const = 0;
    virtual bool isAutoLogin() const = 0;

    // The account of the running application; none until one registers.
    static OwnUserAccount* shared();
    static void setShared(OwnUserAccount* pAccount);
};
