#pragma once

#include <array>
#include <cstdint>

// The names, genders and faces the two computer players of the offline game are given: twelve
// figures of classical fiction, six men and six women. Each computer chair picks one entry by
// a random number; the second chair picks among the eleven entries the first did not get, so
// the two never share a name and face.
namespace ComputerPlayerRoster {

struct Entry {
    const char* name;
    std::uint8_t gender;  // 1 male, 2 female
    std::uint16_t faceID;
};

constexpr int kEntryCount = 12;

const Entry& entry(int index);
// The entry a random 32-bit number picks: the number modulo 12.
const Entry& pick(std::uint32_t random);
// The two computer chairs' entries: the first as pick() gives it, the second the one the
// second number picks (modulo 11) among the other eleven. Always two different entries.
std::array<const Entry*, 2> pickTwo(std::uint32_t first, std::uint32_t second);

}  // namespace ComputerPlayerRoster
