// Tasks on std::thread, one worker per core this process may run on.
#include "Parallel.h"

#include <sched.h>

#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace parallel {

size_t WorkerCount() {
    // A process pinned to some cores (taskset, a CI runner's cgroup) gets no more workers than
    // it has cores: more would only take turns on them.
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        const int n = CPU_COUNT(&allowed);
        if (n > 0) return static_cast<size_t>(n);
    }
    const unsigned n = std::thread::hardware_concurrency();
    return n ? n : 1;
}

void RunTasks(size_t tasks, const std::function<void(size_t worker, size_t task)>& body) {
    const size_t workers = std::min(WorkerCount(), tasks);
    if (workers <= 1) {
        for (size_t t = 0; t < tasks; ++t) body(0, t);
        return;
    }
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto work = [&](size_t worker) {
        for (size_t t; (t = next.fetch_add(1)) < tasks;) {
            try {
                body(worker, t);
            } catch (...) {
                std::lock_guard<std::mutex> hold(failureLock);
                if (!failure) failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> threads;
    for (size_t w = 1; w < workers; ++w) threads.emplace_back(work, w);
    work(0);
    for (std::thread& t : threads) t.join();
    if (failure) std::rethrow_exception(failure);
}

} // namespace parallel
