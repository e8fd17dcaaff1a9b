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

}  // namespace ComputerPlayerRoster
