#pragma once

#include <map>
#include <string>

#include "Classes/platform/GlobalUserData.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"

// The users of one room as the room server announced them, keyed by the decimal text of
// their user id ("%ld"). Shared, reference counted, by the room-entry screen and the online
// game scene; it holds one reference to each record.
class UserDictionary : public tw::Ref {
  public:
    static std::string keyOf(unsigned long dwUserID);

    // Stores `user` under its id, replacing an earlier record of the same id.
    void setUser(GlobalUserData* user);
    GlobalUserData* userWithID(unsigned long dwUserID) const;
    void removeUser(unsigned long dwUserID);
    void removeAllUsers() { m_users.clear(); }
    std::size_t count() const { return m_users.size(); }

    auto begin() const { return m_users.begin(); }
    auto end() const { return m_users.end(); }

  private:
    std::map<std::string, tw::RefPtr<GlobalUserData>> m_users;
};
