// The array forms of the projection engine: points in blocks of kBlock
// through the families' block kernels, and large arrays split across
// threads. Every point gets exactly the bits of the per-point engine: a
// block the kernels cannot take as it stands (a NaN, an infinity, a
// longitude beyond one turn either way) goes through the per-point code.
#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>

#include "map/maptran_internal.h"
#include "map/maptran_testing.h"
#include "util/parallel_internal.h"

namespace qmx::maptran {

namespace {

namespace pc = qmx::proj;

// The split threshold of util/parallel_internal.h; the tests lower it.
std::atomic<size_t> split_threshold{qmx::parallel::kSplitThreshold};

ForwardBlock forward_kernel(int proj) {
    switch (proj) {
    case pc::kPolarStereographic:
        return tran_polar_block;
    case pc::kLatLon:
        return tran_latlon_block;
    case pc::kMercator:
        return tran_mercator_block;
    case pc::kLambertConformal:
        return tran_lambert_block;
    case pc::kOrthographic:
        return tran_ortho_block;
    case pc::kGnomonic:
        return tran_gnomonic_block;
    case pc::kMollweide:
        return tran_mollweide_block;
    case pc::kLambertAzimuthal:
        return tran_lambaz_block;
    case pc::kSatellite:
        return tran_satellite_block;
    default:
        return nullptr;
    }
}

InverseBlock inverse_kernel(int proj) {
    switch (proj) {
    case pc::kPolarStereographic:
        return untran_polar_block;
    case pc::kLatLon:
        return untran_latlon_block;
    case pc::kMercator:
        return untran_mercator_block;
    case pc::kLambertConformal:
        return untran_lambert_block;
    case pc::kOrthographic:
        return untran_ortho_block;
    case pc::kGnomonic:
        return untran_gnomonic_block;
    case pc::kMollweide:
        return untran_mollweide_block;
    case pc::kLambertAzimuthal:
        return untran_lambaz_block;
    case pc::kSatellite:
        return untran_satellite_block;
    default:
        return nullptr;
    }
}

// x - x is 0 for a finite x and NaN otherwise: a finiteness test the
// vectoriser takes.
inline bool finite(double v) {
    return v - v == 0.0;
}

// The block's latitudes and longitudes in double, the longitudes brought
// into -180..180. Within one turn either way (|lon| <= 540) the per-point
// normalisation adds or takes 360 at most once, which the two selects
// repeat exactly; false when a point is beyond that or not finite.
QMX_BLOCK_KERNEL
bool earth_block(int m, const float *a, const float *b, double *phi, double *lon) {
    int bad = 0;
    for (int i = 0; i < m; ++i) {
        const double p = a[i];
        double l = b[i];
        bad |= finite(p) ? 0 : 1;
        bad |= l >= -540.0 && l <= 540.0 ? 0 : 1;
        l = l < -180.0 ? l + 360.0 : l;
        l = l > 180.0 ? l - 360.0 : l;
        phi[i] = p;
        lon[i] = l;
    }
    return bad == 0;
}

QMX_BLOCK_KERNEL
bool plane_block(int m, const float *a, const float *b, double *x, double *y) {
    int bad = 0;
    for (int i = 0; i < m; ++i) {
        x[i] = a[i];
        y[i] = b[i];
        bad |= finite(x[i]) ? 0 : 1;
        bad |= finite(y[i]) ? 0 : 1;
    }
    return bad == 0;
}

// The part [begin, end) of an array through one block conversion.
size_t convert_range(const State &st, BlockConversion fn, int good, size_t begin, size_t end,
                     const float *a, const float *b, float *x, float *y) {
    size_t done = 0;
    int ok[kBlock];
    for (size_t i = begin; i < end; i += kBlock) {
        const int m = static_cast<int>(std::min<size_t>(kBlock, end - i));
        fn(st, m, a + i, b + i, x + i, y + i, ok);
        for (int k = 0; k < m; ++k)
            done += ok[k] == good ? 1 : 0;
    }
    return done;
}

} // namespace

void forward_block(const State &st, int m, const float *a, const float *b, float *x, float *y,
                   int *ok) {
    const ForwardBlock kernel = forward_kernel(st.domain.proj);
    double phi[kBlock];
    double lon[kBlock];
    if (kernel != nullptr && earth_block(m, a, b, phi, lon)) {
        kernel(st, m, phi, lon, x, y, ok);
        return;
    }
    for (int i = 0; i < m; ++i)
        ok[i] = forward(st, nullptr, a[i], b[i], &x[i], &y[i]);
}

void inverse_block(const State &st, int m, const float *a, const float *b, float *x, float *y,
                   int *ok) {
    const InverseBlock kernel = inverse_kernel(st.domain.proj);
    double u[kBlock];
    double v[kBlock];
    if (kernel != nullptr && plane_block(m, a, b, u, v)) {
        kernel(st, m, u, v, x, y, ok);
        return;
    }
    for (int i = 0; i < m; ++i)
        ok[i] = inverse(st, nullptr, a[i], b[i], &x[i], &y[i]);
}

// grid_forward and grid_inverse over a block: -1 and the missing pair for a
// missing input or a result that is not finite, else 0.
QMX_BLOCK_KERNEL
void grid_forward_block(const State &st, int m, const float *a, const float *b, float *x, float *y,
                        int *ok) {
    const double dx = st.domain.dx;
    const double dy = st.domain.dy;
    const double left = st.limits[0];
    const double top = st.limits[3];
    for (int i = 0; i < m; ++i) {
        const float gx = a[i];
        const float xv = f32(static_cast<double>(gx) * dx + left);
        const float yv = f32(top - static_cast<double>(b[i]) * dy);
        const bool good = gx != kMissingF && std::fabs(xv) <= FLT_MAX && std::fabs(yv) <= FLT_MAX;
        x[i] = good ? xv : kMissingF;
        y[i] = good ? yv : kMissingF;
        ok[i] = good ? 0 : -1;
    }
}

QMX_BLOCK_KERNEL
void grid_inverse_block(const State &st, int m, const float *a, const float *b, float *x, float *y,
                        int *ok) {
    const double dx = st.domain.dx;
    const double dy = st.domain.dy;
    const double left = st.limits[0];
    const double top = st.limits[3];
    for (int i = 0; i < m; ++i) {
        const float px = a[i];
        const float gx = f32((static_cast<double>(px) - left) / dx);
        const float gy = f32((top - static_cast<double>(b[i])) / dy);
        const bool good = px != kMissingF && std::fabs(gx) <= FLT_MAX && std::fabs(gy) <= FLT_MAX;
        x[i] = good ? gx : kMissingF;
        y[i] = good ? gy : kMissingF;
        ok[i] = good ? 0 : -1;
    }
}

int split_threads(size_t n) {
    return qmx::parallel::split_count(n, split_threshold.load(std::memory_order_relaxed));
}

size_t convert_blocks(const State &st, BlockConversion fn, int good, size_t n, const float *a,
                      const float *b, float *x, float *y) {
    // Parts of whole blocks, so that every block is the one the serial
    // loop would have made.
    return qmx::parallel::run_parts(n, split_threads(n), static_cast<size_t>(kBlock),
                                    [&](size_t begin, size_t end, int) {
                                        return convert_range(st, fn, good, begin, end, a, b, x, y);
                                    });
}

} // namespace qmx::maptran

namespace qmx::testing {

void set_array_split_threshold(size_t points) {
    qmx::maptran::split_threshold.store(points == 0 ? qmx::parallel::kSplitThreshold : points,
                                        std::memory_order_relaxed);
}

} // namespace qmx::testing
