// Domain specification decoding: projection keywords, the fifteen field
// forms with their defaults, projection options, the form matcher, built-in
// regions and the station priority. Expected records come from the worked
// examples of the domain syntax and from hand reading of each form.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "console/mess.h"
#include "domain/region.h"
#include "testing/domains.h"
#include "resource/flag.h"
#include "resource/resrc.h"
#include "testing/fixtures.h"
#include "util/files.h"
#include "util/missing.h"

using domtest::expect_record;
using domtest::Rec;

namespace {

// The float that marks a missing value.
constexpr float kMiss = -9999.0f;

// Every decoding test looks regions up in an empty data directory, so only
// the built-in regions answer.
class Decode : public ::testing::Test {
  protected:
    // Each test gets a fresh, empty temporary directory as file_path, so region look-ups can only
    // hit the built-in table.
    void SetUp() override { RES_put("file_path", data.path().c_str()); }
    qmxtest::TempDir data;
};

// The 'r' key holds the last decoded text. The tests show blanks stored as underscores and the
// text cut to 29 characters.
std::string key_r() {
    char buf[64];
    FILE_get_key('r', buf, sizeof buf);
    return buf;
}

// "lambaz" is Lambert conformal because "lamb" comes earlier in the keyword order, while "la" is
// Lambert azimuthal. "xp" with an option and "missing" are not keywords. A null text gives
// DOM_PROJ_NONE.
TEST(ProjStr, KeywordTable) {
    struct Row {
        const char *text;
        int code;
    };
    // Prefix matching in the stated keyword order; "xp" only as a whole
    // word, "miss" only as a whole word.
    const Row rows[] = {
        {"pstereo", DOM_PROJ_PS},
        {"ps:60", DOM_PROJ_PS},
        {"PS", DOM_PROJ_PS},
        {"polar", DOM_PROJ_PS},
        {"pol", DOM_PROJ_NONE},
        {"ll", DOM_PROJ_LATLON},
        {"latlon", DOM_PROJ_LATLON},
        {"lat", DOM_PROJ_LATLON},
        {"l", DOM_PROJ_NONE},
        {"merc", DOM_PROJ_MERCATOR},
        {"me", DOM_PROJ_MERCATOR},
        {"lamb", DOM_PROJ_LAMBERT},
        {"lambert", DOM_PROJ_LAMBERT},
        {"lc", DOM_PROJ_LAMBERT},
        {"lambaz", DOM_PROJ_LAMBERT},
        {"la", DOM_PROJ_LAMBERT_AZIMUTHAL},
        {"laea", DOM_PROJ_LAMBERT_AZIMUTHAL},
        {"laz", DOM_PROJ_LAMBERT_AZIMUTHAL},
        {"ortho", DOM_PROJ_ORTHOGRAPHIC},
        {"gnom", DOM_PROJ_GNOMONIC},
        {"moll", DOM_PROJ_MOLLWEIDE},
        {"sat", DOM_PROJ_SATELLITE},
        {"satellite", DOM_PROJ_SATELLITE},
        {"xy", DOM_PROJ_XY},
        {"xz", DOM_PROJ_NONE},
        {"xlogy", DOM_PROJ_XLOGY},
        {"xlogp", DOM_PROJ_XLOGY},
        {"vert", DOM_PROJ_XLOGY},
        {"hodo", DOM_PROJ_HODOGRAPH},
        {"cat", DOM_PROJ_CAT},
        {"xp", DOM_PROJ_XP},
        {"XP", DOM_PROJ_XP},
        {"xpx", DOM_PROJ_NONE},
        {"xp:1", DOM_PROJ_NONE},
        {"skewt", DOM_PROJ_SKEWT},
        {"therm", DOM_PROJ_SKEWT},
        {"stuve", DOM_PROJ_STUVE},
        {"ema", DOM_PROJ_EMAGRAM},
        {"teph", DOM_PROJ_TEPHIGRAM},
        {"rteph", DOM_PROJ_UNROTATED_TEPHIGRAM},
        {"zoom", DOM_PROJ_ZOOM},
        {"size", DOM_PROJ_SIZE},
        {"sizes", DOM_PROJ_SIZE},
        {"pix", DOM_PROJ_PIXEL},
        {"pixel", DOM_PROJ_PIXEL},
        {"miss", QMX_MISSING},
        {"MISS", QMX_MISSING},
        {"missing", DOM_PROJ_NONE},
        {"", DOM_PROJ_NONE},
        {"40", DOM_PROJ_NONE},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(DOM_proj_str(row.text), row.code);
    }
    EXPECT_EQ(DOM_proj_str(nullptr), DOM_PROJ_NONE);
}

TEST(Init, EveryFieldMissingButEllipsoid) {
    DomainRecord d;
    // Filling the record with 0x5a bytes first means any field DOM_init skipped would show up in
    // the comparison.
    std::memset(&d, 0x5a, sizeof d);
    EXPECT_EQ(DOM_init(&d), 0);
    expect_record(d, Rec().r);
    EXPECT_EQ(d.ellipsoid, 0);
    EXPECT_EQ(d.proj, QMX_MISSING);
    EXPECT_EQ(d.dx, kMiss);
}

// count is the number of comma-separated fields as the trace line reports them. result is
// DOM_decode's return value: 1 for a map, 2 for a region look-up, -1 for an invalid text.
struct FormRow {
    const char *why;
    const char *text;
    int count;        // fields in the trace line
    const char *form; // trace of the matching form, null when none matches
    int result;
    DomainRecord want;
};

TEST_F(Decode, FieldForms) {
    // At this level every decode prints "******** PARSING DOMAIN: count text" and, on a match, " 0
    // " followed by the form. The expected standard output is built from exactly these two lines.
    MESS_set(MESS_LEVEL_SET, MESS_DEBUG & MESS_PART_C); // show the decoding traces
    const FormRow rows[] = {
        {"full form without plon", "ps,40,-100,25,17,1.2,1.2", 7, "proj,clat,clon,nx,ny,dx,dy", 1,
         Rec().proj(DOM_PROJ_PS).centre(40, -100).grid(25, 17).spacing(1.2f, 1.2f).r},
        {"full form with plon", "ps,-105,40,-100,25,17,1.2,1.2", 8,
         "proj,plon,clat,clon,nx,ny,dx,dy", 1,
         Rec().proj(DOM_PROJ_PS).plon(-105).centre(40, -100).grid(25, 17).spacing(1.2f, 1.2f).r},
        {"no keyword gives polar stereographic", "40,-100,25,17,1.2,1.2", 6,
         "clat,clon,nx,ny,dx,dy", 1,
         Rec().proj(DOM_PROJ_PS).centre(40, -100).grid(25, 17).spacing(1.2f, 1.2f).r},
        {"spacing without grid size", "ps,40,-100,1.2,1.5", 5, "proj,clat,clon,dx,dy", 1,
         Rec().proj(DOM_PROJ_PS).centre(40, -100).grid(25, 17).spacing(1.2f, 1.5f).r},
        {"one spacing without keyword", "40,-100,25,17,0.9", 5, "clat,clon,nx,ny,dx", 1,
         Rec().proj(DOM_PROJ_PS).centre(40, -100).grid(25, 17).spacing(0.9f, 0.9f).r},
        {"keyword, centre and one spacing", "ps,40,-100,1.2", 4, "proj,clat,clon,dx", 1,
         Rec().proj(DOM_PROJ_PS).centre(40, -100).grid(25, 17).spacing(1.2f, 1.2f).r},
        {"centre and grid size", "40,-100,25,17", 4, "clat,clon,nx,ny", 1,
         Rec().proj(DOM_PROJ_PS).centre(40, -100).grid(25, 17).spacing(1.2f, 1.2f).r},
        {"centre and spacing", "40,-100,1.5", 3, "clat,clon,dx", 1,
         Rec().proj(DOM_PROJ_PS).centre(40, -100).grid(25, 17).spacing(1.5f, 1.5f).r},
        {"keyword and centre", "ps,40,-100", 3, "proj,clat,clon", 1,
         Rec().proj(DOM_PROJ_PS).centre(40, -100).grid(25, 17).spacing(1.2f, 1.2f).r},
        {"zoom plane spacing 1", "zoom,40,-100", 3, "proj,clat,clon", 1,
         Rec().proj(DOM_PROJ_ZOOM).centre(40, -100).grid(25, 17).spacing(1.0f, 1.0f).r},
        {"size keyword with option reads the grid from the centre", "size:x,300,200", 3,
         "proj,clat,clon", 1,
         Rec().proj(DOM_PROJ_SIZE).plon(0).grid(300, 200).r}, // "x" is a plon of 0
        {"size as a whole word", "size,300,200", 3, "proj,nx,ny", 1,
         Rec().proj(DOM_PROJ_SIZE).grid(300, 200).r},
        {"x-p diagram only as the whole word", "xp,40,-100", 3, "proj,clat,clon", 1,
         Rec().proj(DOM_PROJ_XP).centre(40, -100).grid(25, 17).spacing(1.2f, 1.2f).r},
        {"lambaz is Lambert conformal by keyword order", "lambaz,40,-100", 3, "proj,clat,clon", 1,
         Rec().proj(DOM_PROJ_LAMBERT).centre(40, -100).grid(25, 17).spacing(1.2f, 1.2f).r},
        {"laz is Lambert azimuthal", "laz,40,-100", 3, "proj,clat,clon", 1,
         Rec()
             .proj(DOM_PROJ_LAMBERT_AZIMUTHAL)
             .centre(40, -100)
             .grid(25, 17)
             .spacing(1.2f, 1.2f)
             .r},
        {"keyword case ignored", "PS,40,-100", 3, "proj,clat,clon", 1,
         Rec().proj(DOM_PROJ_PS).centre(40, -100).grid(25, 17).spacing(1.2f, 1.2f).r},
        {"centre alone", "40,-100", 2, "clat,clon", 1,
         Rec().proj(DOM_PROJ_PS).centre(40, -100).grid(25, 17).spacing(1.2f, 1.2f).r},
        {"none: default grid without centre", "none", 1, "id:###", 1,
         Rec().proj(DOM_PROJ_PS).grid(25, 17).spacing(1.2f, 1.2f).r},
        {"miss first field leaves every field to the defaults", "miss,40", 2, "clat,clon", 1,
         Rec().proj(DOM_PROJ_PS).grid(25, 17).spacing(1.2f, 1.2f).r},
        {"leading number rule", "ps,40N,-100W", 3, "proj,clat,clon", 1,
         Rec().proj(DOM_PROJ_PS).centre(40, -100).grid(25, 17).spacing(1.2f, 1.2f).r},
        {"integer field truncates a fraction", "40,-100,25.9,17", 4, "clat,clon,nx,ny", 1,
         Rec().proj(DOM_PROJ_PS).centre(40, -100).grid(25, 17).spacing(1.2f, 1.2f).r},
        {"empty field stays missing", "ps,,-100", 3, "proj,clat,clon", 1,
         Rec().proj(DOM_PROJ_PS).centre(kMiss, -100).grid(25, 17).spacing(1.2f, 1.2f).r},
        {"blanks around a number", "ps, 40 ,-100", 3, "proj,clat,clon", 1,
         Rec().proj(DOM_PROJ_PS).centre(40, -100).grid(25, 17).spacing(1.2f, 1.2f).r},
        {"region found nowhere", "xyz", 1, "reg:REG", 2,
         Rec().proj(DOM_PROJ_NONE).grid(25, 17).spacing(1.2f, 1.2f).r},
        {"built-in region ne", "ne", 1, "reg:REG", 2,
         Rec().proj(DOM_PROJ_PS).plon(-76).centre(42, -76).grid(25, 17).spacing(0.9f, 0.9f).r},
        {"built-in region, case ignored", "US", 1, "reg:REG", 2,
         Rec().proj(DOM_PROJ_PS).plon(-97).centre(39, -97).grid(25, 17).spacing(2.3f, 2.3f).r},
        {"two fields, the first no number", "ps,40", 2, nullptr, -1, Rec().r},
        {"option on the whole-word x-p keyword", "xp:1,40,-100", 3, nullptr, -1, Rec().r},
        {"nine fields", "1,2,3,4,5,6,7,8,9", 9, nullptr, -1, Rec().r},
        {"unreadable spacing", "ps,40,-100,x", 4, nullptr, -1, Rec().r},
        {"a NaN centre is no number", "ps,nan,-100,25,17,1.2,1.2", 7, nullptr, -1, Rec().r},
        {"a spacing beyond the float range is no number", "ps,40,-100,25,17,1e999,1.2", 7, nullptr,
         -1, Rec().r},
    };
    // The record is checked only when a form matched. The error line appears only for result -1.
    // The domain-result flag always equals the return value. The 'r' key holds the text, with
    // blanks turned into underscores.
    for (const FormRow &row : rows) {
        SCOPED_TRACE(row.why);
        DomainRecord d;
        qmxtest::Capture out(1);
        qmxtest::Capture err(2);
        const int result = DOM_decode(row.text, &d);
        const std::string got_out = out.text();
        const std::string got_err = err.text();
        out.restore();
        err.restore();
        EXPECT_EQ(result, row.result);
        std::string want_out =
            "******** PARSING DOMAIN: " + std::to_string(row.count) + " " + row.text + "\n";
        if (row.form) {
            want_out += std::string(" 0 ") + row.form + "\n";
            expect_record(d, row.want);
        }
        EXPECT_EQ(got_out, want_out);
        EXPECT_EQ(got_err, row.result == -1 ? "DOM_decode: Invalid plot domain\n" : "");
        EXPECT_EQ(FLAG_get(FLAG_DOMAIN_RESULT), row.result);
        EXPECT_EQ(key_r(), std::string(row.text) == "ps, 40 ,-100" ? "ps,_40_,-100" : row.text);
    }
}

// Texts whose fields match a form but whose values no map can have: the
// decoder's result is -1 and its warning names the field and its value.
// One field short of the full form is the usual way to get there: six
// fields with a keyword read as proj,plon,clat,clon,dx,dy, so the centre
// latitude becomes -100.
TEST_F(Decode, ValuesNoMapCanHaveAreInvalid) {
    // fault is the reason part of the warning, after "Invalid plot domain: ".
    struct Row {
        const char *why;
        const char *text;
        const char *fault; // the warning's reason
    };
    const Row rows[] = {
        {"six fields with a keyword read as form 4", "ps,40,-100,25,17,1.2",
         "clat = -100 is not a latitude (-90 to 90)"},
        {"centre latitude beyond the pole", "ps,400,-100,25,17,1.2,1.2",
         "clat = 400 is not a latitude (-90 to 90)"},
        {"origin latitude beyond the pole", "or:91:-100,40,-100",
         "plat = 91 is not a latitude (-90 to 90)"},
        {"true latitude beyond the pole", "ps:-60:140:-91,-70,140,25,17,1.2,1.2",
         "true latitude = -91 is not a latitude (-90 to 90)"},
        {"standard latitude beyond the pole", "lc:40:-100:30:95,40,-100",
         "standard latitude 2 = 95 is not a latitude (-90 to 90)"},
        {"no grid points along x", "ps,40,-100,0,17,1.2,1.2", "nx = 0 is below 1"},
        {"negative grid points along y", "ps,40,-100,25,-3,1.2,1.2", "ny = -3 is below 1"},
        {"zero spacing", "ps,40,-100,25,17,0,0", "dx = 0 is not above 0"},
        {"negative spacing along y", "ll,0,20,73,37,5,-5", "dy = -5 is not above 0"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        DomainRecord d;
        qmxtest::Capture err(2);
        EXPECT_EQ(DOM_decode(row.text, &d), -1);
        const std::string got_err = err.text();
        err.restore();
        EXPECT_EQ(got_err, std::string("DOM_decode: Invalid plot domain: ") + row.fault + "\n");
        EXPECT_EQ(FLAG_get(FLAG_DOMAIN_RESULT), -1);
    }
    // The extremes themselves are maps: the poles, one grid point, and
    // diagrams, which keep their own coordinate ranges.
    for (const char *text : {"ps,90,0,1,1,2.5,2.5", "ps,-90,0,25,25,2.5,2.5",
                             "lc:40:-100:-90:90,40,-100", "skewt,-40,1050,25,17,80,-950"}) {
        SCOPED_TRACE(text);
        DomainRecord d;
        EXPECT_EQ(DOM_decode(text, &d), 1);
    }
}

// One option part is plon. Two parts are plat:plon, and further parts fill param1 to param4. A
// leading "e" sets the ellipsoid, except "ps:e", where e alone is read as plon 0. param5 stays
// missing in every row.
TEST_F(Decode, ProjectionOptions) {
    struct Row {
        const char *why;
        const char *text;
        DomainRecord want;
    };
    const Rec base = Rec().centre(40, -100).grid(25, 17).spacing(1.2f, 1.2f);
    const Row rows[] = {
        {"one option is plon", "ps:-105,40,-100", Rec(base).proj(DOM_PROJ_PS).plon(-105).r},
        {"two options are plat and plon", "lc:30:60,40,-100",
         Rec(base).proj(DOM_PROJ_LAMBERT).plat(30).plon(60).r},
        {"standard latitudes as parameters", "lc:40:-100:30:60,40,-100",
         Rec(base).proj(DOM_PROJ_LAMBERT).plat(40).plon(-100).params(30, 60).r},
        {"ellipsoid option", "lc:e:40:-100:30:60,40,-100",
         Rec(base).proj(DOM_PROJ_LAMBERT).plat(40).plon(-100).params(30, 60).ellipsoid().r},
        {"satellite orbit radius", "sat:0:-75:421.6,0,-75",
         Rec()
             .proj(DOM_PROJ_SATELLITE)
             .plat(0)
             .plon(-75)
             .params(421.6f, kMiss)
             .centre(0, -75)
             .grid(25, 17)
             .spacing(1.2f, 1.2f)
             .r},
        {"e alone is a plon without number", "ps:e,40,-100", Rec(base).proj(DOM_PROJ_PS).plon(0).r},
        {"trailing colon dropped", "ps:,40,-100", Rec(base).proj(DOM_PROJ_PS).r},
        {"empty plat part stays missing", "ps::-105,40,-100",
         Rec(base).proj(DOM_PROJ_PS).plon(-105).r},
        {"empty parameter part stays missing", "lc:40:-100::60,40,-100",
         Rec(base).proj(DOM_PROJ_LAMBERT).plat(40).plon(-100).params(kMiss, 60).r},
        {"parts beyond the fourth parameter ignored", "ps:1:2:3:4:5:6:7:8,40,-100",
         Rec(base).proj(DOM_PROJ_PS).plat(1).plon(2).params(3, 4, 5, 6).r},
        {"parts without a number read 0", "ps:n:s,40,-100",
         Rec(base).proj(DOM_PROJ_PS).plat(0).plon(0).r},
        {"non-finite parts read 0", "ps:inf:nan,40,-100",
         Rec(base).proj(DOM_PROJ_PS).plat(0).plon(0).r},
        {"a part of blanks is not empty: it reads 0", "lc:40:-100: :60,40,-100",
         Rec(base).proj(DOM_PROJ_LAMBERT).plat(40).plon(-100).params(0, 60).r},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        DomainRecord d;
        EXPECT_EQ(DOM_decode(row.text, &d), 1);
        expect_record(d, row.want);
        EXPECT_EQ(d.param5, kMiss);
    }
}

// A null text, an empty one, or "miss" in any case returns -9999. The record is reset to
// all-missing, nothing is printed, and the flag, the 'r' key and the priority keep the values set
// here.
TEST_F(Decode, NothingToDecodeTouchesNothingElse) {
    FLAG_set(FLAG_DOMAIN_RESULT, 77);
    FILE_set_key('r', "old");
    DOM_set_prior(9);
    for (const char *text : {static_cast<const char *>(nullptr), "", "miss", "MiSs"}) {
        SCOPED_TRACE(text ? text : "(null)");
        DomainRecord d = Rec().proj(DOM_PROJ_PS).centre(1, 2).r;
        qmxtest::Capture out(1);
        qmxtest::Capture err(2);
        const int result = DOM_decode(text, &d);
        const std::string got_out = out.text();
        const std::string got_err = err.text();
        out.restore();
        err.restore();
        EXPECT_EQ(result, -9999);
        EXPECT_EQ(got_out, "");
        EXPECT_EQ(got_err, "");
        expect_record(d, Rec().r);
        EXPECT_EQ(FLAG_get(FLAG_DOMAIN_RESULT), 77);
        EXPECT_EQ(key_r(), "old");
        EXPECT_EQ(DOM_get_prior(), 9);
    }
}

TEST_F(Decode, KeyKeepsTwentyNineCharacters) {
    DomainRecord d;
    // "ps,40.000000,-100.000000,25,1" is exactly 29 characters, so the rest of the text is dropped
    // from the key.
    DOM_decode("ps,40.000000,-100.000000,25,17,1.2,1.2", &d);
    EXPECT_EQ(key_r(), "ps,40.000000,-100.000000,25,1");
}

// The codes seen in these tests are 1 projection, 3 plon, 4 location, 5 clat, 6 clon, 7 nx, 8 ny,
// 9 dx, 10 dy and 11 region, and a 0 ends the form. Three fields against the two codes 5 and 6
// return -1 and leave the record untouched.
TEST(SetParams, CountMismatchLeavesRecordAlone) {
    const char *fields[] = {"ps", "40", "-100"};
    DomainRecord d = Rec().proj(DOM_PROJ_MOLLWEIDE).centre(1, 2).r;
    EXPECT_EQ(DOM_set_params(3, fields, &d, 5, 6, 0, 0, 0, 0, 0, 0), -1);
    expect_record(d, Rec().proj(DOM_PROJ_MOLLWEIDE).centre(1, 2).r);
}

// The result is the code of the first field that fails to read, or 0 when every field fits its
// code.
TEST(SetParams, FailingFieldCode) {
    qmxtest::TempDir empty; // no region file: look-ups find nothing
    RES_put("file_path", empty.path().c_str());
    struct Row {
        const char *why;
        std::vector<const char *> fields;
        int codes[8];
        int result;
    };
    const Row rows[] = {
        {"unknown keyword", {"qq", "40", "-100"}, {1, 5, 6}, 1},
        {"latitude without number", {"ps", "x", "-100"}, {1, 5, 6}, 5},
        {"longitude without number", {"40", "w"}, {5, 6}, 6},
        {"grid size without number", {"40", "-100", "n", "17"}, {5, 6, 7, 8}, 7},
        {"plon without number", {"ps", "e", "40", "-100", "1", "1"}, {1, 3, 5, 6, 9, 10}, 3},
        {"location must begin with id:", {"DEN"}, {4}, 4},
        {"region refuses id:", {"id:DEN"}, {11}, 11},
        {"region refuses only lower-case id: (ID:DEN is FILE:ABBR)", {"ID:DEN"}, {11}, 0},
        {"matched", {"ps", "40", "-100"}, {1, 5, 6}, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        DomainRecord d;
        const int *c = row.codes;
        EXPECT_EQ(DOM_set_params(static_cast<int>(row.fields.size()), row.fields.data(), &d, c[0],
                                 c[1], c[2], c[3], c[4], c[5], c[6], c[7]),
                  row.result);
    }
}

// A first field of "miss" or "none", case ignored, matches at once. The remaining fields are
// ignored and every record field is left missing.
TEST(SetParams, MissOrNoneMatchesWithEveryFieldMissing) {
    for (const char *first : {"miss", "NONE"}) {
        SCOPED_TRACE(first);
        const char *fields[] = {first, "garbage", "x"};
        DomainRecord d = Rec().proj(DOM_PROJ_MERCATOR).r;
        EXPECT_EQ(DOM_set_params(3, fields, &d, 1, 5, 6, 0, 0, 0, 0, 0), 0);
        expect_record(d, Rec().r);
    }
}

TEST(SetParams, LocationFieldStandsForCentre) {
    // With no location database the look-up fails, but the form length
    // already counts the location field once: the failure is the location
    // field's code, not a count mismatch.
    qmxtest::TempDir empty;
    RES_put("file_path", empty.path().c_str());
    const char *fields[] = {"ps", "ID:DEN", "1.2", "1.2"};
    DomainRecord d;
    qmxtest::Capture out(1);
    qmxtest::Capture err(2);
    // "ID:DEN" counts as both clat and clon, so four fields fill the five codes. With "40" in its
    // place, four fields against five codes give the count mismatch -1.
    const int with_location = DOM_set_params(4, fields, &d, 1, 5, 6, 9, 10, 0, 0, 0);
    const char *short_fields[] = {"ps", "40", "1.2", "1.2"};
    const int without = DOM_set_params(4, short_fields, &d, 1, 5, 6, 9, 10, 0, 0, 0);
    out.restore();
    EXPECT_EQ(with_location, 4);
    EXPECT_EQ(without, -1);
}

// Every built-in region is polar stereographic on a 25 x 17 grid with plon equal to clon, and the
// name's case is ignored. The priority comes from 16 x spacing: "us" gives 16 x 2.3 = 36.8, which
// is priority 2.
TEST(DefRegion, BuiltInTable) {
    struct Row {
        const char *name;
        float clat, clon, spacing;
        int priority; // from 16 x spacing
    };
    const Row rows[] = {
        {"us", 39.0f, -97.0f, 2.3f, 2},  {"ne", 42.0f, -76.0f, 0.9f, 3},
        {"AT", 37.0f, -82.0f, 0.9f, 3},  {"se", 31.0f, -88.0f, 1.1f, 3},
        {"mw", 43.0f, -93.0f, 1.1f, 3},  {"sp", 32.5f, -100.0f, 1.2f, 3},
        {"nw", 44.0f, -112.0f, 1.0f, 3}, {"sw", 37.0f, -112.0f, 1.0f, 3},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        FLAG_set(FLAG_DOMAIN_RESULT, 0);
        DomainRecord d;
        DOM_init(&d);
        EXPECT_EQ(DOM_get_def_region(row.name, &d), 1);
        expect_record(d, Rec()
                             .proj(DOM_PROJ_PS)
                             .plon(row.clon)
                             .centre(row.clat, row.clon)
                             .grid(25, 17)
                             .spacing(row.spacing, row.spacing)
                             .r);
        EXPECT_EQ(FLAG_get(FLAG_DOMAIN_RESULT), 1);
        EXPECT_EQ(DOM_get_prior(), row.priority);
    }
}

// An unknown name returns 0 but still sets the projection, grid size and spacing. It keeps the
// given centre and leaves the flag alone.
TEST(DefRegion, UnknownNameStillSetsTheDefaultGrid) {
    FLAG_set(FLAG_DOMAIN_RESULT, 33);
    DomainRecord d = Rec().centre(5, 6).r;
    EXPECT_EQ(DOM_get_def_region("xx", &d), 0);
    expect_record(d, Rec().proj(DOM_PROJ_PS).centre(5, 6).grid(25, 17).spacing(1.2f, 1.2f).r);
    EXPECT_EQ(FLAG_get(FLAG_DOMAIN_RESULT), 33);
}

// "var" reads the centre latitude and then the longitude from standard input, and plon follows the
// longitude.
TEST(DefRegion, VariableAsksForTheCentre) {
    qmxtest::StdinFeed in("45.5\n-80.25\n");
    qmxtest::Capture out(1);
    DomainRecord d;
    DOM_init(&d);
    EXPECT_EQ(DOM_get_def_region("var", &d), 1);
    const std::string shown = out.text();
    out.restore();
    expect_record(d, Rec()
                         .proj(DOM_PROJ_PS)
                         .plon(-80.25f)
                         .centre(45.5f, -80.25f)
                         .grid(25, 17)
                         .spacing(1.2f, 1.2f)
                         .r);
    const size_t lat = shown.find("Enter the central latitude: ");
    const size_t lon = shown.find("Enter the central longitude: ");
    ASSERT_NE(lat, std::string::npos);
    ASSERT_NE(lon, std::string::npos);
    EXPECT_LT(lat, lon);
}

TEST(Priority, ExtentThresholds) {
    struct Row {
        float extent;
        int priority;
    };
    const Row rows[] = {
        {50.1f, 1}, {50.0f, 2}, {25.1f, 2}, {25.0f, 3}, {12.6f, 3},    {12.5f, 4}, {6.3f, 4},
        {6.25f, 5}, {3.1f, 5},  {3.0f, 6},  {0.0f, 6},  {-9999.0f, 6}, {NAN, 6},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.extent);
        EXPECT_EQ(DOM_set_base_prior(row.extent), 0);
        EXPECT_EQ(DOM_get_prior(), row.priority);
    }
}

// stat_prior changes the base priority of 3 set from 14.4. "+2" adds and "-5" subtracts with no
// lower limit, a plain "7" replaces the base, and "12" gives 1. Text without a readable number
// leaves 3.
TEST(Priority, StationPriorityResource) {
    struct Row {
        const char *value;
        int priority; // after a base priority of 3
    };
    const Row rows[] = {
        {"+2", 5}, {"-5", -2}, {"7", 7}, {"12", 1}, {"x", 3}, {"+x", 3}, {"-", 3}, {"", 3},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.value);
        RES_put("stat_prior", row.value);
        DOM_set_base_prior(14.4f);
        EXPECT_EQ(DOM_get_prior(), row.priority);
    }
}

// The extent is (ny - 1) x dy and is taken even from invalid or partly missing records. The
// "ps,40" row gives (-9999 - 1) x (-9999), which is far above 50.
TEST_F(Decode, PriorityFollowsTheDecodedExtent) {
    struct Row {
        const char *text;
        int priority;
    };
    const Row rows[] = {
        {"us", 2},              // 16 x 2.3 = 36.8
        {"ne", 3},              // 16 x 0.9 = 14.4
        {"ps,40,-100", 3},      // 16 x 1.2 = 19.2
        {"40,-100,25,2,60", 1}, // 1 x 60
        {"size,300,200", 6},    // dy missing: negative extent
        {"ps,40", 1},           // invalid: (-10000) x (-9999), still set
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        DomainRecord d;
        qmxtest::Capture err(2);
        DOM_decode(row.text, &d);
        err.restore();
        EXPECT_EQ(DOM_get_prior(), row.priority);
    }
}

// Each input only has to return one of -9999, -1, 1 or 2. Anything else is recorded by its first
// 40 characters, and the first one recorded is shown on failure.
TEST_F(Decode, LongAndMalformedInputs) {
    const std::string big(100000, 'a');
    const std::string inputs[] = {
        std::string(100000, ','),
        big,
        "ps" + std::string(10000, ':') + "1,40,-100",
        "lc:e" + std::string(5000, ':') + ",40,-100",
        "ps,1e999,-1e999,99999999999999999999,-99999999999999999999,1e-999,nan",
        "size:x,1e30,nan",
        "size:x,-3e9,inf",
        "40,-100,-2147483648,-2147483648,1,1",
        "fi:" + big,
        big + ":" + big,
        "id:" + big,
        "id:" + big + ":" + big,
        std::string("ps\0,40", 6),
        "\xff\xfe,\x80,\x01",
        ",,,,,,,",
        ":",
        "fi:",
        "id:",
    };
    // An empty standard input makes any read of a specification from it end at once.
    qmxtest::StdinFeed in(""); // "fi:-" would read a specification from here
    qmxtest::Capture out(1);
    qmxtest::Capture err(2);
    std::vector<std::string> odd; // inputs with a result outside the four
    const auto decode = [&odd](const std::string &text) {
        DomainRecord d;
        const int result = DOM_decode(text.c_str(), &d);
        if (result != -9999 && result != -1 && result != 1 && result != 2)
            odd.push_back(text.substr(0, 40));
    };
    for (const std::string &text : inputs)
        decode(text);
    // A fixed seed repeats the same 3000 texts on every run. Each is 0 to 60 characters drawn from
    // separators, digits, keyword letters, blanks and high bytes.
    std::mt19937 gen(20261212);
    const std::string alphabet = ",:.-+0123456789eidfpsxlzmnE \t\x80\xff";
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 60);
    for (int i = 0; i < 3000; ++i) {
        std::string text;
        for (int n = length(gen); n > 0; --n)
            text.push_back(alphabet[pick(gen)]);
        decode(text);
    }
    out.restore();
    EXPECT_TRUE(odd.empty()) << (odd.empty() ? "" : odd.front());
}

TEST_F(Decode, NullRecordIsAccepted) {
    // Without a record the text is still decoded, and the result is 1.
    EXPECT_EQ(DOM_decode("ps,40,-100", nullptr), 1);
}

} // namespace
