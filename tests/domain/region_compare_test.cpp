// Domain comparison, printing, aspect ratio and the priority accessors.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "console/mess.h"
#include "testing/domains.h"
#include "domain/region.h"
#include "util/missing.h"
#include "testing/fixtures.h"

using domtest::Rec;

namespace {

// The float that marks a missing value.
constexpr float kMiss = -9999.0f;

// cls is the message-class mask passed to DOM_print. Standard output is captured, and DOM_print is
// expected to return 0.
std::string printed(const DomainRecord &d, unsigned int cls = 0xF) {
    qmxtest::Capture out(1);
    const int result = DOM_print(cls, &d);
    const std::string text = out.text();
    out.restore();
    EXPECT_EQ(result, 0);
    return text;
}

// The printed form is name:::::, five option parts left empty when missing, then centre to 3
// decimals, grid size, and spacing to 4 decimals. With its newline removed it must decode to a
// record that DOM_comp calls the same. err keeps any decoder messages off the test output.
TEST(Print, DecodedRecordPrintsAndDecodesBack) {
    DomainRecord d;
    ASSERT_EQ(DOM_decode("ps,40,-100,25,17,1.2,1.2", &d), 1);
    const std::string line = printed(d);
    EXPECT_EQ(line, "pstereo:::::,40.000,-100.000,25,17,1.2000,1.2000\n");
    DomainRecord again;
    qmxtest::Capture err(2);
    ASSERT_EQ(DOM_decode(line.substr(0, line.size() - 1).c_str(), &again), 1);
    EXPECT_EQ(DOM_comp(&d, &again), 1);
}

TEST(Print, OptionsAndEllipsoid) {
    const DomainRecord sat = Rec()
                                 .proj(DOM_PROJ_SATELLITE)
                                 .ellipsoid()
                                 .plat(0)
                                 .plon(-75)
                                 .params(421.6f, kMiss)
                                 .centre(0, -75)
                                 .grid(25, 17)
                                 .spacing(1.2f, 1.2f)
                                 .r;
    // After the projection name come e for the ellipsoid, then plat, plon, param1, param2 and
    // param3. A missing part prints as an empty field.
    EXPECT_EQ(printed(sat), "sat:e:0.000:-75.000:421.600::,0.000,-75.000,25,17,1.2000,1.2000\n");
    // param4 and param5 are never printed.
    DomainRecord lc = Rec()
                          .proj(DOM_PROJ_LAMBERT)
                          .plat(40)
                          .plon(-100)
                          .params(30, 60, 1, 2)
                          .centre(40, -100)
                          .grid(3, 2)
                          .spacing(0.5f, 0.25f)
                          .r;
    lc.param5 = 3;
    EXPECT_EQ(printed(lc),
              "lamb:40.000:-100.000:30.000:60.000:1.000,40.000,-100.000,3,2,0.5000,0.2500\n");
}

// Codes without a printed name, the missing code included, print an empty name before the colons.
TEST(Print, ProjectionNames) {
    struct Row {
        int code;
        const char *name;
    };
    const Row rows[] = {
        {DOM_PROJ_PS, "pstereo"},
        {DOM_PROJ_LATLON, "latlon"},
        {DOM_PROJ_MERCATOR, "merc"},
        {DOM_PROJ_LAMBERT, "lamb"},
        {DOM_PROJ_ORTHOGRAPHIC, "ortho"},
        {DOM_PROJ_GNOMONIC, "gnom"},
        {DOM_PROJ_MOLLWEIDE, "moll"},
        {DOM_PROJ_LAMBERT_AZIMUTHAL, "lambaz"},
        {DOM_PROJ_SATELLITE, "sat"},
        {DOM_PROJ_XY, "xy"},
        {DOM_PROJ_XZ, "xz"},
        {DOM_PROJ_XLOGY, "xlogp"},
        {DOM_PROJ_HODOGRAPH, "polar"},
        {DOM_PROJ_CAT, "cat"},
        {DOM_PROJ_SKEWT, "skewt"},
        {DOM_PROJ_STUVE, "stuve"},
        {DOM_PROJ_EMAGRAM, "ema"},
        {DOM_PROJ_ZOOM, "zoom"},
        {DOM_PROJ_PIXEL, "pixel"},
        {DOM_PROJ_XP, ""},
        {DOM_PROJ_TEPHIGRAM, ""},
        {DOM_PROJ_UNROTATED_TEPHIGRAM, ""},
        {DOM_PROJ_SIZE, ""},
        {DOM_PROJ_NONE, ""},
        {QMX_MISSING, ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.code);
        const DomainRecord d = Rec().proj(row.code).centre(1, 2).grid(3, 4).spacing(5, 6).r;
        EXPECT_EQ(printed(d), std::string(row.name) + ":::::,1.000,2.000,3,4,5.0000,6.0000\n");
    }
}

// Lines printed with these names decode to a different code, so such records do not read back as
// printed.
TEST(Print, PrintedNamesThatDecodeToAnotherCode) {
    struct Row {
        const char *name;
        int decoded;
    };
    const Row rows[] = {
        {"lambaz", DOM_PROJ_LAMBERT}, {"polar", DOM_PROJ_PS}, {"xz", DOM_PROJ_NONE}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DOM_proj_str(row.name), row.decoded);
    }
}

// No bit of 0x80000000 lies inside the default mask 0xF, so nothing is printed, but the result is
// still 0.
TEST(Print, InactiveClassPrintsNothing) {
    const DomainRecord d = Rec().proj(DOM_PROJ_PS).centre(40, -100).grid(25, 17).spacing(1, 1).r;
    EXPECT_EQ(printed(d, 0x80000000u), "");
}

// Each pair is checked in both orders. A missing plat or plon is compared as the record's own clat
// or clon, so plat 60 against clat 40 differs in both tests. Spacing, grid size and centre matter
// only to DOM_comp. NaN never equals NaN, so such a domain is never the same as itself.
TEST(Compare, SameDomainAndSameProjection) {
    const Rec base = Rec().proj(DOM_PROJ_PS).centre(40, -100).grid(25, 17).spacing(1.2f, 1.2f);
    struct Row {
        const char *why;
        DomainRecord a;
        DomainRecord b;
        int same_domain;
        int same_projection;
    };
    const Row rows[] = {
        {"identical", base.r, base.r, 1, 1},
        {"missing plat stands for clat", base.r, Rec(base).plat(40).r, 1, 1},
        {"missing plon stands for clon", Rec(base).plon(-100).r, base.r, 1, 1},
        {"plat differs from the other's clat", base.r, Rec(base).plat(60).r, 0, 0},
        {"spacing differs", base.r, Rec(base).spacing(1.5f, 1.2f).r, 0, 1},
        {"grid size differs", base.r, Rec(base).grid(25, 18).r, 0, 1},
        {"centre differs, origins both missing", base.r, Rec(base).centre(41, -100).r, 0, 1},
        {"projection differs", base.r, Rec(base).proj(DOM_PROJ_LATLON).r, 0, 0},
        {"parameter differs", base.r, Rec(base).params(30, kMiss).r, 0, 0},
        {"ellipsoid differs", base.r, Rec(base).ellipsoid().r, 0, 0},
        {"not a number equals nothing", Rec(base).spacing(NAN, 1.2f).r,
         Rec(base).spacing(NAN, 1.2f).r, 0, 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(DOM_comp(&row.a, &row.b), row.same_domain);
        EXPECT_EQ(DOM_comp(&row.b, &row.a), row.same_domain);
        EXPECT_EQ(DOM_comp_proj(&row.a, &row.b), row.same_projection);
        EXPECT_EQ(DOM_comp_proj(&row.b, &row.a), row.same_projection);
    }
}

// The ratio is (nx - 1) / (ny - 1): 25 x 17 gives 24 / 16 = 1.5. Any grid with nx or ny of 1 or
// less, missing included, gives 1.
TEST(Aspect, GridRatio) {
    struct Row {
        int nx, ny;
        float aspect;
    };
    const Row rows[] = {
        {25, 17, 1.5f}, {101, 51, 2.0f}, {17, 25, 16.0f / 24.0f}, {25, 1, 1.0f},
        {1, 17, 1.0f},  {0, 17, 1.0f},   {-9999, -9999, 1.0f},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::to_string(row.nx) + "x" + std::to_string(row.ny));
        const DomainRecord d = Rec().grid(row.nx, row.ny).r;
        EXPECT_EQ(DOM_aspect(&d), row.aspect);
    }
}

TEST(Priorities, InitialValuesAndAccessors) {
    // The first two checks read the starting values before this test sets them. Each setter
    // returns 0.
    EXPECT_EQ(DOM_get_prior(), 3);
    EXPECT_EQ(DOM_get_loc_prior(), 4);
    EXPECT_EQ(DOM_set_prior(6), 0);
    EXPECT_EQ(DOM_set_loc_prior(2), 0);
    EXPECT_EQ(DOM_get_prior(), 6);
    EXPECT_EQ(DOM_get_loc_prior(), 2);
}

} // namespace
