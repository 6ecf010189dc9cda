#include "tests/LiveHeap.h"

#include <malloc.h>

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define PERCH_LIVE_HEAP 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PERCH_LIVE_HEAP 0
#endif
#endif
#ifndef PERCH_LIVE_HEAP
#define PERCH_LIVE_HEAP 1
#endif

namespace {

thread_local long long t_live = 0;

}  // namespace

namespace perch_test {

bool LiveHeapCounted() {
    return PERCH_LIVE_HEAP != 0;
}

long long LiveHeapBytes() {
    return t_live;
}

}  // namespace perch_test

#if PERCH_LIVE_HEAP
// The array, nothrow and sized forms of the standard library forward to
// these two; the aligned forms use their own calls and are not counted.
void* operator new(std::size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    t_live += static_cast<long long>(malloc_usable_size(p));
    return p;
}

void operator delete(void* p) noexcept {
    if (!p) return;
    t_live -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
#endif
