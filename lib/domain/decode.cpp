// The domain decoder's core: the field forms of a domain text with their
// defaults, the projection keywords, the built-in regions and the nesting of
// region references, and the rule for values that cannot describe a map.
// Everything it needs from outside comes through a Lookup (see
// decode_internal.h); it never prints or touches the program's state.
#include "domain/decode_internal.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "console/mess_codes_internal.h"
#include "map/proj_codes_internal.h"
#include "util/missing_internal.h"
#include "util/text_internal.h"

namespace qmx::domain {

namespace {

using qmx::kMissing;
using qmx::kMissingF;
namespace P = qmx::proj;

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

using qmx::text::iequals;
using qmx::text::is_space;
using qmx::text::istarts_with;
using qmx::text::Tokens;

// One decoding: the look-up, the region nesting reached and whether it went
// too deep, and the latest reason a look-up gave for failing.
struct Context {
    explicit Context(const Lookup &l) : lookup(l) {}
    const Lookup &lookup;
    int depth = 0;
    bool too_deep = false;
    std::string why;
};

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
bool read_location(const char *field, DomainRecord *dom, Context &cx) {
    if (!istarts_with(field, "id:")) return false;
    const std::string rest = field + 3;
    const size_t colon = rest.find(':');
    std::string file = kLocationFile;
    std::string ident = rest;
    if (colon != std::string::npos) {
        file = rest.substr(0, colon);
        ident = rest.substr(colon + 1);
    }
    float lat = kMissingF;
    float lon = kMissingF;
    std::string why;
    if (!cx.lookup.station(file, ident, lat, lon, why)) {
        cx.why = why.empty() ? "place \"" + ident + "\" not found in " + file : why;
        return false;
    }
    dom->clat = lat;
    dom->clon = lon;
    return true;
}

Decoded decode_text(const char *str, Context &cx);

// Decodes a specification found for a region one level deeper; false when
// that would go beyond the nesting bound.
bool decode_nested(const std::string &spec, DomainRecord *dom, Context &cx) {
    if (cx.depth >= kMaxRegionDepth) {
        cx.too_deep = true;
        cx.why =
            "region references nest more than " + std::to_string(kMaxRegionDepth) + " levels deep";
        return false;
    }
    ++cx.depth;
    *dom = decode_text(spec.c_str(), cx).record;
    --cx.depth;
    return true;
}

bool find_region(const std::string &file, const char *abbr, std::string &spec, Context &cx) {
    std::string why;
    if (cx.lookup.region(file, abbr, spec, why)) return true;
    if (!why.empty()) cx.why = why;
    return false;
}

// Region field: "fi:FILE", "FILE:ABBR", "FILE:" or a region name.
bool read_region(const char *text, DomainRecord *dom, Context &cx) {
    if (std::strncmp(text, "id:", 3) == 0) return false;
    std::string spec;
    if (std::strncmp(text, "fi:", 3) == 0) {
        if (find_region(text + 3, nullptr, spec, cx)) return decode_nested(spec, dom, cx);
        return true;
    }
    if (const char *colon = std::strchr(text, ':')) {
        const std::string file(text, static_cast<size_t>(colon - text));
        const char *abbr = colon + 1;
        if (*abbr == '\0') {
            cx.lookup.load_menu(file);
            return true;
        }
        if (find_region(file, abbr, spec, cx)) return decode_nested(spec, dom, cx);
        if (cx.why.empty()) cx.why = "no region \"" + std::string(abbr) + "\" in " + file;
        return true;
    }
    if (find_region(kRegionFile, text, spec, cx)) return decode_nested(spec, dom, cx);
    std::string why;
    if (!builtin_region(text, dom, cx.lookup, why)) {
        dom->proj = P::kNone;
        cx.why = why.empty() ? "no region or projection \"" + std::string(text) + "\"" : why;
    }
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

int set_params_in(int count, const char *const *fields, DomainRecord *dom, const int codes_in[8],
                  Context &cx) {
    int codes[9];
    for (int i = 0; i < 8; ++i)
        codes[i] = codes_in[i];
    codes[8] = kEnd;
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

    init_record(dom);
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
            dom->proj = proj_code(field);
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
            ok = read_location(field, dom, cx);
            break;
        case kRegion:
            ok = read_region(field, dom, cx);
            break;
        default:
            ok = false;
            break;
        }
        if (!ok) return code;
    }
    return 0;
}

Decoded decode_text(const char *str, Context &cx) {
    Decoded out{};
    DomainRecord *dom = &out.record;
    init_record(dom);
    out.result = kMissing;
    if (!str || !*str || iequals(str, "miss")) return out;
    // A copy: the text may live in a store that a nested look-up rewrites.
    const std::string text = str;
    if (cx.depth == 0) cx.too_deep = false;

    Tokens fields(text.c_str(), ',');
    const int count = fields.count();
    char trace[64];
    std::snprintf(trace, sizeof trace, "******** PARSING DOMAIN: %d ", count);
    cx.lookup.note(qmx::mess::kDebugC, trace + text + "\n");

    int result = -1;
    for (const Form &f : kForms) {
        if (f.size_only && !(count > 0 && iequals(fields[0], "size"))) continue;
        if (set_params_in(count, fields.data(), dom, f.codes, cx) == 0) {
            apply_defaults(f.defaults, dom);
            cx.lookup.note(qmx::mess::kDebugC, std::string(" 0 ") + f.trace + "\n");
            result = f.result;
            break;
        }
    }
    if (result == -1) {
        cx.lookup.note(MESS_WARN, "DOM_decode: Invalid plot domain\n");
        out.message = "invalid plot domain \"" + text + "\"";
        if (!cx.why.empty()) out.message += ": " + cx.why;
    } else if (cx.too_deep) {
        result = -1; // reported where the bound was reached
        out.message = "invalid plot domain \"" + text + "\": " + cx.why;
    } else if (cx.depth == 0) {
        // Values no map can have: the decoder's last word on a text whose
        // fields matched a form (checked once, on the whole text).
        const std::string why = check(*dom, false);
        if (!why.empty()) {
            result = -1;
            cx.lookup.note(MESS_WARN, "DOM_decode: Invalid plot domain: " + why + "\n");
            out.message = "invalid plot domain \"" + text + "\": " + why;
        }
    }
    if (result >= 1) out.message = cx.why; // what a look-up said, for a record left empty
    out.result = result;
    return out;
}

bool is_map(int proj) {
    return proj >= P::kPolarStereographic && proj <= P::kSatellite;
}

// The codes the projection module transforms with.
bool is_known(int proj) {
    if (is_map(proj)) return true;
    if (proj >= P::kXY && proj <= P::kXP) return true;
    if (proj >= P::kSkewT && proj <= P::kUnrotatedTephigram) return true;
    return proj == P::kZoom || proj == P::kSize || proj == P::kPixel;
}

// A number as %g writes it, for the messages.
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string latitude_fault(const char *name, float v, bool strict) {
    if (v == kMissingF) return strict ? std::string(name) + " is missing" : std::string();
    if (!(v >= -90.0f && v <= 90.0f))
        return std::string(name) + " = " + num(v) + " is not a latitude (-90 to 90)";
    return {};
}

std::string longitude_fault(const char *name, float v, bool strict) {
    if (v == kMissingF) return strict ? std::string(name) + " is missing" : std::string();
    if (!std::isfinite(v)) return std::string(name) + " = " + num(v) + " is not a longitude";
    return {};
}

std::string count_fault(const char *name, int32_t v, bool strict) {
    if (v == kMissing) return strict ? std::string(name) + " is missing" : std::string();
    if (v < 1) return std::string(name) + " = " + std::to_string(v) + " is below 1";
    return {};
}

std::string spacing_fault(const char *name, float v, bool strict) {
    if (v == kMissingF) return strict ? std::string(name) + " is missing" : std::string();
    if (!(v > 0.0f) || !std::isfinite(v))
        return std::string(name) + " = " + num(v) + " is not above 0";
    return {};
}

} // namespace

void init_record(DomainRecord *dom) {
    dom->proj = kMissing;
    dom->plat = dom->plon = kMissingF;
    dom->param1 = dom->param2 = dom->param3 = dom->param4 = dom->param5 = kMissingF;
    dom->clat = dom->clon = kMissingF;
    dom->dx = dom->dy = kMissingF;
    dom->nx = dom->ny = kMissing;
    dom->ellipsoid = 0;
}

int set_params(int count, const char *const *fields, DomainRecord *dom, const int codes[8],
               const Lookup &lookup) {
    Context cx(lookup);
    return set_params_in(count, fields, dom, codes, cx);
}

Decoded decode(const char *text, const Lookup &lookup) {
    Context cx(lookup);
    return decode_text(text, cx);
}

bool builtin_region(const char *name, DomainRecord *dom, const Lookup &lookup, std::string &why) {
    dom->proj = P::kPolarStereographic;
    dom->nx = kDefNx;
    dom->ny = kDefNy;
    dom->dx = dom->dy = kDefSpacing;
    if (!name) return false;
    bool found = false;
    if (iequals(name, "var")) {
        float lat = kMissingF;
        float lon = kMissingF;
        if (!lookup.ask_centre(lat, lon, why)) return false;
        dom->clat = lat;
        dom->clon = lon;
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
    if (!found) return false;
    dom->plon = dom->clon;
    return true;
}

int proj_code(const char *str) {
    if (!str) return P::kNone;
    for (const Keyword &k : kKeywords)
        if (keyword_matches(str, k)) return k.code;
    if (iequals(str, "miss")) return kMissing;
    return P::kNone;
}

std::string check(const DomainRecord &d, bool strict) {
    if (!is_known(d.proj)) {
        if (!strict) return {};
        if (d.proj == kMissing) return "no projection";
        return "projection code " + std::to_string(d.proj) + " is not one to convert points with";
    }
    if (!is_map(d.proj)) return {};
    std::string why;
    const auto first = [&](std::string w) {
        if (why.empty()) why = std::move(w);
    };
    first(latitude_fault("clat", d.clat, strict));
    first(longitude_fault("clon", d.clon, strict));
    first(latitude_fault("plat", d.plat, false));
    first(longitude_fault("plon", d.plon, false));
    if (d.proj == P::kPolarStereographic) first(latitude_fault("true latitude", d.param1, false));
    if (d.proj == P::kLambertConformal) {
        first(latitude_fault("standard latitude 1", d.param1, false));
        first(latitude_fault("standard latitude 2", d.param2, false));
    }
    first(count_fault("nx", d.nx, strict));
    first(count_fault("ny", d.ny, strict));
    first(spacing_fault("dx", d.dx, strict));
    first(spacing_fault("dy", d.dy, strict));
    return why;
}

} // namespace qmx::domain
