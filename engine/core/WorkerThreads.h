// How many threads start-up work may spread over. A page built without
// threads has one: starting a std::thread there aborts the page, so the work
// runs inline (or over frames) instead.
#pragma once

#include <algorithm>
#include <thread>

namespace engine {

inline constexpr bool kHasThreads =
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    false;
#else
    true;
#endif

// At most four: the machine is shared with whatever else runs.
inline unsigned WorkerThreads() {
    if constexpr (!kHasThreads) return 1;
    return std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
}

}  // namespace engine
