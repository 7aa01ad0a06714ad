// Domain record, projection keywords and the domain specification decoder;
// domain comparison, printing and the station priorities. The region
// database with its menu and prompt is in region_file.cpp.
#include "domain/region.h"
#include "domain/region_internal.h"
#include "domain/region_testing.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/mess.h"
#include "console/mess_codes_internal.h"
#include "console/system.h"
#include "location/cty_read.h"
#include "map/proj_codes_internal.h"
#include "resource/flag.h"
#include "resource/flag_codes_internal.h"
#include "resource/resrc.h"
#include "util/files.h"
#include "util/missing_internal.h"
#include "util/text_internal.h"

namespace {

using qmx::kMissing;
using qmx::kMissingF;
namespace P = qmx::proj;
using qmx::region::data_file_allowed;
using qmx::region::kRegionFile;

// Default grid of the short forms: 25 x 17 points 1.2 units (120 km) apart.
// 1.2f is the single-precision value nearest to 1.2, as the forms store it.
constexpr int kDefNx = 25;
constexpr int kDefNy = 17;
constexpr float kDefSpacing = 1.2f;
constexpr float kZoomSpacing = 1.0f;

// Region references nest (an entry whose specification names another
// region); an entry that refers back to itself would nest without end, so a
// decoding may go this many region levels below the text it was given.
constexpr int kMaxRegionDepth = 8;

constexpr const char *kLocationFile = "sao.cty";
constexpr size_t kSpecSize = 80; // a region entry's specification: at most 79 characters

// Field codes of the forms.
enum Field : int {
    kEnd = 0,
    kProj = 1,
    kPlon = 3,
    kLocation = 4,
    kClat = 5,
    kClon = 6,
    kNx = 7,
    kNy = 8,
    kDx = 9,
    kDy = 10,
    kRegion = 11,
};

// Defaults applied after a form matched, in this order.
enum Defaults : unsigned {
    kNone = 0,
    kSetProj1 = 1,    // proj 1 (polar stereographic)
    kSetGrid = 2,     // nx 25, ny 17
    kDyFromDx = 4,    // dy = dx
    kSpacing = 8,     // dx = dy = 1.2
    kSizeOrGrid = 16, // proj,clat,clon: "size" takes the grid from the centre
};

struct Form {
    int codes[8];
    unsigned defaults;
    int result;
    bool size_only; // tried only when the first field is "size"
    const char *trace;
};

// Full forms first, shorter ones with defaults after, so that any prefix of
// the full specification a user is likely to type yields a complete domain.
constexpr Form kForms[] = {
    {{kProj, kNx, kNy}, kNone, 1, true, "proj,nx,ny"},
    {{kProj, kPlon, kClat, kClon, kNx, kNy, kDx, kDy},
     kNone,
     1,
     false,
     "proj,plon,clat,clon,nx,ny,dx,dy"},
    {{kProj, kClat, kClon, kNx, kNy, kDx, kDy}, kNone, 1, false, "proj,clat,clon,nx,ny,dx,dy"},
    {{kProj, kPlon, kClat, kClon, kDx, kDy}, kSetGrid, 1, false, "proj,plon,clat,clon,dx,dy"},
    {{kProj, kClat, kClon, kNx, kNy, kDx}, kDyFromDx, 1, false, "proj,clat,clon,nx,ny,dx"},
    {{kClat, kClon, kNx, kNy, kDx, kDy}, kSetProj1, 1, false, "clat,clon,nx,ny,dx,dy"},
    {{kProj, kClat, kClon, kDx, kDy}, kSetGrid, 1, false, "proj,clat,clon,dx,dy"},
    {{kClat, kClon, kNx, kNy, kDx}, kSetProj1 | kDyFromDx, 1, false, "clat,clon,nx,ny,dx"},
    {{kProj, kClat, kClon, kDx}, kSetGrid | kDyFromDx, 1, false, "proj,clat,clon,dx"},
    {{kClat, kClon, kNx, kNy}, kSetProj1 | kSpacing, 1, false, "clat,clon,nx,ny"},
    {{kClat, kClon, kDx}, kSetProj1 | kSetGrid | kDyFromDx, 1, false, "clat,clon,dx"},
    {{kProj, kClat, kClon}, kSizeOrGrid, 1, false, "proj,clat,clon"},
    {{kClat, kClon}, kSetProj1 | kSetGrid | kSpacing, 1, false, "clat,clon"},
    {{kLocation}, kSetProj1 | kSetGrid | kSpacing, 1, false, "id:###"},
    {{kRegion}, kNone, 2, false, "reg:REG"},
};

// Projection keywords in the order they are tried; each matches any text
// that begins with it (compared over `len` characters, letter case ignored).
// "xp" is compared over 4 characters, so only the whole word matches.
struct Keyword {
    const char *word;
    size_t len;
    int code;
};
constexpr Keyword kKeywords[] = {
    {"ll", 2, P::kLatLon},
    {"lat", 3, P::kLatLon},
    {"polar", 5, P::kPolarStereographic},
    {"ps", 2, P::kPolarStereographic},
    {"sat", 3, P::kSatellite},
    {"lamb", 4, P::kLambertConformal},
    {"lc", 2, P::kLambertConformal},
    {"la", 2, P::kLambertAzimuthal},
    {"gn", 2, P::kGnomonic},
    {"or", 2, P::kOrthographic},
    {"mo", 2, P::kMollweide},
    {"me", 2, P::kMercator},
    {"pix", 3, P::kPixel},
    {"xy", 2, P::kXY},
    {"xlogy", 5, P::kXLogY},
    {"xlogp", 5, P::kXLogY},
    {"cat", 3, P::kCat},
    {"skewt", 5, P::kSkewT},
    {"ema", 3, P::kEmagram},
    {"teph", 4, P::kTephigram},
    {"rteph", 5, P::kUnrotatedTephigram},
    {"therm", 5, P::kSkewT},
    {"stuve", 5, P::kStuve},
    {"hodo", 4, P::kHodograph},
    {"vert", 4, P::kXLogY},
    {"xp", 4, P::kXP},
    {"zoom", 4, P::kZoom},
    {"size", 4, P::kSize},
};

struct PrintName {
    int code;
    const char *name;
};
constexpr PrintName kPrintNames[] = {
    {P::kPolarStereographic, "pstereo"},
    {P::kLatLon, "latlon"},
    {P::kMercator, "merc"},
    {P::kLambertConformal, "lamb"},
    {P::kOrthographic, "ortho"},
    {P::kGnomonic, "gnom"},
    {P::kMollweide, "moll"},
    {P::kLambertAzimuthal, "lambaz"},
    {P::kSatellite, "sat"},
    {P::kXY, "xy"},
    {P::kXZ, "xz"},
    {P::kXLogY, "xlogp"},
    {P::kHodograph, "polar"},
    {P::kCat, "cat"},
    {P::kSkewT, "skewt"},
    {P::kStuve, "stuve"},
    {P::kEmagram, "ema"},
    {P::kZoom, "zoom"},
    {P::kPixel, "pixel"},
};

struct BuiltinRegion {
    const char *name;
    float clat;
    float clon;
    float spacing;
};
// Centres and spacings of the built-in regions (polar stereographic,
// 25 x 17 points); "var" asks for its centre.
constexpr BuiltinRegion kBuiltinRegions[] = {
    {"us", 39.0f, -97.0f, 2.3f},  {"ne", 42.0f, -76.0f, 0.9f},  {"at", 37.0f, -82.0f, 0.9f},
    {"se", 31.0f, -88.0f, 1.1f},  {"mw", 43.0f, -93.0f, 1.1f},  {"sp", 32.5f, -100.0f, 1.2f},
    {"nw", 44.0f, -112.0f, 1.0f}, {"sw", 37.0f, -112.0f, 1.0f},
};

// The decoder's part of the module state: the station priorities and the
// region nesting of the decoding in progress.
struct State {
    int priority = 3;
    int loc_prior = 4;
    // Region nesting of the decoding in progress, and whether it went too deep.
    int depth = 0;
    bool too_deep = false;
};
State st;

using qmx::text::iequals;
using qmx::text::is_digit;
using qmx::text::is_space;
using qmx::text::istarts_with;
using qmx::text::Tokens;

// strncasecmp(str, k.word, k.len) == 0: the first `len` characters agree,
// and a length beyond the word asks for the whole word ("xp" alone).
bool keyword_matches(const char *str, const Keyword &k) {
    const std::string_view word = k.word;
    if (k.len > word.size()) return iequals(str, k.word);
    return istarts_with(std::string_view(str), word.substr(0, k.len));
}

bool is_blank_text(const char *text) {
    for (; *text; ++text)
        if (!is_space(*text)) return false;
    return true;
}

// Leading-number rule for reals: optional blanks, then the longest prefix
// that forms a number. An empty or blank text leaves the value as it is;
// a text in which no number begins gives false. "nan", "inf" and numbers
// beyond the float range are no coordinate or spacing of a domain: they
// count as no number, so that such a text ends as an invalid domain rather
// than a domain whose every point is NaN.
bool read_real(const char *text, float *value) {
    if (is_blank_text(text)) return true;
    const auto v = qmx::text::scan_float(text);
    if (!v.ok() || !std::isfinite(v.value)) return false;
    *value = v.value;
    return true;
}

// The same for integers ("25.9" reads 25); values beyond the 32-bit range
// are held at its ends.
bool read_int(const char *text, int32_t *value) {
    if (is_blank_text(text)) return true;
    const auto v = qmx::text::scan_int(text, INT32_MIN, INT32_MAX);
    if (!v.ok()) return false;
    *value = v.value;
    return true;
}

// A projection option part: an empty part leaves the value missing (also for
// plat and plon, so that a printed domain with a missing origin decodes
// back to the same record); any other part in which no number begins, blanks
// alone included, gives 0 (as does a non-finite number).
void read_option(const char *part, float *value) {
    if (*part == '\0') return;
    const auto v = qmx::text::scan_float(part);
    *value = !v.ok() || !std::isfinite(v.value) ? 0.0f : v.value;
}

// Keyword options: "kw:plon", or "kw[:e]:plat:plon:p1:p2:p3:p4".
void read_proj_options(const char *field, DomainRecord *dom) {
    Tokens parts(field, ':');
    const int n = parts.count();
    if (n == 2) {
        read_option(parts[1], &dom->plon);
    } else if (n >= 3) {
        int start = 1;
        if (std::strcmp(parts[1], "e") == 0) {
            dom->ellipsoid = 1;
            start = 2;
        }
        float *const targets[] = {&dom->plat,   &dom->plon,   &dom->param1,
                                  &dom->param2, &dom->param3, &dom->param4};
        for (int j = 0; j < 6 && start + j < n; ++j)
            read_option(parts[start + j], targets[j]);
    }
}
// "id:IDENT" or "id:FILE:IDENT": the centre from the location database.
bool read_location(const char *field, DomainRecord *dom) {
    if (!istarts_with(field, "id:")) return false;
    const std::string rest = field + 3;
    const size_t colon = rest.find(':');
    std::string file = kLocationFile;
    std::string ident = rest;
    if (colon != std::string::npos) {
        file = rest.substr(0, colon);
        ident = rest.substr(colon + 1);
    }
    char path[FILE_MAX_PATH + 2];
    FILE_add_path(RES_get("file_path"), file.c_str(), path, sizeof path);
    if (!data_file_allowed(file.c_str(), path)) return false;
    float lat = kMissingF;
    float lon = kMissingF;
    if (CTY_get_loc(file.c_str(), ident.c_str(), &lat, &lon) == 0) return false;
    dom->clat = lat;
    dom->clon = lon;
    return true;
}

// Decodes a specification found for a region one level deeper; false when
// that would go beyond the nesting bound.
bool decode_nested(const char *spec, DomainRecord *dom) {
    if (st.depth >= kMaxRegionDepth) {
        st.too_deep = true;
        return false;
    }
    ++st.depth;
    DOM_decode(spec, dom);
    --st.depth;
    return true;
}

// Region field: "fi:FILE", "FILE:ABBR", "FILE:" or a region name.
bool read_region(const char *text, DomainRecord *dom) {
    if (std::strncmp(text, "id:", 3) == 0) return false;
    char spec[kSpecSize];
    if (std::strncmp(text, "fi:", 3) == 0) {
        if (DOM_search_file(text + 3, nullptr, spec, sizeof spec) == 1)
            return decode_nested(spec, dom);
        return true;
    }
    if (const char *colon = std::strchr(text, ':')) {
        const std::string file(text, static_cast<size_t>(colon - text));
        const char *abbr = colon + 1;
        if (*abbr == '\0') {
            DOM_read_menu(file.c_str());
            return true;
        }
        if (DOM_search_file(file.c_str(), abbr, spec, sizeof spec) == 1)
            return decode_nested(spec, dom);
        return true;
    }
    if (DOM_search_file(kRegionFile, text, spec, sizeof spec) == 1) return decode_nested(spec, dom);
    if (DOM_get_def_region(text, dom) == 0) dom->proj = P::kNone;
    return true;
}

// Truncates a centre value to a grid size ("size,300,200"); values that do
// not fit an integer stay missing.
int32_t to_grid_count(float v) {
    if (!(v > static_cast<float>(INT32_MIN) && v < static_cast<float>(INT32_MAX))) return kMissing;
    return static_cast<int32_t>(v);
}

void apply_defaults(unsigned defaults, DomainRecord *dom) {
    if (defaults & kSetProj1) dom->proj = P::kPolarStereographic;
    if (defaults & kSetGrid) {
        dom->nx = kDefNx;
        dom->ny = kDefNy;
    }
    if (defaults & kDyFromDx) dom->dy = dom->dx;
    if (defaults & kSpacing) dom->dx = dom->dy = kDefSpacing;
    if (defaults & kSizeOrGrid) {
        if (dom->proj == P::kSize) {
            dom->nx = to_grid_count(dom->clat);
            dom->ny = to_grid_count(dom->clon);
            dom->clat = dom->clon = kMissingF;
        } else {
            dom->dx = dom->dy = dom->proj == P::kZoom ? kZoomSpacing : kDefSpacing;
            dom->nx = kDefNx;
            dom->ny = kDefNy;
        }
    }
}

bool agrees(float pa, float ca, float pb, float cb) {
    return pa == pb || (pa == kMissingF && pb == ca) || (pb == kMissingF && pa == cb);
}

bool same_params(const DomainRecord *a, const DomainRecord *b) {
    return a->param1 == b->param1 && a->param2 == b->param2 && a->param3 == b->param3 &&
           a->param4 == b->param4 && a->param5 == b->param5;
}

} // namespace

namespace qmx::region {

// A database named inside a domain text is data, never a command: a "|"
// name would run a shell command from a value that scripts pass along
// unchecked, and a device (/dev/zero, a terminal) never ends. Both are
// refused as unopenable; standard input stays available by its names.
bool data_file_allowed(const char *name, const char *path) {
    if (name[0] == '|' || path[0] == '|') return false;
    return FILE_is_stdio(path) || !FILE_is_device(path);
}

} // namespace qmx::region

extern "C" {

int DOM_init(DomainRecord *dom) {
    if (!dom) return 0;
    dom->proj = kMissing;
    dom->plat = dom->plon = kMissingF;
    dom->param1 = dom->param2 = dom->param3 = dom->param4 = dom->param5 = kMissingF;
    dom->clat = dom->clon = kMissingF;
    dom->dx = dom->dy = kMissingF;
    dom->nx = dom->ny = kMissing;
    dom->ellipsoid = 0;
    return 0;
}

int DOM_proj_str(const char *str) {
    if (!str) return P::kNone;
    for (const Keyword &k : kKeywords)
        if (keyword_matches(str, k)) return k.code;
    if (iequals(str, "miss")) return kMissing;
    return P::kNone;
}

int DOM_set_params(int count, const char *const *fields, DomainRecord *dom, int f1, int f2, int f3,
                   int f4, int f5, int f6, int f7, int f8) {
    int codes[9] = {f1, f2, f3, f4, f5, f6, f7, f8, kEnd};
    // A location field stands for both clat and clon.
    int len = 0;
    while (len < 8 && codes[len] != kEnd) {
        if (codes[len] == kClat && len < count && fields && fields[len] &&
            istarts_with(fields[len], "id:")) {
            codes[len] = kLocation;
            if (codes[len + 1] == kClon) {
                for (int j = len + 1; j < 8; ++j)
                    codes[j] = codes[j + 1];
                codes[8] = kEnd;
            }
        }
        ++len;
    }
    if (len != count) return -1;
    if (!dom) return -1;

    DOM_init(dom);
    if (count > 0 && fields && fields[0] &&
        (iequals(fields[0], "miss") || iequals(fields[0], "none")))
        return 0;

    for (int i = 0; i < len; ++i) {
        int code = codes[i];
        const char *field = fields ? fields[i] : nullptr;
        if (!field) return code;
        if (code == kClat && istarts_with(field, "id:")) code = kLocation;
        bool ok = true;
        switch (code) {
        case kProj:
            dom->proj = DOM_proj_str(field);
            ok = dom->proj != P::kNone;
            if (ok) read_proj_options(field, dom);
            break;
        case kPlon:
            ok = read_real(field, &dom->plon);
            break;
        case kClat:
            ok = read_real(field, &dom->clat);
            break;
        case kClon:
            ok = read_real(field, &dom->clon);
            break;
        case kDx:
            ok = read_real(field, &dom->dx);
            break;
        case kDy:
            ok = read_real(field, &dom->dy);
            break;
        case kNx:
            ok = read_int(field, &dom->nx);
            break;
        case kNy:
            ok = read_int(field, &dom->ny);
            break;
        case kLocation:
            ok = read_location(field, dom);
            break;
        case kRegion:
            ok = read_region(field, dom);
            break;
        default:
            ok = false;
            break;
        }
        if (!ok) return code;
    }
    return 0;
}

int DOM_decode(const char *str, DomainRecord *dom) {
    DomainRecord scratch;
    if (!dom) dom = &scratch;
    DOM_init(dom);
    if (!str || !*str || iequals(str, "miss")) return kMissing;
    // A copy: the text may live in a store that a nested look-up rewrites.
    const std::string text = str;
    if (st.depth == 0) st.too_deep = false;

    Tokens fields(text.c_str(), ',');
    const int count = fields.count();
    MESS_print(qmx::mess::kDebugC, "******** PARSING DOMAIN: %d %s\n", count, text.c_str());

    int result = -1;
    for (const Form &f : kForms) {
        if (f.size_only && !(count > 0 && iequals(fields[0], "size"))) continue;
        if (DOM_set_params(count, fields.data(), dom, f.codes[0], f.codes[1], f.codes[2],
                           f.codes[3], f.codes[4], f.codes[5], f.codes[6], f.codes[7]) == 0) {
            apply_defaults(f.defaults, dom);
            MESS_print(qmx::mess::kDebugC, "%2d %s\n", 0, f.trace);
            result = f.result;
            break;
        }
    }
    if (result == -1)
        MESS_print(MESS_WARN, "DOM_decode: Invalid plot domain\n");
    else if (st.too_deep)
        result = -1; // reported where the bound was reached

    FLAG_set(qmx::flag::kDomainResult, result);
    FILE_set_key('r', text.c_str());
    const float rows = static_cast<float>(static_cast<int64_t>(dom->ny) - 1);
    DOM_set_base_prior(rows * dom->dy);
    return result;
}

int DOM_get_def_region(const char *name, DomainRecord *dom) {
    if (!dom) return 0;
    dom->proj = P::kPolarStereographic;
    dom->nx = kDefNx;
    dom->ny = kDefNy;
    dom->dx = dom->dy = kDefSpacing;
    if (!name) return 0;
    bool found = false;
    if (iequals(name, "var")) {
        dom->clat = QMX_promptf("Enter the central latitude: ");
        dom->clon = QMX_promptf("Enter the central longitude: ");
        found = true;
    } else {
        for (const BuiltinRegion &r : kBuiltinRegions) {
            if (iequals(name, r.name)) {
                dom->clat = r.clat;
                dom->clon = r.clon;
                dom->dx = dom->dy = r.spacing;
                found = true;
                break;
            }
        }
    }
    if (!found) return 0;
    dom->plon = dom->clon;
    DOM_set_base_prior(static_cast<float>(dom->ny - 1) * dom->dy);
    FLAG_set(qmx::flag::kDomainResult, 1);
    return 1;
}

int DOM_set_base_prior(float extent) {
    if (extent > 50.0f)
        st.priority = 1;
    else if (extent > 25.0f)
        st.priority = 2;
    else if (extent > 12.5f)
        st.priority = 3;
    else if (extent > 6.25f)
        st.priority = 4;
    else if (extent > 3.0f)
        st.priority = 5;
    else
        st.priority = 6;
    const char *prior = RES_get("stat_prior");
    if (prior) {
        if (prior[0] == '+' && is_digit(prior[1]))
            st.priority += prior[1] - '0';
        else if (prior[0] == '-' && is_digit(prior[1]))
            st.priority -= prior[1] - '0';
        else if (is_digit(prior[0]))
            st.priority = prior[0] - '0';
    }
    return 0;
}

// ---- Comparison, printing and priorities ----

int DOM_comp(const DomainRecord *a, const DomainRecord *b) {
    if (!a || !b) return 0;
    if (a->proj != b->proj) return 0;
    if (a->clat != b->clat || !agrees(a->plat, a->clat, b->plat, b->clat)) return 0;
    if (a->clon != b->clon || !agrees(a->plon, a->clon, b->plon, b->clon)) return 0;
    if (a->dx != b->dx || a->dy != b->dy || a->nx != b->nx || a->ny != b->ny) return 0;
    if (!same_params(a, b)) return 0;
    return a->ellipsoid == b->ellipsoid ? 1 : 0;
}

int DOM_comp_proj(const DomainRecord *a, const DomainRecord *b) {
    if (!a || !b) return 0;
    if (a->proj != b->proj) return 0;
    if (!agrees(a->plat, a->clat, b->plat, b->clat)) return 0;
    if (!agrees(a->plon, a->clon, b->plon, b->clon)) return 0;
    if (!same_params(a, b)) return 0;
    return a->ellipsoid == b->ellipsoid ? 1 : 0;
}

int DOM_print(unsigned int cls, const DomainRecord *dom) {
    if (!dom || MESS_check(cls) == 0) return 0;
    for (const PrintName &p : kPrintNames) {
        if (p.code == dom->proj) {
            MESS_print(cls, "%s", p.name);
            break;
        }
    }
    if (dom->ellipsoid != 0) MESS_print(cls, ":e");
    for (const float v : {dom->plat, dom->plon, dom->param1, dom->param2, dom->param3}) {
        if (v != kMissingF)
            MESS_print(cls, ":%3.3f", static_cast<double>(v));
        else
            MESS_print(cls, ":");
    }
    MESS_print(cls, ",%3.3f,%3.3f,%d,%d,%4.4f,%4.4f\n", static_cast<double>(dom->clat),
               static_cast<double>(dom->clon), dom->nx, dom->ny, static_cast<double>(dom->dx),
               static_cast<double>(dom->dy));
    return 0;
}

float DOM_aspect(const DomainRecord *dom) {
    if (!dom || dom->nx <= 1 || dom->ny <= 1) return 1.0f;
    return qmx::f32((static_cast<double>(dom->nx) - 1.0) / (static_cast<double>(dom->ny) - 1.0));
}

int DOM_set_prior(int prior) {
    st.priority = prior;
    return 0;
}

int DOM_get_prior(void) {
    return st.priority;
}

int DOM_set_loc_prior(int prior) {
    st.loc_prior = prior;
    return 0;
}

int DOM_get_loc_prior(void) {
    return st.loc_prior;
}

} // extern "C"

namespace qmx::testing {

void reset_region() {
    st = State{};
    reset_region_file();
}

} // namespace qmx::testing
