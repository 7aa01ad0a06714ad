// Many points in one run: the cost of converting 100,000 points through the
// stream form of the command (`dezevir -pd DOMAIN earth2proj @FILE`), the
// whole process included, next to PROJ's `proj` converting the same points
// with the equivalent string (README, "Projections and their PROJ strings").
// Both run as child processes with their output sent to /dev/null; wall time
// is what a script waits for. The PROJ case is skipped when `proj` is not
// on the search path.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char **environ;

namespace {

constexpr int kPoints = 100000;
constexpr const char *kDomain = "ps,40,-100,25,17,1.2,1.2";
const std::vector<std::string> kProjArgs = {"proj",        "-f",         "%.6f",
                                            "+proj=stere", "+lat_0=90",  "+lat_ts=60",
                                            "+lon_0=-100", "+R=6371220", "+to_meter=100000"};

struct Inputs {
    std::string dir;
    std::string latlon; // "lat,lon" lines for dezevir
    std::string lonlat; // "lon lat" lines for proj
};

// The same points in both orders, a fixed pseudo-random spread over the
// domain's region (20..60 N, 130..60 W).
const Inputs &inputs() {
    static const Inputs in = [] {
        Inputs r;
        char tmpl[] = "/tmp/qmx-stream-bench.XXXXXX";
        if (mkdtemp(tmpl) == nullptr) std::abort();
        r.dir = tmpl;
        r.latlon = r.dir + "/latlon.txt";
        r.lonlat = r.dir + "/lonlat.txt";
        FILE *a = std::fopen(r.latlon.c_str(), "w");
        FILE *b = std::fopen(r.lonlat.c_str(), "w");
        if (a == nullptr || b == nullptr) std::abort();
        unsigned int seed = 12345u;
        for (int i = 0; i < kPoints; ++i) {
            seed = seed * 1103515245u + 12345u;
            const double lat = 20.0 + 40.0 * ((seed >> 8) % 100000u) / 100000.0;
            seed = seed * 1103515245u + 12345u;
            const double lon = -130.0 + 70.0 * ((seed >> 8) % 100000u) / 100000.0;
            std::fprintf(a, "%.4f,%.4f\n", lat, lon);
            std::fprintf(b, "%.4f %.4f\n", lon, lat);
        }
        std::fclose(a);
        std::fclose(b);
        return r;
    }();
    return in;
}

// Runs argv (found along PATH when `search`) with standard output to
// /dev/null; true when it exited with 0.
bool run(const std::vector<std::string> &args, bool search) {
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = search ? posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ)
                          : posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_DezevirStream(benchmark::State &state) {
    const Inputs &in = inputs();
    setenv("qmxdefault", in.dir.c_str(), 1); // no defaults file of the machine
    const std::vector<std::string> args = {QMX_DEZEVIR, "-pd", kDomain, "earth2proj",
                                           "@" + in.latlon};
    for (auto _ : state) {
        if (!run(args, false)) {
            state.SkipWithError("dezevir failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_DezevirStream)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProjStream(benchmark::State &state) {
    const Inputs &in = inputs();
    std::vector<std::string> args = kProjArgs;
    args.push_back(in.lonlat);
    for (auto _ : state) {
        if (!run(args, true)) {
            state.SkipWithError("proj is not installed or failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_ProjStream)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
