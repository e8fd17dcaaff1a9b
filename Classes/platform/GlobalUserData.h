#pragma once

#include "Classes/platform/PlazaMessages.h"
#include "engine/core/Ref.h"

// The record of one user: the own user (one instance held by the application, which also
// keeps the password digest here) and every user the room server announces. Texts are UTF-8.
// Assignment copies every field; the reference count stays with each object.
class GlobalUserData : public tw::Ref {
  public:
    GlobalUserData();
    // The record of a user as the room server sent it; the password stays empty.
    explicit GlobalUserData(const tagPhoneUserInfoHead* pUserInfo);
    GlobalUserData& operator=(const GlobalUserData& other);

    // Takes the table, chair and status of a newer record of the same user, as a status
    // change brings it.
    void takeSeat(const GlobalUserData& other);
    // Takes what the room tells of the same user as it comes in: the seat and status, the
    // gender, the attribute and the scores. The id, number, face, name and password stay.
    void takeRoomRecord(const GlobalUserData& other);

    WORD wFaceID = 0;
    DWORD dwUserID = 0;
    DWORD dwUserNumber = 0;
    char szName[32] = {};
    char szPassword[PASSWORD_FIELD_SIZE] = {};
    BYTE cbGender = 0;
    BYTE cbUserAttr = 0;
    WORD wTableID = INVALID_TABLE;
    WORD wChairID = INVALID_TABLE;
    BYTE cbUserStatus = 0;
    tagUserScore UserScore = {};
};
