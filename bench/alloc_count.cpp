// The program's operator new and delete: malloc and free, with a count.
#include "bench/alloc_count.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace popwin::bench {

namespace {

std::atomic<std::int64_t> allocations{0};

}  // namespace

std::int64_t AllocationsSoFar() { return allocations.load(std::memory_order_relaxed); }

namespace {

void* CountedAllocation(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

}  // namespace

}  // namespace popwin::bench

// The array and nothrow forms of the standard library call these.
void* operator new(std::size_t size) { return popwin::bench::CountedAllocation(size); }
void* operator new[](std::size_t size) { return popwin::bench::CountedAllocation(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
