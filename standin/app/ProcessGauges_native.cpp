// Linux: malloc's blocks in use (mallinfo2: the small ones and the mapped ones), the resident
// size from /proc/self/statm and the file descriptors open in /proc/self/fd. There is no TLS
// index to watch: the toys are linked into the program.
#include "ProcessGauges.h"

#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

ProcessGauges ReadProcessGauges() {
    ProcessGauges gauges;
    const struct mallinfo2 heap = mallinfo2();
    gauges.heapInUseBytes = heap.uordblks + heap.hblkhd;
    std::ifstream statm("/proc/self/statm");
    uint64_t pages = 0, resident = 0;
    if (statm >> pages >> resident) gauges.memoryBytes = resident * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    std::error_code error;
    int64_t open = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd", error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error))
        ++open;
    if (!error) gauges.handles = open - 1; // less the one the listing itself opened
    return gauges;
}
