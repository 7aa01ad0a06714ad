// Throughput of the reentrant domain interface's array conversions on one
// and on two threads, each thread with its own domain object: with nothing
// shared but the read-only code, two threads on two cores should convert
// close to twice the points per second of one.
//
//   build-bench/bench/domain_threads_bench --benchmark_counters_tabular=true
//
// Compare items_per_second of the /threads:2 row with the /threads:1 row of
// the same projection (real time: the wall clock both threads share).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "map/domain_object.h"

namespace {

constexpr size_t kPoints = 1000000;

const char *const kDomains[] = {
    "ps,40,-100,25,17,1.2,1.2", "ll,0,20,73,37,5,5",    "me,10,-60,25,17,2,2",
    "lc,40,-95,50,40,0.8,0.8",  "or,40,-100,25,17,2,2", "gn,40,-100,25,17,1,1",
    "mo,0,-100,25,17,5,5",      "la,40,-100,25,17,1,1", "sat:0:-75:421.61:1,30,-85,25,17,5,5",
};

// Earth points inside the domain: grid points spread over it, converted
// once to earth coordinates.
void points(const qmx_domain *d, std::vector<float> &lat, std::vector<float> &lon) {
    DomainRecord rec;
    qmx_domain_record(d, &rec);
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> gx(0.0f, static_cast<float>(rec.nx - 1));
    std::uniform_real_distribution<float> gy(0.0f, static_cast<float>(rec.ny - 1));
    std::vector<float> a(kPoints), b(kPoints);
    for (size_t i = 0; i < kPoints; ++i) {
        a[i] = gx(gen);
        b[i] = gy(gen);
    }
    lat.resize(kPoints);
    lon.resize(kPoints);
    qmx_domain_grid_to_earth_array(d, kPoints, a.data(), b.data(), lat.data(), lon.data());
}

void BM_EarthToProjArray(benchmark::State &state) {
    const char *text = kDomains[state.range(0)];
    // Each thread its own object and its own buffers.
    qmx_domain *d = qmx_domain_create(text, nullptr, nullptr, 0);
    if (d == nullptr) {
        state.SkipWithError("domain not created");
        return;
    }
    std::vector<float> lat, lon;
    points(d, lat, lon);
    std::vector<float> x(kPoints), y(kPoints);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            qmx_domain_earth_to_proj_array(d, kPoints, lat.data(), lon.data(), x.data(), y.data()));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kPoints));
    state.SetLabel(text);
    qmx_domain_free(d);
}

void BM_ProjToEarthArray(benchmark::State &state) {
    const char *text = kDomains[state.range(0)];
    qmx_domain *d = qmx_domain_create(text, nullptr, nullptr, 0);
    if (d == nullptr) {
        state.SkipWithError("domain not created");
        return;
    }
    std::vector<float> lat, lon;
    points(d, lat, lon);
    std::vector<float> x(kPoints), y(kPoints);
    qmx_domain_earth_to_proj_array(d, kPoints, lat.data(), lon.data(), x.data(), y.data());
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            qmx_domain_proj_to_earth_array(d, kPoints, x.data(), y.data(), lat.data(), lon.data()));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kPoints));
    state.SetLabel(text);
    qmx_domain_free(d);
}

} // namespace

BENCHMARK(BM_EarthToProjArray)->DenseRange(0, 8)->Threads(1)->Threads(2)->UseRealTime();
BENCHMARK(BM_ProjToEarthArray)->DenseRange(0, 8)->Threads(1)->Threads(2)->UseRealTime();
