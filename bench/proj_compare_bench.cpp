// The per-point transforms side by side with an independent projection
// engine (PROJ's proj_trans on the same points, on a sphere of 6371.22 km)
// and with the bare double-precision formula written out inline (the
// floor a per-point call can approach).
//
// For each of the nine map projections and both directions: 1,000 points
// inside a typical domain of that projection, ns per point for the
// library, for proj_trans and for the inline formula, and two ratios:
//   speed vs PROJ   = proj_trans ns / library ns        (goal >= 1.5)
//   vs inline + 3ns = library ns / (inline ns + 3 ns)   (goal <= 1.25)
// The 3 ns is the cost of one call through the C interface.
//
// Run briefly, with medians of interleaved repetitions, e.g.
//   proj_compare_bench --benchmark_repetitions=5
//       --benchmark_enable_random_interleaving=true --benchmark_min_time=0.05
// (one line).
// The table is printed after Google Benchmark's own report.
#include <benchmark/benchmark.h>
#include <proj.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_domain.h"
#include "console/mess.h"
#include "domain/region.h"
#include "map/maptran.h"

namespace {

// The Earth radius of 6371.22 km divided by 100 km, so the inline formulas give plane coordinates
// in the same units; the PROJ strings state the same sphere in metres (+R=6371220).
constexpr double kR = 63.7122; // 100-km units, as the library
// Degrees to radians; the formulas divide by it to turn radians back into degrees.
constexpr double kD = M_PI / 180.0;
// Added to the inline time in the second ratio of the table; for example, library 6 ns against
// inline 2 ns gives 6 / (2 + 3) = 1.20x.
constexpr double kCallNs = 3.0;
constexpr int kPoints = 1000;

// A point as two doubles: latitude and longitude in degrees for earth points, x and y for plane
// points.
struct Pt {
    double a;
    double b;
};

// ---- The inline formulas (Snyder 1987, sphere, plain double) ----

struct Polar {
    // The scale is set so that the map is true at 60 N: at lat 60 the radius is k * tan(15 deg) =
    // 118.89 * 0.268, about 31.9.
    double k = kR * (1.0 + std::sin(60.0 * kD));
    double lon0 = -100.0;
    bool fwd(double lat, double lon, double &x, double &y) const {
        // The distance from the pole in the plane; it grows from 0 at the pole towards infinity
        // near the south pole.
        const double r = k * std::tan((90.0 - lat) * 0.5 * kD);
        const double dl = (lon - lon0) * kD;
        x = r * std::sin(dl);
        y = -r * std::cos(dl);
        return true;
    }
    bool inv(double x, double y, double &lat, double &lon) const {
        const double r = std::sqrt(x * x + y * y);
        lat = 90.0 - 2.0 * std::atan(r / k) / kD;
        // The argument order (x, -y) undoes x = r sin dl and y = -r cos dl, so lon0 points
        // straight down from the pole.
        lon = lon0 + std::atan2(x, -y) / kD;
        return true;
    }
};

// x and y stay in degrees; there is no kR factor here.
struct LatLon {
    double lon0 = 0.0;
    bool fwd(double lat, double lon, double &x, double &y) const {
        double dl = lon - lon0;
        // Only one turn is added or removed, so a longitude is brought into -180..180 only when it
        // lies within 540 degrees of lon0; with lon0 = 0, lon 190 becomes -170. The inverse does
        // no wrapping.
        if (dl > 180.0) dl -= 360.0;
        if (dl < -180.0) dl += 360.0;
        x = dl;
        y = lat;
        return true;
    }
    bool inv(double x, double y, double &lat, double &lon) const {
        lat = y;
        lon = x + lon0;
        return true;
    }
};

// Cylindrical and true at the equator; the case's -10..50 latitude range keeps the logarithm
// finite.
struct Mercator {
    double lon0 = -60.0;
    bool fwd(double lat, double lon, double &x, double &y) const {
        x = kR * (lon - lon0) * kD;
        y = kR * std::log(std::tan(M_PI / 4.0 + lat * kD / 2.0));
        return true;
    }
    bool inv(double x, double y, double &lat, double &lon) const {
        // The inverse Gudermannian: at y = 0 this gives 90 - 2 * 45 = 0.
        lat = 90.0 - 2.0 * std::atan(std::exp(-y / kR)) / kD;
        lon = x / (kR * kD) + lon0;
        return true;
    }
};

// Conformal cone cut at 30 and 60 N; the constructor derives the cone constant n and the radius
// factor rf once.
struct Lambert {
    double n = 0.0;
    double rf = 0.0;
    double lon0 = -100.0;
    Lambert() {
        const double p1 = 30.0 * kD;
        const double p2 = 60.0 * kD;
        // The cone constant from the two standard parallels; n lies strictly between 0 and 1, and
        // that keeps the pow and the 1/n of the inverse finite.
        n = std::log(std::cos(p1) / std::cos(p2)) /
            std::log(std::tan(M_PI / 4 + p2 / 2) / std::tan(M_PI / 4 + p1 / 2));
        // Chosen so that the parallel p1 gets a radius of R cos p1 / n, keeping 30 N true to
        // scale.
        rf = kR * std::cos(p1) * std::pow(std::tan(M_PI / 4 + p1 / 2), n) / n;
    }
    bool fwd(double lat, double lon, double &x, double &y) const {
        // tan(pi/4 - lat/2) is the reciprocal of tan(pi/4 + lat/2), so rho shrinks as lat grows,
        // and the origin is the cone's apex rather than lat 40. Only timing is compared, so the
        // outputs need not match the library's or PROJ's.
        const double rho = rf * std::pow(std::tan(M_PI / 4 - lat * kD / 2), n);
        const double th = n * (lon - lon0) * kD;
        x = rho * std::sin(th);
        y = -rho * std::cos(th);
        return true;
    }
    bool inv(double x, double y, double &lat, double &lon) const {
        const double rho = std::sqrt(x * x + y * y);
        const double th = std::atan2(x, -y);
        // (rho / rf)^(1/n) recovers tan(pi/4 - lat/2), and lat = 90 - 2 atan of it in degrees.
        lat = 90.0 - 2.0 * std::atan(std::pow(rho / rf, 1.0 / n)) / kD;
        lon = th / n / kD + lon0;
        return true;
    }
};

// Shared by the centred azimuthal views.
struct Centre {
    // The sine and cosine of the 40 N centre, computed once per formula object and not in the
    // timed loop.
    double s0 = std::sin(40.0 * kD);
    double c0 = std::cos(40.0 * kD);
    double lon0 = -100.0;
};

struct Ortho : Centre {
    bool fwd(double lat, double lon, double &x, double &y) const {
        const double sl = std::sin(lat * kD), cl = std::cos(lat * kD);
        const double sd = std::sin((lon - lon0) * kD), cd = std::cos((lon - lon0) * kD);
        // The cosine of the angular distance from the centre; when it is negative the point is on
        // the far hemisphere and gets no plane position.
        if (s0 * sl + c0 * cl * cd < 0.0) return false;
        x = kR * cl * sd;
        y = kR * (c0 * sl - s0 * cl * cd);
        return true;
    }
    bool inv(double x, double y, double &lat, double &lon) const {
        // z is R cos c, the height of the point toward the viewer; a negative q is outside the
        // disc of radius kR.
        const double q = kR * kR - x * x - y * y;
        if (q < 0.0) return false;
        const double z = std::sqrt(q);
        lat = std::asin((z * s0 + y * c0) / kR) / kD;
        lon = lon0 + std::atan2(x, z * c0 - y * s0) / kD;
        return true;
    }
};

struct Gnomonic : Centre {
    bool fwd(double lat, double lon, double &x, double &y) const {
        const double sl = std::sin(lat * kD), cl = std::cos(lat * kD);
        const double sd = std::sin((lon - lon0) * kD), cd = std::cos((lon - lon0) * kD);
        const double cosc = s0 * sl + c0 * cl * cd;
        // Zero is rejected too, because the scale kR / cosc is infinite on the horizon.
        if (cosc <= 0.0) return false;
        const double k = kR / cosc;
        x = k * cl * sd;
        y = k * (c0 * sl - s0 * cl * cd);
        return true;
    }
    bool inv(double x, double y, double &lat, double &lon) const {
        const double rho = std::sqrt(x * x + y * y);
        const double c = std::atan(rho / kR);
        const double sc = std::sin(c), cc = std::cos(c);
        lat = std::asin(cc * s0 + y * sc * c0 / rho) / kD;
        lon = lon0 + std::atan2(x * sc, rho * c0 * cc - y * s0 * sc) / kD;
        return true;
    }
};

struct LambertAzimuthal : Centre {
    bool fwd(double lat, double lon, double &x, double &y) const {
        const double sl = std::sin(lat * kD), cl = std::cos(lat * kD);
        const double sd = std::sin((lon - lon0) * kD), cd = std::cos((lon - lon0) * kD);
        const double cosc = s0 * sl + c0 * cl * cd;
        // Only the exact antipode is rejected, where 1 + cosc is zero; every other point of the
        // sphere maps inside the disc of radius 2 kR.
        if (cosc == -1.0) return false;
        const double k = kR * std::sqrt(2.0 / (1.0 + cosc));
        x = k * cl * sd;
        y = k * (c0 * sl - s0 * cl * cd);
        return true;
    }
    bool inv(double x, double y, double &lat, double &lon) const {
        const double rho = std::sqrt(x * x + y * y);
        // The whole sphere lies within 2 kR of the centre, and the asin below needs its argument
        // to be at most 1.
        if (rho > 2.0 * kR) return false;
        const double c = 2.0 * std::asin(rho / (2.0 * kR));
        const double sc = std::sin(c), cc = std::cos(c);
        lat = std::asin(cc * s0 + y * sc * c0 / rho) / kD;
        lon = lon0 + std::atan2(x * sc, rho * c0 * cc - y * s0 * sc) / kD;
        return true;
    }
};

struct Mollweide {
    double lon0 = 0.0;
    bool fwd(double lat, double lon, double &x, double &y) const {
        double t = lat * kD;
        const double k = M_PI * std::sin(t);
        // Newton steps on t + sin t = pi sin(lat), where t is twice the auxiliary angle: at most
        // 15 steps, stopping once a step is below 1e-10. The case's +-80 latitude keeps 1 + cos t
        // away from zero.
        for (int i = 0; i < 15; ++i) {
            const double d = -(t + std::sin(t) - k) / (1.0 + std::cos(t));
            t += d;
            if (std::fabs(d) < 1e-10) break;
        }
        const double th = t / 2.0;
        // lon / 90 scales a half-turn of 180 degrees to 2, and the inverse undoes the same factors
        // with y / kR and 90 x.
        x = kR * (lon - lon0) / 90.0 * std::cos(th);
        y = kR * std::sin(th);
        return true;
    }
    bool inv(double x, double y, double &lat, double &lon) const {
        const double th = std::asin(y / kR);
        lat = std::asin((2.0 * th + std::sin(2.0 * th)) / M_PI) / kD;
        lon = lon0 + 90.0 * x / (kR * std::cos(th));
        return true;
    }
};

struct Satellite {
    // The satellite's distance from the Earth's centre in 100-km units: the geos case's +h of
    // 357.8978 plus +R of 63.7122.
    double sat = 421.61;
    double lon0 = -75.0;
    bool fwd(double lat, double lon, double &x, double &y) const {
        const double sl = std::sin(lat * kD), cl = std::cos(lat * kD);
        const double sd = std::sin((lon - lon0) * kD), cd = std::cos((lon - lon0) * kD);
        const double cc = cl * cd;
        // A point is seen only when cos lat * cos dl is at least kR / sat, that is, when it is
        // inside the cap visible from the satellite.
        if (kR / sat > cc) return false;
        const double dd = sat - kR * cc;
        const double e = kR * sd * cl;
        x = e / dd * sat;
        y = kR * sl / std::sqrt(dd * dd + e * e) * sat;
        return true;
    }
    bool inv(double x, double y, double &lat, double &lon) const {
        const double ax = std::atan(x / sat), ay = std::atan(y / sat);
        const double cx = std::cos(ax), cy = std::cos(ay);
        const double a = cx * sat * cy;
        // The discriminant of the ray-sphere intersection; when it is negative the line of sight
        // misses the Earth.
        const double d = a * a - (sat * sat - kR * kR);
        if (d < 0.0) return false;
        // The nearer of the two intersections, the side facing the satellite; xx, yy and zz are
        // then earth-centred coordinates.
        const double t = a - std::sqrt(d);
        const double xx = sat - cx * t * cy;
        const double yy = std::sin(ax) * t * cy;
        const double zz = std::sin(ay) * t;
        lat = std::atan2(zz, std::sqrt(xx * xx + yy * yy)) / kD;
        lon = std::atan2(yy, xx) / kD + lon0;
        return true;
    }
};

// ---- The cases ----

struct Case {
    // The row name, joined with the direction and engine, forms the benchmark names that main
    // registers and the table looks up.
    const char *name;
    int proj;
    float clat, clon;
    float param1, param2;
    const char *proj_string;
    double lat0, lat1, lon0, lon1; // where the 1,000 points lie
};

// The order must match kInline, since main indexes both with the same k.
const Case kCases[] = {
    {"polar stereographic", DOM_PROJ_PS, 60, -100, 60, -9999,
     "+proj=stere +lat_0=90 +lat_ts=60 +lon_0=-100 +R=6371220", 30, 80, -150, -50},
    {"latitude-longitude", DOM_PROJ_LATLON, 0, 0, -9999, -9999, "+proj=eqc +R=6371220", -80, 80,
     -170, 170},
    {"Mercator", DOM_PROJ_MERCATOR, 20, -60, -9999, -9999, "+proj=merc +lon_0=-60 +R=6371220", -10,
     50, -100, -20},
    {"Lambert conformal", DOM_PROJ_LAMBERT, 40, -100, 30, 60,
     "+proj=lcc +lat_1=30 +lat_2=60 +lat_0=40 +lon_0=-100 +R=6371220", 20, 60, -130, -70},
    {"orthographic", DOM_PROJ_ORTHOGRAPHIC, 40, -100, -9999, -9999,
     "+proj=ortho +lat_0=40 +lon_0=-100 +R=6371220", 10, 70, -140, -60},
    {"gnomonic", DOM_PROJ_GNOMONIC, 40, -100, -9999, -9999,
     "+proj=gnom +lat_0=40 +lon_0=-100 +R=6371220", 20, 60, -130, -70},
    {"Mollweide", DOM_PROJ_MOLLWEIDE, 0, 0, -9999, -9999, "+proj=moll +lon_0=0 +R=6371220", -80, 80,
     -170, 170},
    {"Lambert azimuthal", DOM_PROJ_LAMBERT_AZIMUTHAL, 40, -100, -9999, -9999,
     "+proj=laea +lat_0=40 +lon_0=-100 +R=6371220", 10, 70, -140, -60},
    {"satellite", DOM_PROJ_SATELLITE, 0, -75, -9999, -9999,
     "+proj=geos +h=35789780 +lon_0=-75 +sweep=x +R=6371220", -60, 60, -135, -15},
};

// The library's transforms use the domain installed last, with messages cut to errors so that
// nothing is printed during the runs.
void install(const Case &c) {
    MESS_set(MESS_LEVEL_SET_ALWAYS, MESS_ERROR);
    bench::install_domain(c.proj, c.clat, c.clon, c.param1, c.param2);
}

std::vector<Pt> earth_points(const Case &c) {
    // A fixed seed gives each engine of a case the same 1,000 points.
    std::mt19937 gen(12345);
    std::uniform_real_distribution<double> lat(c.lat0, c.lat1);
    std::uniform_real_distribution<double> lon(c.lon0, c.lon1);
    std::vector<Pt> pts;
    install(c);
    // The box must contain points the library accepts, or this loop does not end.
    while (pts.size() < kPoints) {
        // Rounded through float so that the inline formulas and PROJ see exactly the values the
        // library gets.
        const Pt p{static_cast<float>(lat(gen)), static_cast<float>(lon(gen))};
        float x = 0.0f;
        float y = 0.0f;
        if (MAP_tran(static_cast<float>(p.a), static_cast<float>(p.b), &x, &y) == 1) {
            pts.push_back(p); // visible points only: every engine does full work
        }
    }
    return pts;
}

// The library's plane coordinates of those points, used as the inputs of the inverse runs by the
// library and the inline formulas.
std::vector<Pt> plane_points(const Case &c, const std::vector<Pt> &earth) {
    install(c);
    std::vector<Pt> out;
    for (const Pt &p : earth) {
        float x = 0.0f;
        float y = 0.0f;
        // The result is not checked, because every earth point was already accepted by this same
        // forward transform.
        MAP_tran(static_cast<float>(p.a), static_cast<float>(p.b), &x, &y);
        out.push_back({x, y});
    }
    return out;
}

// ---- The three engines ----

void run_library(benchmark::State &state, const Case &c, bool forward) {
    const std::vector<Pt> earth = earth_points(c);
    const std::vector<Pt> plane = plane_points(c, earth);
    // Copied to float before timing so that no conversion falls inside the timed loop.
    std::vector<float> a(kPoints), b(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        const Pt &p = forward ? earth[i] : plane[i];
        a[i] = static_cast<float>(p.a);
        b[i] = static_cast<float>(p.b);
    }
    // The timed calls run against this case's domain.
    install(c);
    for (auto _ : state) {
        for (int i = 0; i < kPoints; ++i) {
            float u = 0.0f;
            float v = 0.0f;
            if (forward) {
                // DoNotOptimize on the status and on both outputs keeps the compiler from dropping
                // calls whose results are unused.
                benchmark::DoNotOptimize(MAP_tran(a[i], b[i], &u, &v));
            } else {
                benchmark::DoNotOptimize(MAP_untran(a[i], b[i], &u, &v));
            }
            benchmark::DoNotOptimize(u);
            benchmark::DoNotOptimize(v);
        }
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

// Lets unique_ptr free the PJ object with proj_destroy when the run ends, including on the error
// return.
struct ProjDeleter {
    void operator()(PJ *p) const { proj_destroy(p); }
};

void run_proj(benchmark::State &state, const Case &c, bool forward) {
    const std::vector<Pt> earth = earth_points(c);
    std::unique_ptr<PJ, ProjDeleter> pj(proj_create(PJ_DEFAULT_CTX, c.proj_string));
    if (!pj) {
        state.SkipWithError("proj_create failed");
        return;
    }
    std::vector<PJ_COORD> in(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        // proj_coord takes longitude first, in radians, for a "+proj=" string.
        PJ_COORD g = proj_coord(earth[i].b * kD, earth[i].a * kD, 0, 0);
        // Inverse runs start from PROJ's own forward results, so PROJ inverts its own plane
        // coordinates.
        in[i] = forward ? g : proj_trans(pj.get(), PJ_FWD, g);
    }
    const PJ_DIRECTION dir = forward ? PJ_FWD : PJ_INV;
    for (auto _ : state) {
        for (int i = 0; i < kPoints; ++i) {
            PJ_COORD out = proj_trans(pj.get(), dir, in[i]);
            benchmark::DoNotOptimize(out);
        }
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

// The same harness for every formula struct; the type is fixed at compile time, so calls to fwd
// and inv can be inlined.
template <class Formula> void run_inline(benchmark::State &state, const Case &c, bool forward) {
    const std::vector<Pt> earth = earth_points(c);
    const std::vector<Pt> plane = plane_points(c, earth);
    const std::vector<Pt> &in = forward ? earth : plane;
    // Built outside the loop, so Lambert's constant setup is not timed.
    const Formula f;
    for (auto _ : state) {
        for (const Pt &p : in) {
            double u = 0.0;
            double v = 0.0;
            const bool ok = forward ? f.fwd(p.a, p.b, u, v) : f.inv(p.a, p.b, u, v);
            benchmark::DoNotOptimize(ok);
            benchmark::DoNotOptimize(u);
            benchmark::DoNotOptimize(v);
        }
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

using Runner = void (*)(benchmark::State &, const Case &, bool);
// One instantiation per case, in kCases order.
const Runner kInline[] = {
    run_inline<Polar>,    run_inline<LatLon>,   run_inline<Mercator>,  run_inline<Lambert>,
    run_inline<Ortho>,    run_inline<Gnomonic>, run_inline<Mollweide>, run_inline<LambertAzimuthal>,
    run_inline<Satellite>};

// Collects the ns per point (CPU time: the cores are shared) of every run,
// the medians when repeated.
class TableReporter : public benchmark::ConsoleReporter {
  public:
    // Nanoseconds per point by benchmark name; the table in main reads it after all runs.
    std::map<std::string, double> ns;
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            if (r.error_occurred) continue;
            // Of the aggregates only the median is kept; the mean, standard deviation and cv are
            // skipped.
            const bool median = r.aggregate_name == "median";
            if (r.run_type == Run::RT_Aggregate && !median) continue;
            const std::string name = r.run_name.function_name;
            // Single runs fill the table until a median replaces them.
            if (median || !ns.count(name) || !have_median[name]) {
                // The time per iteration covers kPoints calls; for example, 4500 ns / 1000 = 4.5
                // ns per point. Until a median arrives, the latest single run wins.
                ns[name] = r.GetAdjustedCPUTime() / kPoints;
                have_median[name] = median;
            }
        }
    }

  private:
    // True once a name holds a median, which later single runs must not overwrite.
    std::map<std::string, bool> have_median;
};

} // namespace

int main(int argc, char **argv) {
    const char *dirs[] = {"forward", "inverse"};
    // Registers 9 cases x 2 directions x 3 engines = 54 benchmarks, named "<case> <direction>
    // <engine>".
    for (size_t k = 0; k < std::size(kCases); ++k) {
        const Case &c = kCases[k];
        for (int d = 0; d < 2; ++d) {
            const bool fwd = d == 0;
            const std::string base = std::string(c.name) + " " + dirs[d] + " ";
            benchmark::RegisterBenchmark((base + "library").c_str(), run_library, c, fwd);
            benchmark::RegisterBenchmark((base + "proj_trans").c_str(), run_proj, c, fwd);
            benchmark::RegisterBenchmark((base + "inline").c_str(), kInline[k], c, fwd);
        }
    }
    benchmark::Initialize(&argc, argv);
    // Registration comes before Initialize; an unknown flag ends the program with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%-34s %9s %11s %9s %13s %15s\n", "projection, direction", "library",
                "proj_trans", "inline", "speed vs PROJ", "vs inline + 3ns");
    for (const Case &c : kCases) {
        for (const char *dir : dirs) {
            const std::string base = std::string(c.name) + " " + dir + " ";
            // A row is printed only when its library run reported, for example when a filter left
            // it out.
            if (!reporter.ns.count(base + "library")) continue;
            const double lib = reporter.ns[base + "library"];
            // A missing or failed engine gives NaN, and its ratio then prints as nan.
            const double pj =
                reporter.ns.count(base + "proj_trans") ? reporter.ns[base + "proj_trans"] : NAN;
            const double in =
                reporter.ns.count(base + "inline") ? reporter.ns[base + "inline"] : NAN;
            // Speed vs PROJ divides PROJ's time by the library's: 15 ns against 6 ns prints 2.50x.
            std::printf("%-34s %6.1f ns %8.1f ns %6.1f ns %12.2fx %14.2fx\n",
                        (std::string(c.name) + ", " + dir).c_str(), lib, pj, in, pj / lib,
                        lib / (in + kCallNs));
        }
    }
    return 0;
}
