// The host allocator. Every object a toy hands to the host lives in storage from VornNew,
// and the host gives it back with VornDelete.
#pragma once

#include <cstddef>

#include "HostApi.h"

HOST_API void* VornNew(std::size_t size); // null when no storage is left
HOST_API void VornDelete(void* storage);  // null is ignored
