// The projection module: one current projection, its set-up, the dispatch
// of every transform to its family, grid coordinates, the array forms and
// the plot-occupancy grid. The projections themselves live in the family
// files (see maptran_internal.h); every real kept in the state and every
// result is single precision, arithmetic is done in double, and the places
// where a formula rounds to 32 bits go through qmx::f32.
#include "map/maptran.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <new>

#include "console/mess.h"
#include "map/maptran_internal.h"
#include "map/maptran_testing.h"

namespace {

using namespace qmx::maptran;
namespace pc = qmx::proj;

// The satellite ellipsoid option: (polar / equatorial radius)^2 and the
// squared equatorial radius 63.78137^2 (6378.137 km), in 100-km units.
constexpr float kEarthRatio2 = 0.99330556f;
constexpr double kEquatorRadius2 = 4068.063;

// Map scale factor of the polar stereographic projection true at 60 degrees:
// 1 + sin 60 = 1.866.
constexpr double kPolarFactor = 1.866;

// The one current projection of the MAP_ functions.
State current;

bool is_map(int proj) {
    return proj >= pc::kPolarStereographic && proj <= pc::kSatellite;
}

// The grid conversions' failure: both outputs missing, status -1.
int grid_missing(float *a, float *b) {
    not_shown(a, b);
    return -1;
}

// A spacing of 0, an infinite or NaN spacing, limit or input gives no grid
// point: the caller sees missing, never NaN or an infinity.
int grid_result(float *a, float *b) {
    if (!std::isfinite(*a) || !std::isfinite(*b)) return grid_missing(a, b);
    return 0;
}

// Longitude into -180..180 by whole turns (every map projection does this
// first). Very large values are reduced with fmod, which is exact, so the
// loops never run long.
double normalise_lon(double lon) {
    if (!(std::fabs(lon) <= 3600.0)) lon = std::fmod(lon, 360.0);
    while (lon < -180.0)
        lon += 360.0;
    while (lon > 180.0)
        lon -= 360.0;
    return lon;
}

// The array forms on the current projection. The transforms derive its
// constants first, as the first per-point call would, so that the blocks
// (and the threads of a large array) only read it; the grid conversions use
// none of them.
size_t convert_array(BlockConversion fn, int ok, bool derive, size_t n, const float *a,
                     const float *b, float *x, float *y) {
    if (a == nullptr || b == nullptr || x == nullptr || y == nullptr || n == 0) return 0;
    if (derive) prepare(current);
    return convert_blocks(current, fn, ok, n, a, b, x, y);
}

} // namespace

namespace qmx::maptran {

State &state() {
    return current;
}

void install(State &st, const DomainRecord &record) {
    DomainRecord &d = st.domain;
    d = record;
    if (missing(d.plat)) d.plat = d.clat;
    if (missing(d.plon)) d.plon = d.clon;
    if (d.proj == pc::kPolarStereographic) {
        st.tlat1 = d.plat < 0.0f ? -60.0f : 60.0f;
        if (!missing(d.param1)) st.tlat1 = d.param1;
    } else if (d.proj == pc::kLambertConformal) {
        st.tlat1 = 30.0f;
        st.tlat2 = 60.0f;
        if (!missing(d.param1)) {
            st.tlat1 = d.param1;
            // A first standard latitude alone means a tangent cone.
            st.tlat2 = missing(d.param2) ? d.param1 : d.param2;
        }
    } else if (d.proj == pc::kSatellite) {
        if (!missing(d.param1)) {
            st.sat_rad = d.param1;
            st.sat_rad2 = f32(static_cast<double>(st.sat_rad) * st.sat_rad);
            st.sat_rad4 = f32(static_cast<double>(st.sat_rad2) * st.sat_rad2);
            st.sat2_earth2 = f32(st.sat_rad2 - kEquatorRadius2);
        } else {
            // Without a radius of its own a satellite domain gets 421.61,
            // not the 421.64 the module starts with: the two are different
            // stored defaults (a domain set up and the bare module), and
            // results of both exist. The other three are what the branch
            // above gives for 421.61.
            st.sat_rad = 421.61f;
            st.sat_rad2 = 177754.98f;
            st.sat_rad4 = 3.1596835e10f;
            st.sat2_earth2 = 173686.92f;
        }
    }
    st.xfactor = kMissingF;
    st.sat_ratio = kMissingF;
    st.earth_ratio2 = kEarthRatio2;
    set_limits(st);
}

void set_limits(State &st) {
    const DomainRecord &d = st.domain;
    if (!is_map(d.proj)) {
        set_frame_limits(st);
        return;
    }
    float xc = kMissingF;
    float yc = kMissingF;
    forward(st, &st, d.clat, d.clon, &xc, &yc);
    const double hx = f32((static_cast<double>(d.nx) - 1.0) * 0.5 * d.dx);
    const double hy = f32((static_cast<double>(d.ny) - 1.0) * 0.5 * d.dy);
    st.limits[0] = f32(xc - hx);
    st.limits[1] = f32(xc + hx);
    st.limits[2] = f32(yc - hy);
    st.limits[3] = f32(yc + hy);
}

void prepare(State &st) {
    switch (st.domain.proj) {
    case pc::kPolarStereographic:
        if (st.xfactor == kMissingF) derive_polar(st);
        break;
    case pc::kLambertConformal:
        if (st.xfactor == kMissingF) derive_lambert(st);
        break;
    case pc::kOrthographic:
    case pc::kGnomonic:
        if (st.xfactor == kMissingF) derive_azimuthal_origin(st);
        break;
    case pc::kLambertAzimuthal:
        if (!lambaz_ready(st)) derive_lambaz(st);
        break;
    case pc::kSatellite:
        if (st.sat_ratio == kMissingF) derive_satellite(st);
        break;
    case pc::kSkewT:
        if (st.xfactor == kMissingF) derive_skewt(st);
        break;
    case pc::kTephigram:
        if (st.xfactor == kMissingF) derive_tephigram(st);
        break;
    default:
        break;
    }
}

int forward(const State &st, State *derive, float lat_in, float lon_in, float *x, float *y) {
    const int proj = st.domain.proj;
    const double a = lat_in;
    if (proj == qmx::kMissing) {
        *x = lat_in;
        *y = lon_in;
        return 1;
    }
    if (!is_map(proj)) {
        if (derive != nullptr) prepare(*derive);
        return tran_frame(st, proj, a, lon_in, x, y);
    }
    // A point of the earth has finite coordinates; NaN or an infinity would
    // only carry NaN into both outputs.
    if (!std::isfinite(a) || !std::isfinite(static_cast<double>(lon_in))) return not_shown(x, y);
    if (derive != nullptr) prepare(*derive);
    const double lon = normalise_lon(lon_in);
    const double dlon = lon - st.domain.plon;
    switch (proj) {
    case pc::kPolarStereographic:
        return tran_polar(st, a, dlon, x, y);
    case pc::kLatLon:
        return tran_latlon(a, dlon, x, y);
    case pc::kMercator:
        return tran_mercator(st, a, dlon, x, y);
    case pc::kLambertConformal:
        return tran_lambert(st, a, lon, x, y);
    case pc::kOrthographic:
        return tran_ortho(st, a, dlon, x, y);
    case pc::kGnomonic:
        return tran_gnomonic(st, a, dlon, x, y);
    case pc::kMollweide:
        return tran_mollweide(a, dlon, x, y);
    case pc::kLambertAzimuthal:
        return tran_lambaz(st, a, dlon, x, y);
    default:
        return tran_satellite(st, a, dlon, x, y);
    }
}

int inverse(const State &st, State *derive, float x_in, float y_in, float *lat, float *lon) {
    const double x = x_in;
    const double y = y_in;
    const int proj = st.domain.proj;
    if (is_map(proj) && (!std::isfinite(x) || !std::isfinite(y))) return not_shown(lat, lon);
    if (derive != nullptr) prepare(*derive);
    switch (proj) {
    case pc::kPolarStereographic:
        return untran_polar(st, x, y, lat, lon);
    case pc::kLatLon:
        return untran_latlon(st, x, y, lat, lon);
    case pc::kMercator:
        return untran_mercator(st, x, y, lat, lon);
    case pc::kLambertConformal:
        return untran_lambert(st, x, y, lat, lon);
    case pc::kOrthographic:
        return untran_ortho(st, x, y, lat, lon);
    case pc::kGnomonic:
        return untran_gnomonic(st, x, y, lat, lon);
    case pc::kMollweide:
        return untran_mollweide(st, x, y, lat, lon);
    case pc::kLambertAzimuthal:
        return untran_lambaz(st, x, y, lat, lon);
    case pc::kSatellite:
        return untran_satellite(st, x, y, lat, lon);
    default:
        return untran_frame(st, proj, x, y, lat, lon);
    }
}

int grid_forward(const State &st, float gx, float gy, float *x, float *y) {
    if (gx == kMissingF) return grid_missing(x, y);
    *x = f32(static_cast<double>(gx) * st.domain.dx + st.limits[0]);
    *y = f32(static_cast<double>(st.limits[3]) - static_cast<double>(gy) * st.domain.dy);
    return grid_result(x, y);
}

int grid_inverse(const State &st, float x, float y, float *gx, float *gy) {
    if (x == kMissingF) return grid_missing(gx, gy);
    *gx = f32((static_cast<double>(x) - st.limits[0]) / st.domain.dx);
    *gy = f32((static_cast<double>(st.limits[3]) - y) / st.domain.dy);
    return grid_result(gx, gy);
}

int offset(const State &st, State *derive, float x, float y, float dir, float dist, float *xo,
           float *yo) {
    float lat = x;
    float lon = y;
    inverse(st, derive, x, y, &lat, &lon);
    // A starting point off the earth has no offset point.
    if (lat == kMissingF && lon == kMissingF) return not_shown(xo, yo);
    const double north = f32(dist * cosd(dir));
    const double east = f32(dist * sind(dir));
    const float lon2 = f32(lon + east / (cosd(lat) * kKmPerDegree));
    const float lat2 = f32(lat + north / kKmPerDegree);
    return forward(st, derive, lat2, lon2, xo, yo);
}

} // namespace qmx::maptran
namespace qmx::testing {

void reset_maptran() {
    current = State{};
}

} // namespace qmx::testing

extern "C" {

int MAP_domain(const DomainRecord *record) {
    if (record == nullptr) {
        current.domain.proj = qmx::kMissing;
        return -1;
    }
    install(current, *record);
    return 0;
}

int MAP_set_limits(void) {
    set_limits(current);
    return 0;
}

int MAP_tran_center(float *x, float *y) {
    return MAP_tran(current.domain.clat, current.domain.clon, x, y);
}

int MAP_proj_str(const char *text) {
    return DOM_proj_str(text);
}

DomainRecord *MAP_get_domain(DomainRecord *record) {
    if (record == nullptr) return &current.domain;
    *record = current.domain;
    return record;
}

int MAP_print_domain(void) {
    DOM_print(MESS_PRINT, &current.domain);
    return 0;
}

int MAP_proj(int code) {
    current.domain.proj = code;
    current.xfactor = kMissingF;
    current.sat_ratio = kMissingF;
    return 0;
}

int MAP_get_proj(void) {
    return current.domain.proj;
}

float MAP_get_clat(void) {
    return current.domain.clat;
}

float MAP_get_clon(void) {
    return current.domain.clon;
}

int MAP_proj_coord(const float *pair) {
    if (pair == nullptr || current.domain.proj != pc::kLambertConformal) return 0;
    current.domain.param1 = pair[0];
    current.tlat1 = pair[0];
    current.domain.param2 = pair[1];
    current.tlat2 = pair[1];
    return 0;
}

int MAP_coord(float lat, float lon) {
    current.domain.plat = lat;
    current.domain.plon = lon;
    current.xfactor = kMissingF;
    current.sat_ratio = kMissingF;
    return 0;
}

int MAP_get_limits(float *out) {
    for (int i = 0; i < 4; ++i)
        out[i] = current.limits[i];
    return 0;
}

int MAP_set_view(const float *in) {
    for (int i = 0; i < 4; ++i)
        current.view[i] = in[i];
    return 0;
}

int MAP_get_up_left(float *x, float *y) {
    *x = current.limits[0];
    *y = current.limits[3];
    return 0;
}

int MAP_in_domain(float x, float y) {
    if (current.domain.proj == qmx::kMissing) return 1;
    const float *l = current.limits;
    return (x >= l[0] && x <= l[1] && y >= l[2] && y <= l[3]) ? 1 : 0;
}

int MAP_in_grid_domain(float x, float y) {
    if (current.domain.proj == qmx::kMissing) return 1;
    const double mx = 3.0 * current.domain.dx;
    const double my = 3.0 * current.domain.dy;
    const float *l = current.limits;
    return (x >= l[0] - mx && x <= l[1] + mx && y >= l[2] - my && y <= l[3] + my) ? 1 : 0;
}

int MAP_tran(float lat, float lon, float *x, float *y) {
    return forward(current, &current, lat, lon, x, y);
}

int MAP_untran(float x, float y, float *lat, float *lon) {
    return inverse(current, &current, x, y, lat, lon);
}

int MAP_grid_tran(float gx, float gy, float *x, float *y) {
    return grid_forward(current, gx, gy, x, y);
}

int MAP_grid_untran(float x, float y, float *gx, float *gy) {
    return grid_inverse(current, x, y, gx, gy);
}

size_t MAP_tran_array(size_t n, const float *a, const float *b, float *x, float *y) {
    return convert_array(forward_block, 1, true, n, a, b, x, y);
}

size_t MAP_untran_array(size_t n, const float *a, const float *b, float *x, float *y) {
    return convert_array(inverse_block, 1, true, n, a, b, x, y);
}

size_t MAP_grid_tran_array(size_t n, const float *a, const float *b, float *x, float *y) {
    return convert_array(grid_forward_block, 0, false, n, a, b, x, y);
}

size_t MAP_grid_untran_array(size_t n, const float *a, const float *b, float *x, float *y) {
    return convert_array(grid_inverse_block, 0, false, n, a, b, x, y);
}

int MAP_tran_ep(float lat, float lon, float *point) {
    return MAP_tran(lat, lon, &point[0], &point[1]);
}

int MAP_tran_pe(float x, float y, float *point) {
    return MAP_untran(x, y, &point[0], &point[1]);
}

int MAP_domain_tran(const DomainRecord *from, const DomainRecord *to, float x, float y, float *xo,
                    float *yo) {
    if (from == nullptr || to == nullptr) {
        *xo = kMissingF;
        *yo = kMissingF;
        return 0;
    }
    *xo = x;
    *yo = y;
    if (DOM_comp(from, to) == 1) return 0;
    DomainRecord saved;
    MAP_get_domain(&saved);
    MAP_domain(from);
    MAP_untran(x, y, xo, yo);
    MAP_domain(to);
    // A point off the earth of the first domain stays missing: the missing
    // value would otherwise be projected as if it were a latitude.
    if (!(*xo == kMissingF && *yo == kMissingF)) MAP_tran(*xo, *yo, xo, yo);
    MAP_domain(&saved);
    return 0;
}

int MAP_offset(float x, float y, float dir, float dist, float *xo, float *yo) {
    return offset(current, &current, x, y, dir, dist, xo, yo);
}

float MAP_factor(float lat) {
    switch (current.domain.proj) {
    case pc::kPolarStereographic:
        return f32(kPolarFactor / (sind(lat) + 1.0));
    case pc::kLambertConformal:
        return current.domain.param3;
    default:
        return 1.0f;
    }
}

int MAP_set_plot_limit(int n) {
    current.grid_limit = n;
    return 0;
}

int MAP_plot_grid_init(void) {
    const int64_t nx = current.domain.nx;
    const int64_t ny = current.domain.ny;
    const int64_t l = current.grid_limit;
    current.grid.reset();
    current.plot_grid_len = 0;
    // A grid without points, or one too large to count, cannot be
    // allocated: the occupancy test is then off, as after a failed
    // allocation. Each product is checked before the next one is formed.
    if (nx <= 0 || ny <= 0 || l > 46340) return 0;
    int64_t len = nx * ny;
    if (len > INT32_MAX) return 0;
    if (l > 1) len = len * l * l;
    if (len > INT32_MAX) return 0;
    current.grid.reset(new (std::nothrow) int[static_cast<size_t>(len)]());
    if (current.grid) current.plot_grid_len = static_cast<int>(len);
    return 0;
}

int MAP_plot_grid(float x, float y) {
    const int l = current.grid_limit;
    if (l == 0 || !current.grid) return 1;
    float gx = 0.0f;
    float gy = 0.0f;
    MAP_grid_untran(x, y, &gx, &gy);
    const double nx = current.domain.nx;
    const double ny = current.domain.ny;
    if (!(gx >= 0.0f && gx <= nx - 1 && gy >= 0.0f && gy <= ny - 1)) return 0;
    double index;
    if (l >= 1) {
        index = std::trunc(gx * static_cast<double>(l) +
                           nx * l * std::trunc(gy * static_cast<double>(l)));
    } else if (l == -1) {
        return 1;
    } else {
        const double m = -static_cast<double>(l);
        index = std::trunc(gx / m + nx * std::trunc(gy / m));
    }
    // A domain changed since the grid was sized can point past it: such a
    // cell counts as taken rather than being written outside the array.
    if (!(index >= 0.0 && index < current.plot_grid_len)) return 0;
    int &cell = current.grid[static_cast<size_t>(index)];
    if (cell > 0) return 0;
    ++cell;
    return 1;
}

} // extern "C"
