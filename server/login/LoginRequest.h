#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "server/storage/Account.h"
#include "server/storage/RoomRegistry.h"

namespace tw::server {

// A login or registration as the handler has read it off the wire: the name already in
// UTF-8 (none when the field did not hold a valid text), the digest as sent, and for a
// registration the face and gender.
struct LoginRequest {
    enum class Kind { Login, Register };

    Kind kind = Kind::Login;
    bool nameValid = false;
    std::string name;
    std::string digest;
    int face = 0;
    int gender = 0;
    std::string address;
};

// What the service decided, with the account and the room list on success.
struct LoginOutcome {
    enum class Result {
        Success,
        WrongCredentials,
        NameTaken,
        BadName,
        BadProfile,
        TooFrequent,
        Unavailable,
    };

    Result result = Result::Unavailable;
    Account account;
    std::vector<RoomEntry> rooms;
};

}  // namespace tw::server
