// Counts every heap allocation of a benchmark program by replacing the global allocation
// functions. Include it in the program's one source file (a second inclusion in the same program
// would define the replacements twice).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace nestwork_bench {
// Allocations made through operator new so far, from any thread.
inline std::atomic<long long> g_allocations{0};
}  // namespace nestwork_bench

// GCC mistakes the free() of a replaced new for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    nestwork_bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
