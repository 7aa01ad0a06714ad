// Domain record, projection keywords and the domain specification decoder;
// domain comparison, printing and the station priorities. The region
// database with its menu and prompt is in region_file.cpp.
#include "domain/region.h"
#include "domain/decode_internal.h"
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

constexpr size_t kSpecSize = 80; // a region entry's specification: at most 79 characters

struct PrintName {
    int code;
    const char *name;
};
// Keywords DOM_print writes. A code missing here, such as the tephigram or size codes, prints no
// name, and the line then begins with its separators.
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

// The decoder's part of the module state: the station priorities.
struct State {
    // These defaults are what reset_region restores. DOM_set_base_prior replaces priority;
    // loc_prior changes only through its setter.
    int priority = 3;
    int loc_prior = 4;
};
// Module-wide state shared by every decode and priority call in the process.
State st;

using qmx::text::is_digit;

// The decoder's look-up for the Part's functions: the region and station
// databases along the file_path resource, the console for the "var"
// region, the region menu, and traces and warnings printed as they arise.
class ShellLookup final : public qmx::domain::Lookup {
  public:
    bool region(const std::string &file, const char *abbr, std::string &spec,
                std::string &) const override {
        // DOM_search_file reports a specification that does not fit this buffer as not found.
        // `why` is left empty.
        char buf[kSpecSize];
        if (DOM_search_file(file.c_str(), abbr, buf, sizeof buf) != 1) return false;
        spec = buf;
        return true;
    }
    bool station(const std::string &file, const std::string &ident, float &lat, float &lon,
                 std::string &) const override {
        char path[FILE_MAX_PATH + 2];
        FILE_add_path(RES_get("file_path"), file.c_str(), path, sizeof path);
        // A refused name, such as a pipe or a device, reads as a place that could not be found.
        if (!data_file_allowed(file.c_str(), path)) return false;
        return CTY_get_loc(file.c_str(), ident.c_str(), &lat, &lon) != 0;
    }
    bool ask_centre(float &lat, float &lon, std::string &) const override {
        // Both answers are taken as given; a range check is left to the decoder.
        lat = QMX_promptf("Enter the central latitude: ");
        lon = QMX_promptf("Enter the central longitude: ");
        return true;
    }
    void load_menu(const std::string &file) const override { DOM_read_menu(file.c_str()); }
    void note(unsigned int cls, const std::string &text) const override {
        MESS_print(cls, "%s", text.c_str());
    }
};

// Two origins agree when they are equal, or when one is missing and the other equals the centre of
// the record whose origin is missing. A missing origin thus stands for that record's own centre.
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
    // Both the name as written and the path found along file_path are checked, since either one
    // may start with the pipe sign.
    if (name[0] == '|' || path[0] == '|') return false;
    return FILE_is_stdio(path) || !FILE_is_device(path);
}

} // namespace qmx::region

extern "C" {

int DOM_init(DomainRecord *dom) {
    if (dom) qmx::domain::init_record(dom);
    return 0;
}

int DOM_proj_str(const char *str) {
    return qmx::domain::proj_code(str);
}

int DOM_set_params(int count, const char *const *fields, DomainRecord *dom, int f1, int f2, int f3,
                   int f4, int f5, int f6, int f7, int f8) {
    const int codes[8] = {f1, f2, f3, f4, f5, f6, f7, f8};
    // Each call gets a new ShellLookup, which holds no state of its own.
    return qmx::domain::set_params(count, fields, dom, codes, ShellLookup{});
}

int DOM_decode(const char *str, DomainRecord *dom) {
    const qmx::domain::Decoded d = qmx::domain::decode(str, ShellLookup{});
    // The record is copied even for an invalid text, so the caller sees the values that were read.
    if (dom) *dom = d.record;
    // For -9999 the flag, the file-naming key and the priority stay as they were.
    if (d.result == qmx::kMissing) return d.result;
    FLAG_set(qmx::flag::kDomainResult, d.result);
    FILE_set_key('r', str);
    // ny - 1 is computed in 64 bits so that an extreme ny cannot overflow. For example, ny 17 and
    // dy 1.2 give 19.2, which makes priority 3.
    const float rows = static_cast<float>(static_cast<int64_t>(d.record.ny) - 1);
    DOM_set_base_prior(rows * d.record.dy);
    return d.result;
}

int DOM_get_def_region(const char *name, DomainRecord *dom) {
    if (!dom) return 0;
    std::string why;
    if (!qmx::domain::builtin_region(name, dom, ShellLookup{}, why)) return 0;
    DOM_set_base_prior(static_cast<float>(dom->ny - 1) * dom->dy);
    FLAG_set(qmx::flag::kDomainResult, 1);
    return 1;
}

int DOM_set_base_prior(float extent) {
    // Larger extents give lower numbers. Above 50 gives 1, and 3.0 or less (a negative extent
    // included) gives 6.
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
        // Only stat_prior's first sign and digit are read: "+2" adds 2, "-1" subtracts 1, "5" sets
        // 5. Any other text keeps the value set from the extent, and the result is not bounded.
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
    // The centres must be equal as well, so agrees() only decides whether a missing origin is
    // allowed.
    if (a->clat != b->clat || !agrees(a->plat, a->clat, b->plat, b->clat)) return 0;
    if (a->clon != b->clon || !agrees(a->plon, a->clon, b->plon, b->clon)) return 0;
    if (a->dx != b->dx || a->dy != b->dy || a->nx != b->nx || a->ny != b->ny) return 0;
    if (!same_params(a, b)) return 0;
    return a->ellipsoid == b->ellipsoid ? 1 : 0;
}

// The grid and the centre are left out here, but the centres still decide whether a missing origin
// agrees.
int DOM_comp_proj(const DomainRecord *a, const DomainRecord *b) {
    if (!a || !b) return 0;
    if (a->proj != b->proj) return 0;
    if (!agrees(a->plat, a->clat, b->plat, b->clat)) return 0;
    if (!agrees(a->plon, a->clon, b->plon, b->clon)) return 0;
    if (!same_params(a, b)) return 0;
    return a->ellipsoid == b->ellipsoid ? 1 : 0;
}

int DOM_print(unsigned int cls, const DomainRecord *dom) {
    // The result is 0 whether or not anything was printed.
    if (!dom || MESS_check(cls) == 0) return 0;
    for (const PrintName &p : kPrintNames) {
        if (p.code == dom->proj) {
            MESS_print(cls, "%s", p.name);
            break;
        }
    }
    if (dom->ellipsoid != 0) MESS_print(cls, ":e");
    // Only param1 to param3 are printed; param4 and param5 never appear on the line.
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
    // This guard keeps a grid of one row or one column from dividing by zero.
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

// Clears the priorities here and then the state kept by the region file code.
void reset_region() {
    st = State{};
    reset_region_file();
}

} // namespace qmx::testing
