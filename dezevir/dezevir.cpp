// dezevir: converts one point between the earth, projection and grid
// coordinates of a map domain, or prints the domain's four corners.
//
//   dezevir [options] [conversion [coordinates]]
//
// The domain is the plot_domain resource; everything missing from the
// command line is asked for at the console.

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console/mess.h"
#include "console/mess_codes_internal.h"
#include "console/system.h"
#include "domain/region.h"
#include "map/maptran.h"
#include "resource/flag.h"
#include "resource/option_codes_internal.h"
#include "resource/resrc.h"
#include "util/string.h"
#include "util/text_internal.h"
#include "util/missing_internal.h"
#include "util/tools.h"

namespace {

namespace O = qmx::opt;

// The keyed options, and the positional list of values.
constexpr int kResKey[] = {O::kHelp,       O::kBatch,  O::kMessage,   O::kFilePath,  O::kPlotDomain,
                           O::kGridDomain, O::kRegion, O::kStatPrior, O::kParameter, 0};
constexpr int kResPos[] = {O::kValue, 0};

// The prompt buffers of the dialogue: a conversion name of at most 19
// characters, a coordinate text of at most 39.
constexpr int kNameAnswer = 20;
constexpr int kCoordAnswer = 40;

enum class Chain { EarthToProj, ProjToEarth, EarthToGrid, GridToEarth, ProjToGrid, GridToProj };

struct Conversion {
    const char *name;
    Chain chain;
    const char *label;
};

constexpr std::array<Conversion, 6> kConversions{{
    {"earth2proj", Chain::EarthToProj, "x,y = "},
    {"proj2earth", Chain::ProjToEarth, "lat,lon = "},
    {"earth2grid", Chain::EarthToGrid, "gx,gy = "},
    {"grid2earth", Chain::GridToEarth, "lat,lon = "},
    {"proj2grid", Chain::ProjToGrid, "gx,gy = "},
    {"grid2proj", Chain::GridToProj, "x,y = "},
}};

constexpr const char *kCorners2Proj = "corners2proj";
constexpr const char *kCorners2Earth = "corners2earth";

using qmx::text::iequals;

bool is_corners(const std::string &name) {
    return iequals(name, kCorners2Proj) || iequals(name, kCorners2Earth);
}

// Reads "a,b" as the scan format "%f,%f" would (blanks before each number,
// the comma right after the first), but through the library's locale-free
// scan, whose result is defined for numbers beyond the float range (they
// become infinities).
// Both numbers must be there: a conversion of an input the text does not
// supply prints missing results with a warning.
bool scan_coordinates(const std::string &text, float &a, float &b) {
    const std::string_view t = text;
    const auto first = qmx::text::scan_float(t);
    if (!first.ok() || first.used >= t.size() || t[first.used] != ',') return false;
    const auto second = qmx::text::scan_float(t.substr(first.used + 1));
    if (!second.ok()) return false;
    a = first.value;
    b = second.value;
    return true;
}

void run_chain(Chain chain, float a, float b, float &r1, float &r2) {
    float x = qmx::kMissingF;
    float y = qmx::kMissingF;
    switch (chain) {
    case Chain::EarthToProj:
        MAP_tran(a, b, &r1, &r2);
        break;
    case Chain::ProjToEarth:
        MAP_untran(a, b, &r1, &r2);
        break;
    case Chain::EarthToGrid:
        MAP_tran(a, b, &x, &y);
        MAP_grid_untran(x, y, &r1, &r2);
        break;
    case Chain::GridToEarth:
        // A grid point that gives no projection point stays missing: the
        // inverse would read -9999 as a coordinate and invent a place.
        if (MAP_grid_tran(a, b, &x, &y) == 0) MAP_untran(x, y, &r1, &r2);
        break;
    case Chain::ProjToGrid:
        MAP_grid_untran(a, b, &r1, &r2);
        break;
    case Chain::GridToProj:
        MAP_grid_tran(a, b, &r1, &r2);
        break;
    }
}

// The two results with "%f,%f\n". A pair that is not finite (a NaN or an
// infinity carried through an identity or diagram transform) is no point
// and prints as missing.
void print_result(float r1, float r2) {
    if (!std::isfinite(r1) || !std::isfinite(r2)) r1 = r2 = qmx::kMissingF;
    MESS_print(MESS_PRINT, "%f,%f\n", static_cast<double>(r1), static_cast<double>(r2));
}

// The corners are grid points: each goes through the grid2proj or
// grid2earth chain.
void print_corners(const DomainRecord &dom, const Conversion &chain) {
    const float right = static_cast<float>(dom.nx) - 1.0f;
    const float bottom = static_cast<float>(dom.ny) - 1.0f;
    struct Corner {
        const char *label;
        float gx;
        float gy;
    };
    const Corner corners[] = {{"UL: ", 0.0f, 0.0f},
                              {"UR: ", right, 0.0f},
                              {"LL: ", 0.0f, bottom},
                              {"LR: ", right, bottom}};
    for (const Corner &c : corners) {
        float r1 = qmx::kMissingF;
        float r2 = qmx::kMissingF;
        run_chain(chain.chain, c.gx, c.gy, r1, r2);
        MESS_print(MESS_PRINT, "%s", c.label);
        MESS_print(MESS_MESS, "%s", chain.label);
        print_result(r1, r2);
    }
}

// Results that never reached standard output (a full disk, a closed pipe
// reader) are a failure, and a script must see it in the exit status.
int output_status() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    MESS_print(MESS_ERROR, "dezevir: Unable to write the results\n");
    return 1;
}

[[noreturn]] void print_help() {
    char name[256];
    RES_get_progname(name, sizeof name);
    MESS_print(MESS_PRINT, "%s: This program performs domain transformations\n", name);
    RES_help_print(name, kResKey, kResPos);
    MESS_print(MESS_PRINT, " trans       Specifies the transform type:\n");
    MESS_print(MESS_PRINT, "               earth2proj, proj2earth, earth2grid, grid2earth\n");
    MESS_print(MESS_PRINT,
               " coordin     Specifies the input coordinates: lat,lon or x,y or gx,gy\n");
    QMX_exit(0);
}

// The positional values as owned strings (the token array is released at
// once).
std::vector<std::string> positional_values() {
    int count = 0;
    char **list = nullptr;
    RES_getvals("value", &count, &list);
    std::vector<std::string> values;
    for (int i = 0; i < count && list; ++i)
        values.emplace_back(list[i] ? list[i] : "");
    free_parsed_array(count, list);
    return values;
}

std::string prompt_word(const char *prompt, int size) {
    std::vector<char> buf(static_cast<size_t>(size) + 1, '\0');
    QMX_prompts(prompt, buf.data(), size);
    return std::string(buf.data());
}

} // namespace

int main(int argc, char **argv) {
    RES_init(argc, argv, kResKey, kResPos);
    if (FLAG_help()) print_help();

    const std::vector<std::string> values = positional_values();
    const size_t n = values.size();
    // Both values on the command line: a script wants bare numbers, so the
    // default level drops the banner and labels (an explicit level wins).
    if (n == 2) MESS_set(qmx::mess::kSetDefault, qmx::mess::kQuiet);

    MESS_print_prog("DOMAIN TRANSFORMATION");

    DomainRecord dom;
    DOM_init(&dom);
    RES_getval("plot_domain", &dom, sizeof dom, RES_DOMAIN);
    MAP_domain(&dom);

    std::string conversion;
    std::string coordinates;
    bool have_coordinates = false;
    if (n == 1 && is_corners(values[0])) {
        conversion = values[0];
    } else if (n >= 2) {
        conversion = values[0];
        coordinates = values[1];
        have_coordinates = true;
    } else {
        conversion = prompt_word("Enter the conversion: ", kNameAnswer);
        coordinates = prompt_word("Enter the coordinates: ", kCoordAnswer);
        have_coordinates = true;
    }

    if (is_corners(conversion)) {
        const char *chain = iequals(conversion, kCorners2Earth) ? "grid2earth" : "grid2proj";
        for (const Conversion &c : kConversions)
            if (iequals(c.name, chain)) print_corners(dom, c);
        return output_status();
    }

    for (const Conversion &c : kConversions) {
        if (!iequals(conversion, c.name)) continue;
        float a = qmx::kMissingF;
        float b = qmx::kMissingF;
        float r1 = qmx::kMissingF;
        float r2 = qmx::kMissingF;
        if (have_coordinates && scan_coordinates(coordinates, a, b))
            run_chain(c.chain, a, b, r1, r2);
        else
            MESS_print(MESS_WARN, "dezevir: Invalid coordinates: %s\n", coordinates.c_str());
        MESS_print(MESS_MESS, "%s", c.label);
        print_result(r1, r2);
        break;
    }
    return output_status();
}
