// Speed of the location table: loading a generated station file in mode 3
// against reading the same file's lines alone, and the cost of one look-up
// by identifier (CTY_search) and by position (CTY_search_loc) for tables of
// 1,000 and 10,000 stations (hits must not grow with the table). Loading
// 80,000 stations that all share one WMO number against 80,000 distinct
// ones: entering a key must not walk its chain, so the two stay close.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "console/mess.h"
#include "domain/region.h"
#include "location/cty_tool.h"
#include "resource/resrc.h"
#include "util/tools.h"

namespace {

constexpr int kLineMax = 200;

struct Station {
    char id[10];
    float lat;
    float lon;
};

// A station file of n stations on a regular net over the earth (every
// station in a cell of its own), written once per size into a temporary
// directory that `file_path` names. With `shared_wmo` every station has the
// WMO number 99999 (as stations without a number of their own are filed).
struct BenchFile {
    std::string dir;
    std::string name;
    std::vector<Station> stations;

    BenchFile(int n, bool shared_wmo) {
        const std::string tag = std::to_string(n) + (shared_wmo ? "_shared" : "");
        dir = (std::filesystem::temp_directory_path() / ("qmx_cty_bench_" + tag)).string();
        std::filesystem::create_directories(dir);
        name = "bench" + tag + ".cty";
        // 200 stations a row, 400 beyond 200 rows: 200 rows of 0.7 degree
        // reach 69.3 N.
        const int per_row = n > 200 * 200 ? 400 : 200;
        FILE *fp = std::fopen((dir + "/" + name).c_str(), "w");
        for (int i = 0; i < n; ++i) {
            Station s{};
            std::snprintf(s.id, sizeof s.id, "S%05d", i);
            s.lat = static_cast<float>(-70.0 + (i / per_row) * 0.7);
            s.lon = static_cast<float>(-179.0 + (i % per_row) * (340.0 / per_row));
            std::fprintf(fp, "Station_%-12d XX XX %-9s %d %7.2f %8.2f %5d %05d 0\n", i, s.id,
                         1 + i % 9, static_cast<double>(s.lat), static_cast<double>(s.lon),
                         i % 3000, shared_wmo ? 99999 : 10000 + i);
            stations.push_back(s);
        }
        std::fclose(fp);
    }
    ~BenchFile() { std::filesystem::remove_all(dir); }
};

const BenchFile &bench_file(int n) {
    static BenchFile small(1000, false), large(10000, false);
    return n == 1000 ? small : large;
}

// 80,000 stations, with distinct WMO numbers (0) or all with 99999 (1).
const BenchFile &wmo_file(bool shared) {
    static BenchFile distinct(80000, false), same(80000, true);
    return shared ? same : distinct;
}

void load(const BenchFile &f) {
    MESS_set(MESS_LEVEL_SET_ALWAYS, MESS_ERROR);
    RES_put("file_path", f.dir.c_str());
    DomainRecord d; // the whole earth: every station is kept
    DOM_decode("ll,0,0,361,181,1,1", &d);
    CTY_store(f.name.c_str(), CTY_MODE_XY_LOC, &d, 9);
}

// The floor: every line of the file read with fgetnline and nothing else.
void BM_read_lines(benchmark::State &state) {
    const BenchFile &f = bench_file(static_cast<int>(state.range(0)));
    char buf[kLineMax + 1];
    for (auto _ : state) {
        FILE *fp = std::fopen((f.dir + "/" + f.name).c_str(), "r");
        int lines = 0;
        while (fgetnline(fp, buf, kLineMax) >= 0)
            ++lines;
        std::fclose(fp);
        benchmark::DoNotOptimize(lines);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The records alone, read with the location reader and kept nowhere.
void BM_CTY_read(benchmark::State &state) {
    const BenchFile &f = bench_file(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const int fd = CTY_open((f.dir + "/" + f.name).c_str(), 0, 0);
        CtyRecord rec{};
        int records = 0;
        while (CTY_read(fd, &rec) > 0)
            ++records;
        CTY_close(fd);
        benchmark::DoNotOptimize(records);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The whole load in mode 3: read, filter, project, enter with three keys.
void BM_CTY_store(benchmark::State &state) {
    const BenchFile &f = bench_file(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        load(f);
        state.PauseTiming();
        CTY_clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The whole load in mode 3 of 80,000 stations, by WMO number distinct or
// shared: the shared number puts every station into one chain of key 2.
void BM_CTY_store_wmo(benchmark::State &state) {
    const BenchFile &f = wmo_file(state.range(0) != 0);
    for (auto _ : state) {
        load(f);
        state.PauseTiming();
        CTY_clear();
        state.ResumeTiming();
    }
    state.SetLabel(state.range(0) != 0 ? "one WMO number" : "distinct WMO numbers");
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(f.stations.size()));
}

// Look-ups cycling through every station of a loaded table; each must hit.
template <typename LookUp> void look_ups(benchmark::State &state, LookUp look_up) {
    const BenchFile &f = bench_file(static_cast<int>(state.range(0)));
    load(f);
    size_t i = 0;
    long long hits = 0;
    for (auto _ : state) {
        hits += look_up(f.stations[i]);
        if (++i == f.stations.size()) i = 0;
    }
    if (hits != static_cast<long long>(state.iterations())) state.SkipWithError("a look-up missed");
    CTY_clear();
}

void BM_CTY_search(benchmark::State &state) {
    CtyPosition out{};
    look_ups(state, [&](const Station &s) { return CTY_search(s.id, &out); });
}

// A tenth of a degree north of the station: found in ring 1.
void BM_CTY_search_loc(benchmark::State &state) {
    CtyPosition out{};
    look_ups(state, [&](const Station &s) { return CTY_search_loc(s.lat + 0.1f, s.lon, &out); });
}

} // namespace

BENCHMARK(BM_read_lines)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CTY_read)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CTY_store)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CTY_store_wmo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CTY_search)->Arg(1000)->Arg(10000);
BENCHMARK(BM_CTY_search_loc)->Arg(1000)->Arg(10000);
