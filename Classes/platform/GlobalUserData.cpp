/*
 * Builds user records from the room server's wire form and merges newer records into existing
 * ones, either wholly or in part.
 */
#include "Classes/platform/GlobalUserData.h"

#include <cstring>

#include "Classes/platform/WireText.h"

GlobalUserData::GlobalUserData() = default;

GlobalUserData::GlobalUserData(const tagPhoneUserInfoHead* pUserInfo)
    : wFaceID(pUserInfo->wFaceID),
      dwUserID(pUserInfo->dwUserID),
      dwUserNumber(pUserInfo->dwUserNumber),
      cbGender(pUserInfo->cbGender),
      cbUserAttr(pUserInfo->cbUserAttr),
      wTableID(pUserInfo->wTableID),
      wChairID(pUserInfo->wChairID),
      cbUserStatus(pUserInfo->cbUserStatus),
      UserScore(pUserInfo->UserScore) {
    convertGbkFieldToUtf8(szName, pUserInfo->szName);
}

GlobalUserData& GlobalUserData::operator=(const GlobalUserData& other) {
    // Self-assignment has to stop here, because memcpy must not be given overlapping source and
    // destination.
    if (this == &other) return *this;
    wFaceID = other.wFaceID;
    dwUserID = other.dwUserID;
    dwUserNumber = other.dwUserNumber;
    // Fields are copied by hand and the base class is left out, so a new member must be added here
    // too.
    std::memcpy(szName, other.szName, sizeof(szName));
    std::memcpy(szPassword, other.szPassword, sizeof(szPassword));
    cbGender = other.cbGender;
    cbUserAttr = other.cbUserAttr;
    wTableID = other.wTableID;
    wChairID = other.wChairID;
    cbUserStatus = other.cbUserStatus;
    UserScore = other.UserScore;
    return *this;
}

void GlobalUserData::takeSeat(const GlobalUserData& other) {
    wTableID = other.wTableID;
    wChairID = other.wChairID;
    cbUserStatus = other.cbUserStatus;
}

void GlobalUserData::takeRoomRecord(const GlobalUserData& other) {
    // The seat part is shared with takeSeat, so a field added there is also taken when a user
    // comes in.
    takeSeat(other);
    cbGender = other.cbGender;
    cbUserAttr = other.cbUserAttr;
    UserScore = other.UserScore;
}
