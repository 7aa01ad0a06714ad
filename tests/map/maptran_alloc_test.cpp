// The per-point paths allocate nothing: every operator new and (outside the
// sanitizer builds, whose runtime owns malloc) every malloc, calloc and
// realloc of the process is counted while the transforms run over a sweep
// of points on every projection and frame.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "map/map_testing.h"
#include "map/maptran.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocs{0};

void count() {
    if (g_counting.load(std::memory_order_relaxed)) g_allocs.fetch_add(1);
}
} // namespace

#if defined(__SANITIZE_ADDRESS__)
#define QMX_COUNT_MALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QMX_COUNT_MALLOC 0
#endif
#endif
#ifndef QMX_COUNT_MALLOC
#define QMX_COUNT_MALLOC 1
#endif

#if QMX_COUNT_MALLOC
// glibc's own allocator under its exported names: the replacements below
// count and forward to it.
extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void __libc_free(void *);

void *malloc(size_t n) {
    count();
    return __libc_malloc(n);
}
void *calloc(size_t n, size_t size) {
    count();
    return __libc_calloc(n, size);
}
void *realloc(void *p, size_t n) {
    count();
    return __libc_realloc(p, n);
}
void free(void *p) {
    __libc_free(p);
}
}
#endif

// The replacement pair allocates with malloc and frees with free; GCC cannot
// see that the replaced operator new is the allocator behind these pointers.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void *operator new(std::size_t n) {
    count();
    if (void *p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void *operator new[](std::size_t n) {
    count();
    if (void *p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept {
    std::free(p);
}
void operator delete(void *p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void *p) noexcept {
    std::free(p);
}
void operator delete[](void *p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using maptest::make_domain;

// Counts the allocations of fn() alone.
template <class Fn> long allocations(Fn fn) {
    g_allocs = 0;
    g_counting = true;
    fn();
    g_counting = false;
    return g_allocs.load();
}

TEST(MapAlloc, CountingSeesAnAllocation) {
    // The counter works: a vector's buffer is counted.
    EXPECT_GE(allocations([] {
                  std::vector<int> v(100);
                  v[0] = 1;
                  EXPECT_EQ(v[0], 1);
              }),
              1);
}

TEST(MapAlloc, PerPointPathsAllocateNothing) {
    DomainRecord sat_e = make_domain(DOM_PROJ_SATELLITE, 0, -75);
    sat_e.ellipsoid = 1;
    DomainRecord sat_angles = make_domain(DOM_PROJ_SATELLITE, 0, -75);
    sat_angles.param2 = 1.0f;
    const DomainRecord domains[] = {
        make_domain(DOM_PROJ_PS, 40, -100),
        make_domain(DOM_PROJ_PS, -70, 30),
        make_domain(DOM_PROJ_LATLON, 0, 0),
        make_domain(DOM_PROJ_MERCATOR, 20, -60),
        make_domain(DOM_PROJ_LAMBERT, 40, -100),
        make_domain(DOM_PROJ_ORTHOGRAPHIC, 40, -100),
        make_domain(DOM_PROJ_GNOMONIC, 40, -100),
        make_domain(DOM_PROJ_MOLLWEIDE, 0, 0),
        make_domain(DOM_PROJ_LAMBERT_AZIMUTHAL, 40, -100),
        make_domain(DOM_PROJ_SATELLITE, 0, -75),
        sat_e,
        sat_angles,
        make_domain(DOM_PROJ_XY, 5, 100, 100, 50, 10, 5),
        make_domain(DOM_PROJ_HODOGRAPH, -20, -20, 25, 17, 40, 40),
        make_domain(DOM_PROJ_SKEWT, -40, 1050, 25, 17, 80, -950),
        make_domain(DOM_PROJ_STUVE, -40, 1050, 25, 17, 80, -950),
        make_domain(DOM_PROJ_TEPHIGRAM, -40, 244.69193f, 25, 17, 80, 158.73686f),
        make_domain(DOM_PROJ_UNROTATED_TEPHIGRAM, -40, 1050, 25, 17, 80, -950),
    };
    const float view[4] = {0, 100, 0, 100};
    for (const DomainRecord &d : domains) {
        SCOPED_TRACE(d.proj);
        maptest::install(d);
        MAP_set_view(view);
        // Earth points over the globe (data pairs for the frames), and the
        // plane points they give; the first transform after the set-up
        // derives the constants and is counted too.
        std::vector<float> a, b;
        for (int i = -9; i <= 9; ++i) {
            for (int j = -18; j <= 18; ++j) {
                a.push_back(9.7f * static_cast<float>(i));
                b.push_back(9.9f * static_cast<float>(j) +
                            (d.proj >= DOM_PROJ_FIRST_FRAME ? 500.0f : 0.0f));
            }
        }
        const size_t n = a.size();
        std::vector<float> x(n), y(n), u(n), v(n);
        const long count = allocations([&] {
            for (size_t i = 0; i < n; ++i) {
                MAP_tran(a[i], b[i], &x[i], &y[i]);
                MAP_untran(x[i], y[i], &u[i], &v[i]);
                MAP_grid_untran(x[i], y[i], &u[i], &v[i]);
                MAP_grid_tran(u[i], v[i], &u[i], &v[i]);
                MAP_dir_adj(45.0f, x[i], y[i]);
                MAP_undir_adj(45.0f, x[i], y[i]);
                MAP_offset(x[i], y[i], 30.0f, 100.0f, &u[i], &v[i]);
            }
            MAP_tran_array(n, a.data(), b.data(), x.data(), y.data());
            MAP_untran_array(n, x.data(), y.data(), u.data(), v.data());
            MAP_grid_untran_array(n, x.data(), y.data(), u.data(), v.data());
            MAP_grid_tran_array(n, u.data(), v.data(), u.data(), v.data());
        });
        EXPECT_EQ(count, 0);
    }
}

} // namespace
