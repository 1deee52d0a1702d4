// The record heap of the native and 32-bit test builds (RecordHeap_native.cpp): the C heap,
// with what tests read and set behind the tree's back.
//
//   RecordHeapLiveBlocks()    blocks handed out and not yet given back;
//   RecordHeapAllocations()   how many resizes were asked for since the last reset;
//   RecordHeapFailAt(n, k)    makes k resizes fail from the n-th from now on (1 = the next;
//                             k = kRecordHeapEveryLater: that one and every later one), and
//                             restarts the count; RecordHeapFailNever() ends that and restarts
//                             the count too.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::size_t kRecordHeapEveryLater = SIZE_MAX;

std::size_t RecordHeapLiveBlocks();
std::size_t RecordHeapAllocations();
void RecordHeapFailAt(std::size_t nth, std::size_t howMany = 1);
void RecordHeapFailNever();
