// Speed of the projection transforms on two typical map domains and of the
// decoder of domain texts.
//
// Each iteration converts a whole sweep of points spread over the domain,
// so that no single branch (the centre, a pole) dominates; the items
// counter reports single conversions per second.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "console/mess.h"
#include "domain/region.h"
#include "map/maptran.h"

namespace {
// Every operator new of the process is counted, so that a sweep can report
// how many allocations one conversion makes (the per-point paths must make
// none).
std::atomic<long long> g_allocs{0};
} // namespace

// The replacement pair allocates with malloc and frees with free; GCC cannot
// see that the replaced operator new is the allocator behind these pointers.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void *operator new(std::size_t n) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void *p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept {
    std::free(p);
}
void operator delete(void *p, std::size_t) noexcept {
    std::free(p);
}

namespace {

struct Point {
    float a;
    float b;
};

// A 25 by 17 domain centred on 40 N 100 W with 120 km spacing, the domain
// of a typical command run; only the projection and its parameters differ.
DomainRecord make_domain(int proj) {
    DomainRecord d;
    DOM_init(&d);
    d.proj = proj;
    d.clat = 40.0f;
    d.clon = -100.0f;
    d.nx = 25;
    d.ny = 17;
    d.dx = 1.2f;
    d.dy = 1.2f;
    if (proj == DOM_PROJ_PS) {
        d.plat = 90.0f; // north polar aspect, true at 60 N
        d.plon = -100.0f;
        d.param1 = 60.0f;
    } else {
        d.plat = 40.0f; // secant cone, standard latitudes 30 N and 60 N
        d.plon = -100.0f;
        d.param1 = 30.0f;
        d.param2 = 60.0f;
    }
    return d;
}

void install(int proj) {
    // Errors only: the decoder and the set-up must not flood the output.
    MESS_set(MESS_LEVEL_SET_ALWAYS, MESS_ERROR);
    const DomainRecord d = make_domain(proj);
    MAP_domain(&d);
}

// Earth points over the domain: 20 to 60 N, 130 to 70 W.
std::vector<Point> earth_points() {
    std::vector<Point> pts;
    for (int i = 0; i <= 20; ++i) {
        for (int j = 0; j <= 30; ++j) {
            pts.push_back(
                {20.0f + 2.0f * static_cast<float>(i), -130.0f + 2.0f * static_cast<float>(j)});
        }
    }
    return pts;
}

// Grid points over the domain, including half steps.
std::vector<Point> grid_points() {
    std::vector<Point> pts;
    for (int i = 0; i <= 48; ++i) {
        for (int j = 0; j <= 32; ++j) {
            pts.push_back({0.5f * static_cast<float>(i), 0.5f * static_cast<float>(j)});
        }
    }
    return pts;
}

// Projection points of the earth sweep (inputs of the inverse transforms).
std::vector<Point> projection_points() {
    std::vector<Point> out;
    for (const Point &p : earth_points()) {
        Point q{};
        if (MAP_tran(p.a, p.b, &q.a, &q.b) == 1) {
            out.push_back(q);
        }
    }
    return out;
}

template <int (*Fn)(float, float, float *, float *)>
void sweep(benchmark::State &state, const std::vector<Point> &pts) {
    const long long allocs_before = g_allocs.load();
    for (auto _ : state) {
        for (const Point &p : pts) {
            float u = 0.0f;
            float v = 0.0f;
            benchmark::DoNotOptimize(Fn(p.a, p.b, &u, &v));
            benchmark::DoNotOptimize(u);
            benchmark::DoNotOptimize(v);
        }
    }
    const long long allocs = g_allocs.load() - allocs_before;
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pts.size()));
    state.counters["allocs_per_item"] = benchmark::Counter(
        static_cast<double>(allocs) /
        static_cast<double>(state.iterations() * static_cast<int64_t>(pts.size())));
}

void BM_MAP_tran(benchmark::State &state) {
    install(static_cast<int>(state.range(0)));
    sweep<MAP_tran>(state, earth_points());
}

void BM_MAP_untran(benchmark::State &state) {
    install(static_cast<int>(state.range(0)));
    sweep<MAP_untran>(state, projection_points());
}

void BM_MAP_grid_tran(benchmark::State &state) {
    install(static_cast<int>(state.range(0)));
    sweep<MAP_grid_tran>(state, grid_points());
}

void BM_MAP_grid_untran(benchmark::State &state) {
    install(static_cast<int>(state.range(0)));
    std::vector<Point> pts;
    for (const Point &g : grid_points()) {
        Point q{};
        MAP_grid_tran(g.a, g.b, &q.a, &q.b);
        pts.push_back(q);
    }
    sweep<MAP_grid_untran>(state, pts);
}

void BM_DOM_decode(benchmark::State &state) {
    MESS_set(MESS_LEVEL_SET_ALWAYS, MESS_ERROR);
    for (auto _ : state) {
        DomainRecord d;
        benchmark::DoNotOptimize(DOM_decode("ps,40,-100,25,17,1.2,1.2", &d));
        benchmark::DoNotOptimize(d);
    }
    state.SetItemsProcessed(state.iterations());
}

// Argument: the projection code (1 polar stereographic, 4 Lambert
// conformal).
void projections(benchmark::internal::Benchmark *b) {
    b->ArgName("proj")->Arg(DOM_PROJ_PS)->Arg(DOM_PROJ_LAMBERT);
}

} // namespace

BENCHMARK(BM_MAP_tran)->Apply(projections);
BENCHMARK(BM_MAP_untran)->Apply(projections);
BENCHMARK(BM_MAP_grid_tran)->Apply(projections);
BENCHMARK(BM_MAP_grid_untran)->Apply(projections);
BENCHMARK(BM_DOM_decode);
