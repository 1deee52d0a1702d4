// Tasks one after another: this toolchain's thread model has no std::thread, and the encoder
// only runs at build time, natively; a 32-bit build of it (for the unit tests) is just slower.
#include "Parallel.h"

namespace parallel {

size_t WorkerCount() { return 1; }

void RunTasks(size_t tasks, const std::function<void(size_t worker, size_t task)>& body) {
    for (size_t t = 0; t < tasks; ++t) body(0, t);
}

} // namespace parallel
