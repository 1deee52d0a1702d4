// Spreading independent tasks over the machine's cores, for the encoder's blocks.
//
// Each IMA block starts from its own header, so blocks can be encoded in any order and on any
// thread with the same result: the output does not depend on how the work was shared.
#pragma once

#include <cstddef>
#include <functional>

namespace parallel {

// How many workers RunTasks uses (at least 1).
size_t WorkerCount();

// Calls body(worker, task) once for every task in [0, tasks), worker < WorkerCount(); no two
// calls with the same worker run at the same time. Returns when all are done; an exception
// thrown by a task is rethrown here.
void RunTasks(size_t tasks, const std::function<void(size_t worker, size_t task)>& body);

} // namespace parallel
