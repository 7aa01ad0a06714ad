// The projection module's shared inside (internal, not installed): the
// state record, the constants every family of projections uses, the small
// degree helpers and the per-family transforms. Only the module's own files
// include it; the one State object lives in maptran.cpp and is handed to
// the family functions by reference.
//
// Files of the module:
//   maptran.cpp              set-up, dispatch, grid conversions, plot grid
//   maptran_conformal.cpp    polar stereographic, Mercator, Lambert conformal
//   maptran_azimuthal.cpp    orthographic, gnomonic, Lambert azimuthal
//                            equal-area, satellite view
//   maptran_world.cpp        latitude-longitude and Mollweide
//   maptran_frames.cpp       diagram and plot frames
//   maptran_direction.cpp    direction adjustment between true and grid north
//   maptran_array.cpp        the array forms: blocks of points, threads
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>

#include "domain/region.h"
#include "map/proj_codes_internal.h"
#include "util/missing_internal.h"
#include "util/tools.h"
#include "util/vecmath_internal.h"

namespace qmx::maptran {

using qmx::f32;
using qmx::kMissingD;
using qmx::kMissingF;

// The library's own degree factor: slightly above pi/180 (by about 2e-15
// relative). It is kept on purpose, digit for digit, so results agree with
// every stored result of the library. With it the cosine of "90 degrees" is
// about -3.4e-15 instead of 0, which would put a point exactly on an
// orthographic rim a hair behind it; kRimSlack absorbs that (see the
// orthographic transform).
inline constexpr double kDegToRad = 0.017453292519943334;
inline constexpr double kRadToDeg = 57.295779513082195;
inline constexpr double kTwoRadToDeg = 114.59155902616439;

// The earth of every map projection: a sphere of radius 6371.22 km, in the
// plane's units of 100 km. It is not the 63.713 of the great-circle distance
// formula (calc_earth_dist): the projections keep the radius their stored
// grids were made with, the distance formula the mean radius of its own
// source. Do not merge the two.
inline constexpr double kEarthRadius = 63.7122;

// One step of 1 km on the earth, in degrees of latitude: the direction
// steps and MAP_offset move by it.
inline constexpr double kKmPerDegree = 111.195;

// Every real kept here and every result is single precision (the
// interface's float); derived constants are marked -9999 until the first
// transform after a set-up derives them.
// The record of "no projection installed".
inline constexpr DomainRecord kNoDomain = {-9999,     kMissingF, kMissingF, kMissingF, 0.0f,
                                           0.0f,      0.0f,      0.0f,      kMissingF, kMissingF,
                                           kMissingF, kMissingF, -9999,     -9999,     0};

struct State {
    DomainRecord domain = kNoDomain;
    float xfactor = kMissingF; // -9999: derive at the next transform
    float yfactor = kMissingF;
    float tlat1 = 30.0f;
    float tlat2 = 60.0f;
    float scale = 0.0f;
    float mult = 0.0f;
    // The satellite radius before any satellite domain is installed: 421.64
    // (42164 km, the geostationary orbit). A satellite domain without its
    // own radius gets 421.61 instead (see MAP_domain); both numbers are
    // stored results of the library, so neither replaces the other.
    float sat_rad = 421.64f;
    float sat_rad2 = 177780.3f;
    float sat_rad4 = 3.1605832e10f;
    float sat2_earth2 = 173720.94f;
    float sat_ratio = kMissingF; // -9999: derive at the next transform
    float earth_ratio = kMissingF;
    float earth_ratio2 = kMissingF;
    float limits[4] = {kMissingF, kMissingF, kMissingF, kMissingF};
    float view[4] = {kMissingF, kMissingF, kMissingF, kMissingF};
    std::unique_ptr<int[]> grid;
    int grid_limit = 0;
    int plot_grid_len = 0;
    // Gnomonic: sin and cos of plat in full precision, derived together
    // with xfactor.
    double sin_plat = 0.0;
    double cos_plat = 1.0;
    // Lambert azimuthal: sin and cos of the plat whose bits are kept beside
    // them (derived again when plat changes).
    double lambaz_sin = 0.0;
    double lambaz_cos = 1.0;
    uint32_t lambaz_plat_bits = 0;
    bool lambaz_derived = false;
};

inline bool missing(double v) {
    return v == kMissingD;
}

inline double sind(double deg) {
    return std::sin(deg * kDegToRad);
}
inline double cosd(double deg) {
    return std::cos(deg * kDegToRad);
}
inline double tand(double deg) {
    return std::tan(deg * kDegToRad);
}
inline double atan2d(double a, double b) {
    return std::atan2(a, b) * kRadToDeg;
}

// The transforms' own degree helpers, on the library's elementary functions
// (util/vecmath_internal.h): the block kernels call the same functions over
// a block, so a point gets the same bits alone and in an array. The
// derivations, the direction adjustment and the diagram frames keep the C
// library's (sind and the others above): nothing runs them per point of an
// array.
inline double vsind(double deg) {
    return vm::sin(deg * kDegToRad);
}
inline double vcosd(double deg) {
    return vm::cos(deg * kDegToRad);
}
inline double vtand(double deg) {
    return vm::tan(deg * kDegToRad);
}
// Sine and cosine of one angle from one evaluation; the bits are those of
// vsind and vcosd.
inline void vsincosd(double deg, double &s, double &c) {
    vm::sincos(deg * kDegToRad, s, c);
}
inline double vatan2d(double a, double b) {
    return vm::atan2(a, b) * kRadToDeg;
}
// Arc sine that tolerates an argument a rounding step beyond +-1 (a float
// radius compared with the double one), where the true value is +-90.
inline double vasin_clamped(double v) {
    return vm::asin(v > 1.0 ? 1.0 : (v < -1.0 ? -1.0 : v));
}

// The one failure path of a transform: both outputs missing, status 0.
inline int not_shown(float *x, float *y) {
    *x = kMissingF;
    *y = kMissingF;
    return 0;
}

// A transform's result, each coordinate rounded to 32 bits: status 1.
inline int shown(float *x, float *y, double xv, double yv) {
    *x = f32(xv);
    *y = f32(yv);
    return 1;
}

// The module's one state (defined in maptran.cpp), for the files that work
// outside the per-point dispatch.
State &state();

// ---- The module's engine: every operation of the MAP_ functions on an
// explicit state, so that the one current projection of maptran.cpp and
// the reentrant domain objects share the same code and the same bits. ----

// maptran.cpp
// Installs a copy of `record` (MAP_domain without the null case): plat and
// plon default to the centre, the derived constants are marked and the
// limits recomputed.
void install(State &st, const DomainRecord &record);
// The domain rectangle from the domain (MAP_set_limits).
void set_limits(State &st);
// Derives the per-domain constants the current projection code marks as
// missing: what each family did at its first transform after a set-up.
// A state whose constants are derived is only read by the transforms.
void prepare(State &st);
// The transforms and grid conversions (MAP_tran, MAP_untran, MAP_grid_tran,
// MAP_grid_untran) on `st`. `derive` is the state to derive into before the
// projection's formula runs: &st for the current projection (derived at the
// first transform after a set-up, as always), null for a prepared state that
// is never written (a domain object shared between threads).
int forward(const State &st, State *derive, float lat, float lon, float *x, float *y);
int inverse(const State &st, State *derive, float x, float y, float *lat, float *lon);
int grid_forward(const State &st, float gx, float gy, float *x, float *y);
int grid_inverse(const State &st, float x, float y, float *gx, float *gy);
// MAP_offset on `st`.
int offset(const State &st, State *derive, float x, float y, float dir, float dist, float *xo,
           float *yo);

// maptran_direction.cpp: MAP_dir_adj and MAP_undir_adj on `st`.
float dir_adj(const State &st, State *derive, float dir, float x, float y);
float undir_adj(const State &st, State *derive, float dir, float x, float y);

// ---- Per-family derivations, run by prepare() ----
void derive_polar(State &st);
void derive_lambert(State &st);
void derive_azimuthal_origin(State &st);
bool lambaz_ready(const State &st);
void derive_lambaz(State &st);
void derive_satellite(State &st);
// The diagram factors from the view: false (nothing derived) while the view
// or the limits give no usable factor.
bool derive_skewt(State &st);
bool derive_tephigram(State &st);

// ---- Per-family transforms (forward: phi latitude, dlon longitude minus
// plon in -180..180 plus the wrap the dispatch leaves; inverse: plane
// point), on a prepared state. ----

// maptran_conformal.cpp
int tran_polar(const State &st, double phi, double dlon, float *x, float *y);
int untran_polar(const State &st, double x, double y, float *lat, float *lon);
int tran_mercator(const State &st, double phi, double dlon, float *x, float *y);
int untran_mercator(const State &st, double x, double y, float *lat, float *lon);
// The Lambert conformal forward transform takes the longitude itself: the
// cone's angle wraps against plon on its own.
int tran_lambert(const State &st, double phi, double lon, float *x, float *y);
int untran_lambert(const State &st, double x, double y, float *lat, float *lon);
// The angle (degrees) by which the grid's up turns from true north at the
// plane point (x, y) of a polar stereographic or Lambert conformal map.
double grid_turn(const State &st, double x, double y);

// maptran_azimuthal.cpp
int tran_ortho(const State &st, double phi, double dlon, float *x, float *y);
int untran_ortho(const State &st, double x, double y, float *lat, float *lon);
int tran_gnomonic(const State &st, double phi, double dlon, float *x, float *y);
int untran_gnomonic(const State &st, double x, double y, float *lat, float *lon);
int tran_lambaz(const State &st, double phi, double dlon, float *x, float *y);
int untran_lambaz(const State &st, double x, double y, float *lat, float *lon);
int tran_satellite(const State &st, double phi, double dlon, float *x, float *y);
int untran_satellite(const State &st, double x, double y, float *lat, float *lon);

// maptran_world.cpp
int tran_latlon(double phi, double dlon, float *x, float *y);
int untran_latlon(const State &st, double x, double y, float *lat, float *lon);
int tran_mollweide(double phi, double dlon, float *x, float *y);
int untran_mollweide(const State &st, double x, double y, float *lat, float *lon);

// maptran_frames.cpp: the data pair (a, b) of a diagram or plot frame to
// its plane point and back, and the frame's limits at set-up.
int tran_frame(const State &st, int proj, double a, double b, float *x, float *y);
int untran_frame(const State &st, int proj, double x, double y, float *a, float *b);
void set_frame_limits(State &st);

// ---- The array forms (maptran_array.cpp and the block kernels of the
// family files) ----
//
// Points go through the formulas kBlock at a time: a loop computes every
// angle of the block, the array forms of the library's elementary functions
// (vm::sin_n and the others) evaluate them, a last loop combines and
// rounds. All of it is arithmetic the compiler vectorises; each operation
// is the per-point code's own, in the same order, and the elementary
// functions give the same bits over a block as for one value, so every
// point gets the per-point bits. The kernels are built
// for the x86-64 baseline and for AVX2 and the loader picks one by the
// processor. AVX2 alone does not enable fused multiply-add (a separate
// feature), and -ffp-contract=off would forbid contracting anyway.
inline constexpr int kBlock = 16;

// The sanitizers get the baseline kernels only: the loader runs the
// resolver that picks a clone before a sanitizer's runtime is set up, and
// an instrumented resolver then crashes.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QMX_NO_CLONES
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QMX_NO_CLONES
#endif
#if defined(__x86_64__) && defined(__has_attribute) && !defined(QMX_NO_CLONES)
#if __has_attribute(target_clones)
#define QMX_BLOCK_KERNEL __attribute__((target_clones("avx2", "default")))
#endif
#endif
#ifndef QMX_BLOCK_KERNEL
#define QMX_BLOCK_KERNEL
#endif

// A forward kernel: m points (m <= kBlock) whose latitudes are finite and
// whose longitudes are already in -180..180 (lon, not lon - plon); writes
// x, y and each point's status into ok, as the family's per-point
// transform would.
using ForwardBlock = void (*)(const State &st, int m, const double *phi, const double *lon,
                              float *x, float *y, int *ok);
// An inverse kernel: m finite plane points.
using InverseBlock = void (*)(const State &st, int m, const double *x, const double *y, float *lat,
                              float *lon, int *ok);

void tran_polar_block(const State &st, int m, const double *phi, const double *lon, float *x,
                      float *y, int *ok);
void untran_polar_block(const State &st, int m, const double *x, const double *y, float *lat,
                        float *lon, int *ok);
void tran_mercator_block(const State &st, int m, const double *phi, const double *lon, float *x,
                         float *y, int *ok);
void untran_mercator_block(const State &st, int m, const double *x, const double *y, float *lat,
                           float *lon, int *ok);
void tran_lambert_block(const State &st, int m, const double *phi, const double *lon, float *x,
                        float *y, int *ok);
void untran_lambert_block(const State &st, int m, const double *x, const double *y, float *lat,
                          float *lon, int *ok);
void tran_ortho_block(const State &st, int m, const double *phi, const double *lon, float *x,
                      float *y, int *ok);
void untran_ortho_block(const State &st, int m, const double *x, const double *y, float *lat,
                        float *lon, int *ok);
void tran_gnomonic_block(const State &st, int m, const double *phi, const double *lon, float *x,
                         float *y, int *ok);
void untran_gnomonic_block(const State &st, int m, const double *x, const double *y, float *lat,
                           float *lon, int *ok);
void tran_lambaz_block(const State &st, int m, const double *phi, const double *lon, float *x,
                       float *y, int *ok);
void untran_lambaz_block(const State &st, int m, const double *x, const double *y, float *lat,
                         float *lon, int *ok);
void tran_satellite_block(const State &st, int m, const double *phi, const double *lon, float *x,
                          float *y, int *ok);
void untran_satellite_block(const State &st, int m, const double *x, const double *y, float *lat,
                            float *lon, int *ok);
void tran_latlon_block(const State &st, int m, const double *phi, const double *lon, float *x,
                       float *y, int *ok);
void untran_latlon_block(const State &st, int m, const double *x, const double *y, float *lat,
                         float *lon, int *ok);
void tran_mollweide_block(const State &st, int m, const double *phi, const double *lon, float *x,
                          float *y, int *ok);
void untran_mollweide_block(const State &st, int m, const double *x, const double *y, float *lat,
                            float *lon, int *ok);

// One block of the array forms on a prepared state (never written): m
// points (m <= kBlock), each point's outputs and status exactly those of
// forward, inverse, grid_forward or grid_inverse with a null derive. The
// outputs may be the inputs (each block is read whole before it is
// written).
void forward_block(const State &st, int m, const float *a, const float *b, float *x, float *y,
                   int *ok);
void inverse_block(const State &st, int m, const float *a, const float *b, float *x, float *y,
                   int *ok);
void grid_forward_block(const State &st, int m, const float *a, const float *b, float *x, float *y,
                        int *ok);
void grid_inverse_block(const State &st, int m, const float *a, const float *b, float *x, float *y,
                        int *ok);

// A whole array through one block conversion, counting the points whose
// status is `good`; above the split threshold the array is cut into parts
// converted on threads of their own (split_threads()). Every point is
// computed the same way whatever the split, so the bits never depend on it.
using BlockConversion = void (*)(const State &st, int m, const float *a, const float *b, float *x,
                                 float *y, int *ok);
size_t convert_blocks(const State &st, BlockConversion fn, int good, size_t n, const float *a,
                      const float *b, float *x, float *y);

// The number of threads an array of n points is split across: 1 below the
// threshold (65,536 points); above it the QMX_THREADS environment variable
// if it holds a number from 1 to 64, else the number of processors, and no
// more parts than leave each at least half the threshold.
int split_threads(size_t n);

} // namespace qmx::maptran
