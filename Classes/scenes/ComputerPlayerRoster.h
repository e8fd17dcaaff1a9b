#pragma once

#include <cstdint>

// The names, genders and faces the two computer players of the offline game are given: twelve
// figures of classical fiction, six men and six women. Each computer chair picks one entry by
// a random number modulo 12, so both may get the same one.
namespace ComputerPlayerRoster {

struct Entry {
    const char* name;
    std::uint8_t gender;  // 1 male, 2 female
    std::uint16_t faceID;
};

constexpr int kEntryCount = 12;

const Entry& entry(int index);
// The entry a random 32-bit number picks.
const Entry& pick(std::uint32_t random);

}  // namespace ComputerPlayerRoster
