#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>

// What /proc says of one process at one moment: resident memory, CPU time used (user and
// system) and open descriptors. None once the process is gone.
struct ProcessStat {
    std::size_t residentKiB = 0;
    double cpuSeconds = 0;
    std::size_t openFiles = 0;

    static std::optional<ProcessStat> of(pid_t pid);
};
