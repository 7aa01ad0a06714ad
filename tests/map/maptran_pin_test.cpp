// Bit-identity pin of the projection module: every transform over dense sets
// of points, for each map projection and its variants and for the diagram
// frames, compared with a table captured from the reference implementation.
//
// The table (maptran_pin.txt beside this file) holds, per case, kind of
// conversion and block of input rows, a 64-bit FNV-1a hash of the statuses
// and of the exact bits of every output; the limits of each case are kept
// as plain hexadecimal float bits. Any change of a single output bit fails
// the block it falls in, named with the range of inputs it covers.
//
// Regenerate only on purpose, when an output is meant to change:
//   QMX_PIN_WRITE=1 ./maptran_pin_test
// writes the table into the source tree; review the diff like code.
//
// A changed hash says which block moved, not by how much. To review a
// deliberate change output by output, dump every pinned output before and
// after it:
//   QMX_PIN_DUMP=before.txt ./maptran_pin_test --gtest_filter=MapPin.Every*
//   (change the code, rebuild)
//   QMX_PIN_DUMP=after.txt ./maptran_pin_test --gtest_filter=MapPin.Every*
//   scripts/pin_ulp_diff.py before.txt after.txt
// The dump has one line per output pair, in the order the sweeps run:
//   case conversion a_bits b_bits a b status x_bits y_bits
// (inputs as float bits in hex and as %.9g, outputs as float bits; the
// limits are two lines of conversion "limits", inputs 0 0 for xmin xmax and
// 1 1 for ymin ymax). The dump is written by the check and by the write
// path alike and changes nothing the test asserts. The script matches
// lines by case, conversion and input, counts the outputs that moved and
// by how many float ulps, and fails on any move beyond one ulp or any
// change of status.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "map/map_testing.h"
#include "map/domain_object.h"
#include "map/maptran.h"

namespace {

using maptest::make_domain;

const std::string kTablePath = std::string(QMX_SOURCE_DIR) + "/tests/map/maptran_pin.txt";

// Written into every output before a call, so that outputs a transform
// leaves untouched hash the same every time.
constexpr float kUntouched = 12345.0f;

uint32_t bits(float v) {
    uint32_t u = 0;
    std::memcpy(&u, &v, sizeof u);
    return u;
}

struct Hash {
    uint64_t h = 1469598103934665603ull;
    void add(uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            h ^= (v >> (8 * i)) & 0xFFu;
            h *= 1099511628211ull;
        }
    }
    void add_result(int status, float a, float b) {
        add(static_cast<uint32_t>(status));
        add(bits(a));
        add(bits(b));
    }
};

struct PinCase {
    const char *name;
    DomainRecord domain;
    bool view = false; // the diagrams that need a plot rectangle get one
};

DomainRecord with(DomainRecord d, float plat, float plon, float p1 = -9999.0f, float p2 = -9999.0f,
                  int ellipsoid = 0) {
    d.plat = plat;
    d.plon = plon;
    d.param1 = p1;
    d.param2 = p2;
    d.ellipsoid = ellipsoid;
    return d;
}

std::vector<PinCase> cases() {
    const float m = maptest::kMiss;
    std::vector<PinCase> c = {
        {"ps_north", make_domain(DOM_PROJ_PS, 40, -100)},
        {"ps_north_true45", with(make_domain(DOM_PROJ_PS, 60, -105), 90, -105, 45)},
        {"ps_south", make_domain(DOM_PROJ_PS, -70, 30)},
        {"latlon", make_domain(DOM_PROJ_LATLON, 0, 0, 144, 73, 2.5f, 2.5f)},
        {"latlon_dateline", make_domain(DOM_PROJ_LATLON, 30, 170, 61, 41, 1, 1)},
        {"mercator", make_domain(DOM_PROJ_MERCATOR, 20, -60)},
        {"lambert", with(make_domain(DOM_PROJ_LAMBERT, 40, -100), 40, -100, 30, 60)},
        {"lambert_south", with(make_domain(DOM_PROJ_LAMBERT, -35, 140), -35, 140, -30, -60)},
        {"lambert_tangent", with(make_domain(DOM_PROJ_LAMBERT, 45, 10), 45, 10, 45)},
        {"lambert_default", make_domain(DOM_PROJ_LAMBERT, 50, -20)},
        {"ortho", make_domain(DOM_PROJ_ORTHOGRAPHIC, 40, -100)},
        {"ortho_equator", make_domain(DOM_PROJ_ORTHOGRAPHIC, 0, 0)},
        {"ortho_pole", make_domain(DOM_PROJ_ORTHOGRAPHIC, 90, 0)},
        {"gnomonic", make_domain(DOM_PROJ_GNOMONIC, 40, -100)},
        {"gnomonic_south_pole", make_domain(DOM_PROJ_GNOMONIC, -90, 0)},
        {"mollweide", make_domain(DOM_PROJ_MOLLWEIDE, 0, 0, 61, 31, 4, 4)},
        {"mollweide_shifted", make_domain(DOM_PROJ_MOLLWEIDE, 30, -100)},
        {"lambaz", make_domain(DOM_PROJ_LAMBERT_AZIMUTHAL, 40, -100)},
        {"lambaz_north_pole", make_domain(DOM_PROJ_LAMBERT_AZIMUTHAL, 90, 0)},
        {"lambaz_south_pole", make_domain(DOM_PROJ_LAMBERT_AZIMUTHAL, -90, 0)},
        {"lambaz_equator", make_domain(DOM_PROJ_LAMBERT_AZIMUTHAL, 0, 0)},
        {"satellite", with(make_domain(DOM_PROJ_SATELLITE, 0, -75, 61, 61, 2, 2), 0, -75)},
        {"satellite_ellipsoid",
         with(make_domain(DOM_PROJ_SATELLITE, 0, -75, 61, 61, 2, 2), 0, -75, m, m, 1)},
        {"satellite_radius",
         with(make_domain(DOM_PROJ_SATELLITE, 20, 10, 61, 61, 2, 2), 0, 10, 422.0f)},
        {"satellite_angles",
         with(make_domain(DOM_PROJ_SATELLITE, 0, 140, 61, 61, 2, 2), 0, 140, m, 1.0f)},
        {"satellite_ellipsoid_angles",
         with(make_domain(DOM_PROJ_SATELLITE, 0, 140, 61, 61, 2, 2), 0, 140, 421.0f, 1.0f, 1)},
        {"frame_xy", make_domain(DOM_PROJ_XY, 5, 100, 100, 50, 10, 5)},
        {"frame_xlogy", make_domain(DOM_PROJ_XLOGY, 0, 10, 25, 17, 5, 90)},
        {"frame_hodograph", make_domain(DOM_PROJ_HODOGRAPH, -20, -20, 25, 17, 40, 40)},
        {"frame_cat", make_domain(DOM_PROJ_CAT, 0, 0, 100, 50, 10, 5)},
        {"frame_xp", make_domain(DOM_PROJ_XP, 0, 0, 100, 50, 10, 5)},
        {"frame_skewt", make_domain(DOM_PROJ_SKEWT, -40, 1050, 25, 17, 80, -950), true},
        {"frame_stuve", make_domain(DOM_PROJ_STUVE, -40, 1050, 25, 17, 80, -950)},
        {"frame_emagram", make_domain(DOM_PROJ_EMAGRAM, -40, 1050, 25, 17, 80, -950)},
        {"frame_tephigram",
         make_domain(DOM_PROJ_TEPHIGRAM, -40, 244.69193f, 25, 17, 80, 158.73686f), true},
        {"frame_tephigram_unrotated",
         make_domain(DOM_PROJ_UNROTATED_TEPHIGRAM, -40, 1050, 25, 17, 80, -950)},
        {"frame_pixel", make_domain(DOM_PROJ_PIXEL, 0, 0, 25, 17, 640, 480)},
    };
    return c;
}

void install_case(const PinCase &pc) {
    ASSERT_EQ(MAP_domain(&pc.domain), 0);
    if (pc.view) {
        const float view[4] = {0, 100, 0, 100};
        MAP_set_view(view);
    }
}

bool is_earth(const PinCase &pc) {
    return pc.domain.proj >= DOM_PROJ_PS && pc.domain.proj <= DOM_PROJ_SATELLITE;
}

// A rows-by-cols sweep over [lo0, hi0] x [lo1, hi1]. The regular sweep hits
// round values (poles, the equator, the rims 90 degrees out); the irregular
// one is shifted by fractions of a step so no two cases share a pattern of
// round inputs.
struct Sweep {
    double lo0, hi0, lo1, hi1;
    int n0, n1;
    double shift = 0.0;
    float at0(int i) const {
        return static_cast<float>(lo0 + (hi0 - lo0) * (i + shift * 0.6180339887) / (n0 - 1));
    }
    float at1(int j) const {
        return static_cast<float>(lo1 + (hi1 - lo1) * (j + shift * 0.4142135623) / (n1 - 1));
    }
};

constexpr int kRowsPerBlock = 11;

using Conversion = std::function<int(float, float, float *, float *)>;

// One output pair of the dump (see the header comment).
void dump_line(std::ostream *dump, const std::string &prefix, float in0, float in1, int status,
               float a, float b) {
    if (dump == nullptr) return;
    char line[200];
    std::snprintf(line, sizeof line, "%s %08x %08x %.9g %.9g %d %08x %08x\n", prefix.c_str(),
                  bits(in0), bits(in1), static_cast<double>(in0), static_cast<double>(in1), status,
                  bits(a), bits(b));
    *dump << line;
}

// One table entry per block of kRowsPerBlock rows of the sweep; every
// output also goes to the dump when there is one.
void hash_sweep(const std::string &prefix, const Sweep &s, const Conversion &fn,
                std::map<std::string, std::string> &out, std::ostream *dump) {
    for (int first = 0; first < s.n0; first += kRowsPerBlock) {
        Hash h;
        const int last = std::min(s.n0, first + kRowsPerBlock) - 1;
        for (int i = first; i <= last; ++i) {
            for (int j = 0; j < s.n1; ++j) {
                float a = kUntouched;
                float b = kUntouched;
                const int status = fn(s.at0(i), s.at1(j), &a, &b);
                h.add_result(status, a, b);
                dump_line(dump, prefix, s.at0(i), s.at1(j), status, a, b);
            }
        }
        char key[160];
        std::snprintf(key, sizeof key, "%s %g..%g", prefix.c_str(),
                      static_cast<double>(s.at0(first)), static_cast<double>(s.at0(last)));
        char val[32];
        std::snprintf(val, sizeof val, "%016llx", static_cast<unsigned long long>(h.h));
        out[key] = val;
    }
}

// The conversions a case is pinned through: the MAP_ functions on the
// current projection, or a reentrant domain object made from the same
// record. Both must give every bit of the one table.
struct Engine {
    std::function<void(float *)> limits;
    Conversion tran, untran, grid_tran, grid_untran;
    std::function<float(float, float, float)> dir_adj, undir_adj;
};

Engine current_projection() {
    return {[](float *l) { MAP_get_limits(l); },
            MAP_tran,
            MAP_untran,
            MAP_grid_tran,
            MAP_grid_untran,
            MAP_dir_adj,
            MAP_undir_adj};
}

Engine domain_object(const qmx_domain *d) {
    using namespace std::placeholders;
    return {[d](float *l) { qmx_domain_limits(d, l); },
            std::bind(qmx_domain_earth_to_proj, d, _1, _2, _3, _4),
            std::bind(qmx_domain_proj_to_earth, d, _1, _2, _3, _4),
            std::bind(qmx_domain_grid_to_proj, d, _1, _2, _3, _4),
            std::bind(qmx_domain_proj_to_grid, d, _1, _2, _3, _4),
            std::bind(qmx_domain_dir_adj, d, _1, _2, _3),
            std::bind(qmx_domain_undir_adj, d, _1, _2, _3)};
}

// Every pinned value of one case, keyed by a readable description. The
// case is installed as the current projection either way: the map scale
// factor and the wind-vector turn are read from it. With a dump stream,
// every output is written to it as well.
std::map<std::string, std::string> pin_case(const PinCase &pc, const Engine &e,
                                            std::ostream *dump = nullptr) {
    std::map<std::string, std::string> out;
    install_case(pc);
    const std::string name = pc.name;
    float l[4];
    e.limits(l);
    char lim[64];
    std::snprintf(lim, sizeof lim, "%08x %08x %08x %08x", bits(l[0]), bits(l[1]), bits(l[2]),
                  bits(l[3]));
    out[name + " limits"] = lim;
    dump_line(dump, name + " limits", 0.0f, 0.0f, 0, l[0], l[1]);
    dump_line(dump, name + " limits", 1.0f, 1.0f, 0, l[2], l[3]);

    // Earth points (or data pairs of a frame: temperature, pressure).
    std::vector<Sweep> forward;
    if (is_earth(pc)) {
        forward = {{-90, 90, -180, 180, 121, 121, 0.0},
                   {-90, 90, -180, 180, 121, 121, 1.0},
                   {-95, 95, -540, 540, 23, 23, 0.5}};
    } else {
        forward = {{-100, 60, 1, 1100, 81, 81, 0.0}, {-100, 60, 1, 1100, 81, 81, 1.0}};
    }
    for (size_t k = 0; k < forward.size(); ++k) {
        hash_sweep(name + " tran" + std::to_string(k), forward[k], e.tran, out, dump);
    }

    // Plane points: the whole plane any earth projection covers, and the
    // domain rectangle widened to three times its size.
    const double wx = l[1] - l[0];
    const double wy = l[3] - l[2];
    const Sweep world{-210, 210, -210, 210, 121, 121, 0.37};
    const Sweep local{l[0] - wx, l[1] + wx, l[2] - wy, l[3] + wy, 99, 99, 0.0};
    // The sweep runs over x (rows) and y (columns): untran takes (x, y).
    hash_sweep(name + " untran_world", world, e.untran, out, dump);
    hash_sweep(name + " untran_local", local, e.untran, out, dump);
    hash_sweep(name + " grid_untran", local, e.grid_untran, out, dump);
    const Sweep grid{-3, pc.domain.nx + 2.0, -3, pc.domain.ny + 2.0, 61, 61, 0.25};
    hash_sweep(name + " grid_tran", grid, e.grid_tran, out, dump);

    // Direction adjustment over the domain, in three directions. The
    // satellite grid-to-earth direction is left out: it is solved, not
    // stepped, and pinned by its round-trip test instead.
    if (is_earth(pc)) {
        const Sweep dirs{l[0], l[1], l[2], l[3], 23, 23, 0.5};
        for (float dir : {0.0f, 45.0f, 315.0f}) {
            const std::string d = std::to_string(static_cast<int>(dir));
            hash_sweep(
                name + " dir_adj" + d, dirs,
                [dir, &e](float x, float y, float *a, float *b) {
                    *a = e.dir_adj(dir, x, y);
                    *b = MAP_uvdir_adj(0, 0, x, y);
                    return 0;
                },
                out, dump);
            if (pc.domain.proj == DOM_PROJ_SATELLITE) continue;
            hash_sweep(
                name + " undir_adj" + d, dirs,
                [dir, &e](float x, float y, float *a, float *b) {
                    *a = e.undir_adj(dir, x, y);
                    *b = MAP_factor(x);
                    return 0;
                },
                out, dump);
        }
    }
    return out;
}

std::map<std::string, std::string> read_table() {
    std::map<std::string, std::string> table;
    std::ifstream in(kTablePath);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const size_t bar = line.find(" = ");
        if (bar == std::string::npos) continue;
        table[line.substr(0, bar)] = line.substr(bar + 3);
    }
    return table;
}

TEST(MapPin, EveryOutputBitAsCaptured) {
    std::ofstream dump_file;
    std::ostream *dump = nullptr;
    if (const char *path = std::getenv("QMX_PIN_DUMP"); path != nullptr && *path != '\0') {
        dump_file.open(path);
        ASSERT_TRUE(dump_file) << "cannot write the dump " << path;
        dump = &dump_file;
    }
    std::map<std::string, std::string> now;
    for (const PinCase &pc : cases()) {
        std::map<std::string, std::string> one = pin_case(pc, current_projection(), dump);
        now.insert(one.begin(), one.end());
    }
    if (const char *w = std::getenv("QMX_PIN_WRITE"); w != nullptr && *w == '1') {
        std::ofstream out(kTablePath);
        out << "# Projection module bit-identity pin (see maptran_pin_test.cpp).\n"
               "# <case> <conversion><sweep> <first..last row input> = FNV-1a 64 of\n"
               "# statuses and output bits; limits as float bits xmin xmax ymin ymax.\n";
        for (const auto &[k, v] : now) {
            out << k << " = " << v << "\n";
        }
        GTEST_SKIP() << "table written to " << kTablePath;
    }
    const std::map<std::string, std::string> table = read_table();
    ASSERT_FALSE(table.empty()) << "no table at " << kTablePath;
    EXPECT_EQ(table.size(), now.size()) << "the table and the sweeps cover different blocks";
    int differ = 0;
    for (const auto &[k, v] : now) {
        const auto it = table.find(k);
        if (it == table.end()) {
            ADD_FAILURE() << "not in the table: " << k;
            ++differ;
        } else if (it->second != v) {
            ADD_FAILURE() << "changed: " << k << " (was " << it->second << ", now " << v << ")";
            ++differ;
        }
        if (differ > 40) break;
    }
}

// The reentrant interface over the same table: a domain object made from
// each case's record (with the diagrams' plot rectangle) converts every
// point to the bits the current projection was pinned with.
TEST(MapPin, DomainObjectsGiveTheSameBits) {
    const std::map<std::string, std::string> table = read_table();
    ASSERT_FALSE(table.empty()) << "no table at " << kTablePath;
    int differ = 0;
    for (const PinCase &pc : cases()) {
        SCOPED_TRACE(pc.name);
        const float view[4] = {0, 100, 0, 100};
        char why[200];
        qmx_domain *d =
            qmx_domain_from_record(&pc.domain, pc.view ? view : nullptr, why, sizeof why);
        ASSERT_NE(d, nullptr) << why;
        for (const auto &[k, v] : pin_case(pc, domain_object(d))) {
            const auto it = table.find(k);
            if (it == table.end() || it->second != v) {
                ADD_FAILURE() << "differs from the table: " << k;
                if (++differ > 40) break;
            }
        }
        qmx_domain_free(d);
    }
}

} // namespace
