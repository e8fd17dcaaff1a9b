/*
 * Keeps user records in a map sorted by the text of the id, so iteration meets "10" before "9".
 */
#include "Classes/platform/UserDictionary.h"

#include <cstdio>

std::string UserDictionary::keyOf(unsigned long dwUserID) {
    char key[24];
    // Even a 64-bit value, a sign and 19 digits, fits the 24 bytes with its NUL.
    std::snprintf(key, sizeof key, "%ld", static_cast<long>(dwUserID));
    return key;
}

void UserDictionary::setUser(GlobalUserData* user) {
    if (user) m_users[keyOf(user->dwUserID)] = tw::RefPtr<GlobalUserData>(user);
}

GlobalUserData* UserDictionary::userWithID(unsigned long dwUserID) const {
    auto it = m_users.find(keyOf(dwUserID));
    return it == m_users.end() ? nullptr : it->second.get();
}

void UserDictionary::removeUser(unsigned long dwUserID) { m_users.erase(keyOf(dwUserID)); }
