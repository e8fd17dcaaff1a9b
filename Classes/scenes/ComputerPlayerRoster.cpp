/*
 * Serves entries of one fixed table by reference, so callers hold pointers that stay valid for the
 * whole run.
 */
#include "Classes/scenes/ComputerPlayerRoster.h"

namespace ComputerPlayerRoster {
namespace {

const Entry kEntries[kEntryCount] = {
    {"宋江", 1, 84}, {"武松", 1, 77}, {"林冲", 1, 80}, {"关羽", 1, 72},
    {"赵云", 1, 73}, {"悟空", 1, 30}, {"黛玉", 2, 74}, {"宝钗", 2, 70},
    {"湘云", 2, 66}, {"貂蝉", 2, 81}, {"小乔", 2, 78}, {"扈三娘", 2, 64},
};

}  // namespace

const Entry& entry(int index) {
    if (index < 0 || index >= kEntryCount) return kEntries[0];
    return kEntries[index];
}

const Entry& pick(std::uint32_t random) { return kEntries[random % kEntryCount]; }

std::array<const Entry*, 2> pickTwo(std::uint32_t first, std::uint32_t second) {
    const std::uint32_t count = kEntryCount;
    const std::uint32_t taken = first % count;
    // With 14 and 25, taken is 2 and the step is 1 + 25 % 11 = 4, giving 6. A step of 1 to 11
    // never lands on taken again.
    const std::uint32_t other = (taken + 1 + second % (count - 1)) % count;
    return {&kEntries[taken], &kEntries[other]};
}

}  // namespace ComputerPlayerRoster
