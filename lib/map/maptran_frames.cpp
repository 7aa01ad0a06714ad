// The diagram and plot frames: data pairs (a, b) of charts and
// thermodynamic diagrams to plane points and back, and each frame's limits
// at set-up. Temperatures are in degrees Celsius, pressures in hPa.
//
// The thermodynamic diagrams are the usual ones of synoptic practice (skew-T
// log-p, Stuve, emagram, tephigram; e.g. Wallace and Hobbs, "Atmospheric
// Science", 2nd ed. 2006, ch. 3): y = -ln p, -p^kappa or ln theta.
#include <cmath>

#include "calc/calc.h"
#include "map/maptran.h"
#include "map/maptran_internal.h"

namespace qmx::maptran {

namespace {

namespace pc = qmx::proj;

constexpr double kCelsiusToKelvin = 273.15;
// Two values of kappa = R/cp on purpose: the Stuve frame's pressure axis
// uses 0.285714 (2/7) and its inverse 3.5, while potential temperature
// (pot_temp, behind the tephigram) uses the rounded 0.286. A tephigram
// point therefore comes back with a slightly different pressure; stored
// diagrams rely on both, so neither is "corrected" to the other.
constexpr double kStuveExponent = 0.285714;
constexpr double kStuveInverse = 3.5;
constexpr double kRefPressure = 1000.0;

} // namespace

// Skew-T: isotherms at 45 degrees in the view. False (nothing derived) when
// the view or the limits give no finite factor, as before any view is set.
bool derive_skewt(State &st) {
    const float *v = st.view;
    const float *l = st.limits;
    const double f = (static_cast<double>(v[3]) - v[2]) / (static_cast<double>(v[1]) - v[0]) *
                     (static_cast<double>(l[1]) - l[0]) / (static_cast<double>(l[3]) - l[2]);
    if (!std::isfinite(f)) return false;
    st.scale = l[2];
    st.xfactor = f32(f);
    return true;
}

// Tephigram: view units per frame unit. False (nothing derived) when either
// factor is zero or not finite, as before any view is set; the factors then
// stay marked, so a view set later takes effect at the next transform.
bool derive_tephigram(State &st) {
    const float *v = st.view;
    const float *l = st.limits;
    const double fx = (static_cast<double>(v[1]) - v[0]) / (static_cast<double>(l[1]) - l[0]);
    const double fy = (static_cast<double>(v[3]) - v[2]) / (static_cast<double>(l[3]) - l[2]);
    if (!std::isfinite(fx) || !std::isfinite(fy) || fx == 0.0 || fy == 0.0) return false;
    st.xfactor = f32(fx);
    st.yfactor = f32(fy);
    return true;
}

namespace {

// Temperature in K from degrees Celsius, missing stays missing.
double kelvin(double a) {
    return missing(a) ? kMissingD : a + kCelsiusToKelvin;
}

// Potential temperature (K) of a diagram point: temperature a in degrees
// Celsius at pressure b in hPa.
double diagram_theta(double a, double b) {
    return pot_temp(f32(kelvin(a)), f32(b));
}

// The inverse of diagram_theta: the point of temperature a (degrees Celsius)
// whose potential temperature is exp(el) gets the pressure of that adiabat.
int shown_on_adiabat(float *a, float *b, double av, double el) {
    const double theta = f32(std::exp(el));
    const double tk = kelvin(f32(av));
    if (missing(tk) || tk <= 0.0) return not_shown(a, b);
    return shown(a, b, av, kRefPressure * std::pow(tk / theta, kStuveInverse));
}

// True once the tephigram factors are usable (derived from a view).
bool tephigram_ready(const State &st) {
    return st.xfactor != kMissingF && st.xfactor != 0.0f && st.yfactor != 0.0f;
}

// The tephigram's 45-degree rotation is made in view units: the offsets of
// frame point (a, b) from the view's lower-left corner, each position
// rounded to 32 bits as a view coordinate.
void tephigram_offsets(const State &st, double a, double b, double *u, double *v) {
    const double left = st.view[0];
    const double bottom = st.view[2];
    *u = f32(left + (a - st.limits[0]) * st.xfactor) - left;
    *v = f32(bottom + (b - st.limits[2]) * st.yfactor) - bottom;
}

int tran_tephigram(const State &st, double a, double b, float *x, float *y) {
    if (st.xfactor == 0.0f) { // set-up pass of MAP_set_limits
        *x = f32(a);
        *y = f32(std::log(b));
        return 0;
    }
    if (!tephigram_ready(st)) return not_shown(x, y);
    const double theta = diagram_theta(a, b);
    if (missing(theta)) return not_shown(x, y);
    double u;
    double v;
    tephigram_offsets(st, a, f32(std::log(theta)), &u, &v);
    const double ur = f32((u + v) / 2.0);
    const double vr = f32((v - u) / 2.0);
    return shown(x, y, st.limits[0] + ur / st.xfactor, st.limits[2] + vr / st.yfactor);
}

int untran_tephigram(const State &st, double x, double y, float *a, float *b) {
    if (!tephigram_ready(st)) return not_shown(a, b);
    double ur;
    double vr;
    tephigram_offsets(st, x, y, &ur, &vr);
    const double av = st.limits[0] + (ur - vr) / st.xfactor;
    return shown_on_adiabat(a, b, av, st.limits[2] + (ur + vr) / st.yfactor);
}

// Sorted limits from two corner points.
void set_sorted_limits(State &st, float x1, float x2, float y1, float y2) {
    st.limits[0] = x1 < x2 ? x1 : x2;
    st.limits[1] = x1 < x2 ? x2 : x1;
    st.limits[2] = y1 < y2 ? y1 : y2;
    st.limits[3] = y1 < y2 ? y2 : y1;
}

} // namespace

int tran_frame(const State &st, int proj, double a, double b, float *x, float *y) {
    const double xmin = st.limits[0];
    const double ymin = st.limits[2];
    switch (proj) {
    case pc::kXY:
    case pc::kCat:
        return shown(x, y, (a - xmin) * st.xfactor + xmin, (b - ymin) * st.yfactor + ymin);
    case pc::kXP:
        return shown(x, y, (a - xmin) * st.xfactor + xmin, (ymin - b) * st.yfactor + ymin);
    case pc::kXLogY:
    case pc::kEmagram:
        return shown(x, y, a, f32(-std::log(b)));
    case pc::kHodograph:
        return shown(x, y, b * sind(a), b * cosd(a));
    case pc::kPixel:
        return shown(x, y, a, -b);
    case pc::kSkewT: {
        if (st.xfactor == kMissingF) return not_shown(x, y);
        const double yv = f32(-std::log(b));
        return shown(x, y, a + (yv - st.scale) * st.xfactor, yv);
    }
    case pc::kStuve:
        return shown(x, y, a, f32(-std::pow(b, kStuveExponent)));
    case pc::kTephigram:
        return tran_tephigram(st, a, b, x, y);
    case pc::kUnrotatedTephigram: {
        const double theta = diagram_theta(a, b);
        if (missing(theta)) return not_shown(x, y);
        return shown(x, y, a, f32(std::log(theta)));
    }
    default:
        return 1; // no transform: outputs untouched
    }
}

int untran_frame(const State &st, int proj, double x, double y, float *a, float *b) {
    const double xmin = st.limits[0];
    const double ymin = st.limits[2];
    switch (proj) {
    case pc::kXY:
    case pc::kCat:
        return shown(a, b, (x - xmin) / st.xfactor + xmin, (y - ymin) / st.yfactor + ymin);
    case pc::kXP:
        return shown(a, b, (x - xmin) / st.xfactor + xmin, (ymin - y) / st.yfactor + ymin);
    case pc::kXLogY:
    case pc::kEmagram:
        return shown(a, b, x, std::exp(-y));
    case pc::kHodograph: {
        double dir = 0.0;
        if (!(x == 0.0 && y == 0.0)) {
            dir = f32(atan2d(x, y));
            if (dir < 0.0) dir += 360.0;
        }
        return shown(a, b, dir, std::sqrt(x * x + y * y));
    }
    case pc::kPixel:
        return shown(a, b, x, -y);
    case pc::kSkewT:
        if (st.xfactor == kMissingF) return not_shown(a, b);
        return shown(a, b, x - (y - st.scale) * st.xfactor, std::exp(-y));
    case pc::kStuve:
        return shown(a, b, x, std::pow(-y, kStuveInverse));
    case pc::kTephigram:
        return untran_tephigram(st, x, y, a, b);
    case pc::kUnrotatedTephigram:
        return shown_on_adiabat(a, b, x, y);
    default:
        return 1; // no transform: outputs untouched
    }
}

// The rectangle of a frame: the data corner (clat, clon) and the corner
// one extent (dx, dy, or nx, ny for the scaled frames) away, sorted.
void set_frame_limits(State &st) {
    const DomainRecord &d = st.domain;
    float xc = kMissingF;
    float yc = kMissingF;
    float x2 = kMissingF;
    float y2 = kMissingF;
    switch (d.proj) {
    case pc::kSkewT:
    case pc::kTephigram:
    case pc::kUnrotatedTephigram: {
        // A set-up pass: factors 0 make the diagrams report their unscaled
        // axes (the tephigram its ln theta), and are marked again after it.
        st.xfactor = 0.0f;
        st.yfactor = 0.0f;
        forward(st, &st, d.clat, d.clon, &xc, &yc);
        float unused = kMissingF;
        forward(st, &st, f32(static_cast<double>(d.clat) + d.dx), d.clon, &x2, &unused);
        forward(st, &st, d.clat, f32(static_cast<double>(d.clon) + d.dy), &unused, &y2);
        st.xfactor = kMissingF;
        break;
    }
    case pc::kHodograph:
        xc = d.clat;
        x2 = f32(static_cast<double>(d.clat) + d.dx);
        yc = d.clon;
        y2 = f32(static_cast<double>(d.clon) + d.dy);
        break;
    case pc::kXY:
    case pc::kCat:
        xc = d.clat;
        x2 = f32(static_cast<double>(d.clat) + d.nx);
        st.xfactor = f32(static_cast<double>(d.nx) / d.dx);
        yc = d.clon;
        y2 = f32(static_cast<double>(d.clon) + d.ny);
        st.yfactor = f32(static_cast<double>(d.ny) / d.dy);
        break;
    case pc::kXP:
        xc = d.clat;
        x2 = f32(static_cast<double>(d.clat) + d.nx);
        st.xfactor = f32(static_cast<double>(d.nx) / d.dx);
        yc = f32(-static_cast<double>(d.clon));
        y2 = f32(-static_cast<double>(d.clon) + d.ny);
        st.yfactor = f32(static_cast<double>(d.ny) / d.dy);
        break;
    default:
        forward(st, &st, d.clat, d.clon, &xc, &yc);
        forward(st, &st, f32(static_cast<double>(d.clat) + d.dx),
                f32(static_cast<double>(d.clon) + d.dy), &x2, &y2);
        break;
    }
    set_sorted_limits(st, xc, x2, yc, y2);
}

} // namespace qmx::maptran
