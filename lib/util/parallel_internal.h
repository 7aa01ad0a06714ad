// Large arrays split across threads: the one rule for every array form of
// the library (the projection engine's conversions, the formulas).
//
// An array of n items is cut into at most threads_wanted() parts of whole
// grains; the calling thread takes the first part itself, one thread each
// the others. Every item is computed by the same code whichever part it
// falls in, so the results are the same bits with any number of threads.
// QMX_THREADS (1 to 64) caps the threads; unset, the machine's cores do.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <system_error>
#include <thread>

namespace qmx::parallel {

// From this many items an array is worth the start of a thread: at some
// tens of ns an item, 65,536 items take milliseconds, the start of a thread
// some tens of microseconds.
inline constexpr size_t kSplitThreshold = 65536;
// Beyond this QMX_THREADS is taken as a mistake rather than a wish.
inline constexpr int kMaxThreads = 64;

inline int threads_wanted() {
    const char *v = std::getenv("QMX_THREADS");
    if (v != nullptr && *v != '\0') {
        char *end = nullptr;
        const long t = std::strtol(v, &end, 10);
        if (*end == '\0' && t >= 1 && t <= kMaxThreads) return static_cast<int>(t);
    }
    const unsigned hw = std::thread::hardware_concurrency();
    return hw == 0 ? 1 : static_cast<int>(std::min<unsigned>(hw, kMaxThreads));
}

// The parts for n items: one below threshold, else one per half threshold
// of items, at most threads_wanted().
inline int split_count(size_t n, size_t threshold) {
    if (n < threshold) return 1;
    const size_t parts = std::max<size_t>(1, n / std::max<size_t>(1, threshold / 2));
    return static_cast<int>(std::min<size_t>(parts, static_cast<size_t>(threads_wanted())));
}

// fn(begin, end, part) over [0, n) in `parts` parts of whole grains (the
// last may be short; part is 0 to parts - 1); returns the sum of what the
// calls return. A thread that cannot be had leaves its part to the calling
// thread.
template <typename Fn> size_t run_parts(size_t n, int parts, size_t grain, Fn fn) {
    parts = std::clamp(parts, 1, kMaxThreads);
    if (parts == 1) return fn(size_t{0}, n, 0);
    grain = std::max<size_t>(1, grain);
    const size_t grains = (n + grain - 1) / grain;
    const size_t per =
        (grains + static_cast<size_t>(parts) - 1) / static_cast<size_t>(parts) * grain;
    size_t counts[kMaxThreads] = {};
    std::thread workers[kMaxThreads];
    for (int p = 1; p < parts; ++p) {
        const size_t begin = std::min(n, static_cast<size_t>(p) * per);
        const size_t end = std::min(n, begin + per);
        try {
            workers[p] = std::thread([=, &fn, &counts] { counts[p] = fn(begin, end, p); });
        } catch (const std::system_error &) {
            counts[p] = fn(begin, end, p);
        }
    }
    counts[0] = fn(size_t{0}, std::min(n, per), 0);
    size_t sum = 0;
    for (int p = 0; p < parts; ++p) {
        if (workers[p].joinable()) workers[p].join();
        sum += counts[p];
    }
    return sum;
}

} // namespace qmx::parallel
