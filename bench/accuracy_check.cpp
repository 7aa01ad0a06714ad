// Accuracy of the map projections against an independent double-precision
// engine (PROJ on the same sphere of 6371.22 km), and the agreement of the
// array forms with the per-point functions.
//
// For each of the nine map projections, in a typical domain (those of
// array_compare_bench.cpp), N random earth points of a box in the domain
// (default 10,000,000; the first argument overrides; fixed seed) go
//   - forward through MAP_tran and MAP_tran_array, and through PROJ from
//     the same float input promoted to double;
//   - inverse from PROJ's forward image of each point, rounded to a float
//     on the library's plane, through MAP_untran and MAP_untran_array, and
//     through PROJ from that float promoted to double.
// One line per projection and direction:
//   points     points converted (inverse: those PROJ projects);
//   vis        points one side shows and the other does not;
//   array      points whose array result differs in any bit from the
//              per-point one (must be 0);
//   max m, rms m  distance to the reference: metres on the plane forward,
//              metres on the earth inverse (dlat R and dlon R cos lat);
//   max/mean ulp  the error of each output in float ulps of the reference
//              value (correct rounding is within 0.5);
//   >1, >2     outputs more than 1 and 2 ulps off.
// The output depends on nothing but the code: run it before and after a
// change of the formulas and compare the tables.
//
//   build-bench/bench/accuracy_check [points]
//
// The library's degree is 0.017453292519943334 rad, 2e-15 relative above
// pi/180; against float precision the difference is nothing.
#include <proj.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_domain.h"
#include "console/mess.h"
#include "domain/region.h"
#include "map/maptran.h"

namespace {

constexpr double kD = M_PI / 180.0;
constexpr double kR = 6371220.0;             // the library's sphere, metres
constexpr double kMetresPerDegree = kR * kD; // along a great circle
constexpr float kSatRadius = 421.61f;        // a satellite domain's default, 100 km
constexpr size_t kChunk = 1 << 20;           // points converted per call

// How the library's plane maps to PROJ's output.
enum class Plane {
    metres,  // units of 100 km
    degrees, // latitude-longitude: PROJ's radius is 180/pi, its output degrees
    scan,    // the satellite: tangents of the scan angles times the distance
             // from the earth's centre; PROJ gives the angles times the
             // height above the surface (east-west scan first: sweep y)
};

struct Case {
    const char *name;
    int proj;
    float clat, clon;
    float param1, param2;
    const char *proj_string; // without the radius (and the satellite height)
    Plane plane;
    double radius;                 // PROJ's sphere
    double lat0, lat1, lon0, lon1; // where the points lie
};

// The library's Mollweide is the usual one scaled by 1/sqrt 2.
const Case kCases[] = {
    {"polar stereographic", 1, 60, -100, 60, -9999, "+proj=stere +lat_0=90 +lat_ts=60 +lon_0=-100",
     Plane::metres, kR, 30, 80, -150, -50},
    {"latitude-longitude", 2, 0, 0, -9999, -9999, "+proj=eqc", Plane::degrees, 180.0 / M_PI, -80,
     80, -170, 170},
    {"Mercator", 3, 20, -60, -9999, -9999, "+proj=merc +lon_0=-60", Plane::metres, kR, -10, 50,
     -100, -20},
    {"Lambert conformal", 4, 40, -100, 30, 60,
     "+proj=lcc +lat_1=30 +lat_2=60 +lat_0=90 +lon_0=-100", Plane::metres, kR, 20, 60, -130, -70},
    {"orthographic", 5, 40, -100, -9999, -9999, "+proj=ortho +lat_0=40 +lon_0=-100", Plane::metres,
     kR, 10, 70, -140, -60},
    {"gnomonic", 6, 40, -100, -9999, -9999, "+proj=gnom +lat_0=40 +lon_0=-100", Plane::metres, kR,
     20, 60, -130, -70},
    {"Mollweide", 7, 0, 0, -9999, -9999, "+proj=moll +lon_0=0", Plane::metres, kR / M_SQRT2, -80,
     80, -170, 170},
    {"Lambert azimuthal", 8, 40, -100, -9999, -9999, "+proj=laea +lat_0=40 +lon_0=-100",
     Plane::metres, kR, 10, 70, -140, -60},
    {"satellite", 9, 0, -75, -9999, -9999, "+proj=geos +lon_0=-75 +sweep=y", Plane::scan, kR, -60,
     60, -135, -15},
};

const double kSatHeight = static_cast<double>(kSatRadius) * 1e5 - kR;

double to_plane(const Case &c, double v) {
    switch (c.plane) {
    case Plane::metres:
        return v * 1e-5;
    case Plane::degrees:
        return v;
    case Plane::scan:
        return std::tan(v / kSatHeight) * static_cast<double>(kSatRadius);
    }
    return v;
}

double from_plane(const Case &c, double v) {
    switch (c.plane) {
    case Plane::metres:
        return v * 1e5;
    case Plane::degrees:
        return v;
    case Plane::scan:
        return std::atan(v / static_cast<double>(kSatRadius)) * kSatHeight;
    }
    return v;
}

double metres_per_unit(const Case &c) {
    return c.plane == Plane::degrees ? kMetresPerDegree : 1e5;
}

std::string proj_string(const Case &c) {
    char extra[80];
    if (c.plane == Plane::scan) {
        std::snprintf(extra, sizeof extra, " +R=%.17g +h=%.17g", c.radius, kSatHeight);
    } else {
        std::snprintf(extra, sizeof extra, " +R=%.17g", c.radius);
    }
    return c.proj_string + std::string(extra);
}

void install(const Case &c) {
    bench::install_domain(c.proj, c.clat, c.clon, c.param1, c.param2);
}

// splitmix64: the same numbers on every platform, unlike the standard
// distributions.
struct Random {
    uint64_t s = 0x5eed2024ull;
    double uniform(double lo, double hi) {
        uint64_t z = (s += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        z ^= z >> 31;
        return lo + (hi - lo) * static_cast<double>(z >> 11) * 0x1p-53;
    }
};

uint32_t bits(float v) {
    uint32_t u = 0;
    std::memcpy(&u, &v, sizeof u);
    return u;
}

// The spacing of floats at the magnitude of v.
double float_ulp(double v) {
    const double a = std::fabs(v);
    if (a < static_cast<double>(FLT_MIN)) return 0x1p-149;
    int e = 0;
    std::frexp(a, &e); // a = m 2^e, 0.5 <= m < 1
    return std::ldexp(1.0, e - 24);
}

struct Stats {
    size_t points = 0, compared = 0, visibility = 0, array = 0;
    double max_m = 0, sum_m2 = 0;
    double max_ulp = 0, sum_ulp = 0;
    size_t outputs = 0, beyond1 = 0, beyond2 = 0;

    void output(double got, double ref) {
        const double u = std::fabs(got - ref) / float_ulp(ref);
        max_ulp = std::max(max_ulp, u);
        sum_ulp += u;
        ++outputs;
        beyond1 += u > 1.0;
        beyond2 += u > 2.0;
    }
    void distance(double m) {
        max_m = std::max(max_m, m);
        sum_m2 += m * m;
        ++compared;
    }
    void print(const std::string &label) const {
        std::printf("%-31s %9zu %6zu %6zu %10.3g %10.3g %9.3g %9.4f %9zu %9zu\n", label.c_str(),
                    points, visibility, array, max_m, compared ? std::sqrt(sum_m2 / compared) : 0.0,
                    max_ulp, outputs ? sum_ulp / outputs : 0.0, beyond1, beyond2);
    }
};

struct ProjDeleter {
    void operator()(PJ *p) const { proj_destroy(p); }
};

void proj_run(PJ *pj, PJ_DIRECTION dir, std::vector<double> &a, std::vector<double> &b) {
    proj_trans_generic(pj, dir, a.data(), sizeof(double), a.size(), b.data(), sizeof(double),
                       b.size(), nullptr, 0, 0, nullptr, 0, 0);
    proj_errno_reset(pj);
}

// Per-point results against the array form's, bit for bit.
size_t array_differs(const std::vector<float> &u, const std::vector<float> &v,
                     const std::vector<float> &ua, const std::vector<float> &va) {
    size_t n = 0;
    for (size_t i = 0; i < u.size(); ++i) {
        n += bits(u[i]) != bits(ua[i]) || bits(v[i]) != bits(va[i]);
    }
    return n;
}

} // namespace

int main(int argc, char **argv) {
    const size_t total = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 10000000;
    MESS_set(MESS_LEVEL_SET_ALWAYS, MESS_ERROR);
    std::printf("%zu random points per projection\n", total);
    std::printf("%-31s %9s %6s %6s %10s %10s %9s %9s %9s %9s\n", "projection, direction", "points",
                "vis", "array", "max m", "rms m", "max ulp", "mean ulp", ">1 ulp", ">2 ulp");
    for (const Case &c : kCases) {
        install(c);
        std::unique_ptr<PJ, ProjDeleter> pj(proj_create(PJ_DEFAULT_CTX, proj_string(c).c_str()));
        if (!pj) {
            std::printf("%s: proj_create failed\n", c.name);
            return 1;
        }
        Stats fwd, inv;
        Random rnd;
        // u, v: the per-point outputs (x, y forward; lat, lon inverse);
        // ua, va: the array form's.
        std::vector<float> lat, lon, u, v, ua, va, px, py;
        std::vector<double> ra, rb;
        for (size_t done = 0; done < total;) {
            const size_t m = std::min(kChunk, total - done);
            lat.resize(m);
            lon.resize(m);
            for (size_t i = 0; i < m; ++i) {
                lat[i] = static_cast<float>(rnd.uniform(c.lat0, c.lat1));
                lon[i] = static_cast<float>(rnd.uniform(c.lon0, c.lon1));
            }

            // Forward.
            u.resize(m);
            v.resize(m);
            ua.resize(m);
            va.resize(m);
            std::vector<int> shown(m);
            for (size_t i = 0; i < m; ++i) {
                shown[i] = MAP_tran(lat[i], lon[i], &u[i], &v[i]);
            }
            MAP_tran_array(m, lat.data(), lon.data(), ua.data(), va.data());
            fwd.array += array_differs(u, v, ua, va);
            ra.resize(m);
            rb.resize(m);
            for (size_t i = 0; i < m; ++i) {
                ra[i] = static_cast<double>(lon[i]) * kD;
                rb[i] = static_cast<double>(lat[i]) * kD;
            }
            proj_run(pj.get(), PJ_FWD, ra, rb);
            fwd.points += m;
            px.clear();
            py.clear();
            for (size_t i = 0; i < m; ++i) {
                const bool ref_shown = std::isfinite(ra[i]) && std::isfinite(rb[i]);
                if (ref_shown != (shown[i] == 1)) ++fwd.visibility;
                if (!ref_shown) continue;
                const double rx = to_plane(c, ra[i]);
                const double ry = to_plane(c, rb[i]);
                // The inverse starts from the reference image on the plane.
                px.push_back(static_cast<float>(rx));
                py.push_back(static_cast<float>(ry));
                if (shown[i] != 1) continue;
                fwd.output(u[i], rx);
                fwd.output(v[i], ry);
                const double dx = static_cast<double>(u[i]) - rx;
                const double dy = static_cast<double>(v[i]) - ry;
                fwd.distance(std::hypot(dx, dy) * metres_per_unit(c));
            }

            // Inverse.
            const size_t k = px.size();
            u.resize(k);
            v.resize(k);
            ua.resize(k);
            va.resize(k);
            shown.resize(k);
            for (size_t i = 0; i < k; ++i) {
                shown[i] = MAP_untran(px[i], py[i], &u[i], &v[i]);
            }
            MAP_untran_array(k, px.data(), py.data(), ua.data(), va.data());
            inv.array += array_differs(u, v, ua, va);
            ra.resize(k);
            rb.resize(k);
            for (size_t i = 0; i < k; ++i) {
                ra[i] = from_plane(c, px[i]);
                rb[i] = from_plane(c, py[i]);
            }
            proj_run(pj.get(), PJ_INV, ra, rb);
            inv.points += k;
            for (size_t i = 0; i < k; ++i) {
                const bool ref_shown = std::isfinite(ra[i]) && std::isfinite(rb[i]);
                if (ref_shown != (shown[i] == 1)) ++inv.visibility;
                if (!ref_shown || shown[i] != 1) continue;
                const double rlat = rb[i] / kD;
                double rlon = ra[i] / kD;
                // The library does not wrap its longitudes; PROJ does.
                rlon += 360.0 * std::round((static_cast<double>(v[i]) - rlon) / 360.0);
                inv.output(u[i], rlat);
                inv.output(v[i], rlon);
                const double dn = (static_cast<double>(u[i]) - rlat) * kMetresPerDegree;
                const double de =
                    (static_cast<double>(v[i]) - rlon) * kMetresPerDegree * std::cos(rb[i]);
                inv.distance(std::hypot(dn, de));
            }
            done += m;
        }
        fwd.print(std::string(c.name) + ", forward");
        inv.print(std::string(c.name) + ", inverse");
        std::fflush(stdout);
    }
    return 0;
}
