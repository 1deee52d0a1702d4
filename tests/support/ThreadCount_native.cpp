// The threads of this process, Linux: one entry each in /proc/self/task.
#include "ThreadCount.h"

#include <filesystem>
#include <system_error>

std::size_t ProcessThreadCount() {
    std::error_code error;
    std::size_t count = 0;
    for (std::filesystem::directory_iterator entry("/proc/self/task", error), end; !error && entry != end;
         entry.increment(error))
        ++count;
    return error ? 0 : count;
}
