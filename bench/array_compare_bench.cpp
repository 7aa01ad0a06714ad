// The array forms side by side with an independent projection engine: for
// each of the nine map projections, forward and inverse, 1,000,000 points
// inside a typical domain of that projection, converted
//   - by MAP_tran_array / MAP_untran_array on one thread (QMX_THREADS=1),
//   - by the same on two threads (QMX_THREADS=2),
//   - by the per-point MAP_tran / MAP_untran in a loop,
//   - by PROJ's proj_trans_generic on arrays of the same points (a sphere
//     of 6371.22 km, as the library),
// all in the same run, each the best of several repetitions (wall clock).
// Printed: ns per point and the ratios PROJ / array (goals: at least 4 on
// one thread, at least 7 on two).
//
//   build-bench/bench/array_compare_bench [repetitions]
//
// On a shared machine the times are noisy; the ratios, measured back to
// back in one run, are the figures to compare.
#include <proj.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_domain.h"
#include "console/mess.h"
#include "domain/region.h"
#include "map/maptran.h"

namespace {

constexpr size_t kPoints = 1000000;
constexpr double kD = M_PI / 180.0;

struct Case {
    const char *name;
    int proj;
    float clat, clon;
    float param1, param2;
    const char *proj_string;
    double lat0, lat1, lon0, lon1; // where the points lie
};

const Case kCases[] = {
    {"polar stereographic", 1, 60, -100, 60, -9999,
     "+proj=stere +lat_0=90 +lat_ts=60 +lon_0=-100 +R=6371220", 30, 80, -150, -50},
    {"latitude-longitude", 2, 0, 0, -9999, -9999, "+proj=eqc +R=6371220", -80, 80, -170, 170},
    {"Mercator", 3, 20, -60, -9999, -9999, "+proj=merc +lon_0=-60 +R=6371220", -10, 50, -100, -20},
    {"Lambert conformal", 4, 40, -100, 30, 60,
     "+proj=lcc +lat_1=30 +lat_2=60 +lat_0=40 +lon_0=-100 +R=6371220", 20, 60, -130, -70},
    {"orthographic", 5, 40, -100, -9999, -9999, "+proj=ortho +lat_0=40 +lon_0=-100 +R=6371220", 10,
     70, -140, -60},
    {"gnomonic", 6, 40, -100, -9999, -9999, "+proj=gnom +lat_0=40 +lon_0=-100 +R=6371220", 20, 60,
     -130, -70},
    {"Mollweide", 7, 0, 0, -9999, -9999, "+proj=moll +lon_0=0 +R=6371220", -80, 80, -170, 170},
    {"Lambert azimuthal", 8, 40, -100, -9999, -9999, "+proj=laea +lat_0=40 +lon_0=-100 +R=6371220",
     10, 70, -140, -60},
    {"satellite", 9, 0, -75, -9999, -9999, "+proj=geos +h=35789780 +lon_0=-75 +sweep=x +R=6371220",
     -60, 60, -135, -15},
};

void install(const Case &c) {
    bench::install_domain(c.proj, c.clat, c.clon, c.param1, c.param2);
}

// Visible earth points of the case's box (every engine does full work)
// and their plane points.
void make_points(const Case &c, std::vector<float> &lat, std::vector<float> &lon,
                 std::vector<float> &x, std::vector<float> &y) {
    std::mt19937 gen(12345);
    std::uniform_real_distribution<double> ulat(c.lat0, c.lat1);
    std::uniform_real_distribution<double> ulon(c.lon0, c.lon1);
    lat.clear();
    lon.clear();
    while (lat.size() < kPoints) {
        const float a = static_cast<float>(ulat(gen));
        const float b = static_cast<float>(ulon(gen));
        float u = 0.0f;
        float v = 0.0f;
        if (MAP_tran(a, b, &u, &v) == 1) {
            lat.push_back(a);
            lon.push_back(b);
        }
    }
    x.resize(kPoints);
    y.resize(kPoints);
    MAP_tran_array(kPoints, lat.data(), lon.data(), x.data(), y.data());
}

template <class F> double best_ns(int reps, F &&run) {
    double best = 1e300;
    for (int r = 0; r < reps; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        run();
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::nano>(t1 - t0).count());
    }
    return best / static_cast<double>(kPoints);
}

struct ProjDeleter {
    void operator()(PJ *p) const { proj_destroy(p); }
};

volatile float sink;

} // namespace

int main(int argc, char **argv) {
    const int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    MESS_set(MESS_LEVEL_SET_ALWAYS, MESS_ERROR);
    std::printf("%-34s %9s %9s %9s %9s %10s %10s\n", "projection, direction", "array 1t",
                "array 2t", "per-point", "PROJ", "PROJ/1t", "PROJ/2t");
    std::vector<float> lat, lon, x, y, u(kPoints), v(kPoints);
    std::vector<double> pa(kPoints), pb(kPoints);
    for (const Case &c : kCases) {
        install(c);
        make_points(c, lat, lon, x, y);
        std::unique_ptr<PJ, ProjDeleter> pj(proj_create(PJ_DEFAULT_CTX, c.proj_string));
        if (!pj) {
            std::printf("%s: proj_create failed\n", c.name);
            continue;
        }
        // PROJ's inverse takes PROJ's own plane points of the same earth
        // points (its plane differs from the library's in origin and scale
        // for some projections), computed once outside the clock.
        std::vector<double> fx(kPoints), fy(kPoints);
        for (size_t i = 0; i < kPoints; ++i) {
            fx[i] = lon[i] * kD;
            fy[i] = lat[i] * kD;
        }
        proj_trans_generic(pj.get(), PJ_FWD, fx.data(), sizeof(double), kPoints, fy.data(),
                           sizeof(double), kPoints, nullptr, 0, 0, nullptr, 0, 0);
        for (int d = 0; d < 2; ++d) {
            const bool fwd = d == 0;
            const std::vector<float> &a = fwd ? lat : x;
            const std::vector<float> &b = fwd ? lon : y;
            auto array = [&] {
                if (fwd) {
                    MAP_tran_array(kPoints, a.data(), b.data(), u.data(), v.data());
                } else {
                    MAP_untran_array(kPoints, a.data(), b.data(), u.data(), v.data());
                }
                sink = u[kPoints / 2];
            };
            setenv("QMX_THREADS", "1", 1);
            const double one = best_ns(reps, array);
            setenv("QMX_THREADS", "2", 1);
            const double two = best_ns(reps, array);
            const double point = best_ns(reps, [&] {
                for (size_t i = 0; i < kPoints; ++i) {
                    if (fwd) {
                        MAP_tran(a[i], b[i], &u[i], &v[i]);
                    } else {
                        MAP_untran(a[i], b[i], &u[i], &v[i]);
                    }
                }
                sink = u[kPoints / 2];
            });
            // PROJ works in place on (lon, lat) in radians or (x, y) in
            // metres: the inputs are laid out again before each repetition,
            // outside the clock.
            double proj = 1e300;
            for (int r = 0; r < reps; ++r) {
                for (size_t i = 0; i < kPoints; ++i) {
                    if (fwd) {
                        pa[i] = lon[i] * kD;
                        pb[i] = lat[i] * kD;
                    } else {
                        pa[i] = fx[i];
                        pb[i] = fy[i];
                    }
                }
                proj = std::min(proj, best_ns(1, [&] {
                                    proj_trans_generic(pj.get(), fwd ? PJ_FWD : PJ_INV, pa.data(),
                                                       sizeof(double), kPoints, pb.data(),
                                                       sizeof(double), kPoints, nullptr, 0, 0,
                                                       nullptr, 0, 0);
                                }));
            }
            std::printf("%-34s %6.1f ns %6.1f ns %6.1f ns %6.1f ns %9.2fx %9.2fx\n",
                        (std::string(c.name) + (fwd ? ", forward" : ", inverse")).c_str(), one, two,
                        point, proj, proj / one, proj / two);
            std::fflush(stdout);
        }
    }
    unsetenv("QMX_THREADS");
    return 0;
}
