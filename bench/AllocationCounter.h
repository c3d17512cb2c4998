#pragma once

#include <cstddef>

namespace bench {

// Heap allocations made by this program so far (every operator new, counted in
// AllocationCounter.cpp). A benchmark reads it before and after its loop.
std::size_t Allocations();

}  // namespace bench
