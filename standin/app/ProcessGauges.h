// What a soak watches of its own process, so that a leak shows as growth (ReloadSoak.h). One
// platform file each: ProcessGauges_win32.cpp (Windows, and Wine), ProcessGauges_native.cpp
// (Linux).
//
// The heap in use is what a leak grows; the memory the process holds also moves with how the
// heap is cut up (a picture of 1.7 MB freed and allocated again each round may leave it bigger),
// so it is reported, not judged.
#pragma once

#include <cstdint>

struct ProcessGauges {
    uint64_t heapInUseBytes = 0; // the C heap's blocks in use (Windows: msvcrt's heap, which
                                 // toys and host share; Linux: malloc's)
    uint64_t memoryBytes = 0;    // Windows: private bytes; Linux: resident
    int64_t handles = -1;        // Windows: handles open (-1 where the count is not kept, as
                                 // under Wine); Linux: file descriptors open
    int64_t handleSlot = -1;     // Windows: the number of a handle opened now: handles are
                                 // numbered from the lowest free one, so leaked ones move it up;
                                 // -1 on Linux
    int64_t tlsIndex = -1;       // Windows: the lowest TLS index free (grows when DLLs leak
                                 // them); -1 where there is no such thing
};

ProcessGauges ReadProcessGauges();
