// The reentrant domain interface: domains made from texts and records, the
// failures (each with a message, nothing printed, nothing read from the
// console), the array forms against the per-point MAP_ functions, many
// threads on shared and separate domains, and the C++ header over it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "map/domain.hpp"
#include "map/domain_object.h"
#include "map/maptran.h"
#include "map/maptran_testing.h"
#include "testing/domains.h"
#include "testing/fixtures.h"

namespace {

using domtest::Rec;

// A small data directory: two regions (one referring to the other) and two
// places, written as the shipped databases are.
class DataDir {
  public:
    // Writes the three files into a fresh temporary directory. Region lines hold a code, a name, a
    // number, and then either a form or another region's code. The rows below show the form fields
    // in this order: projection, centre latitude and longitude, grid size, spacing. So "tiny"
    // becomes a 5 by 5 polar stereographic grid centred at 45, -90.
    DataDir() {
        dir_.write("qmx.reg", "# test regions\n"
                              "tiny Tiny_region 1 ps,45,-90,5,5,1,1\n"
                              "alias Alias 0 tiny\n"
                              "usx Not_us 1 lc,40,-100,25,17,1,1\n");
        // Fixed-column place lines. The rows find Denver by identifier and Boston by WMO number,
        // and expect their latitude and longitude as the domain's centre.
        dir_.write("sao.cty", "Denver               CO US DEN       *1*   39.85  -104.66  1650 "
                              "72565 0\n"
                              "Boston               MA US BOS       1     42.36   -71.01     6 "
                              "72509 0\n");
        // Not the region file the lookup names by default, so its regions are reached only through
        // a text such as "other.reg:far" or a lookup whose second field names it.
        dir_.write("other.reg", "far Far_away 1 me,10,-60,25,17,2,2\n");
        // The lookup holds only a pointer into dir_'s path string, so it is usable only while this
        // DataDir lives.
        lookup_.data_dir = dir_.path().c_str();
    }
    const qmx_lookup *lookup() const { return &lookup_; }
    std::string file(const std::string &name) const { return dir_.file(name); }
    const std::string &path() const { return dir_.path(); }

  private:
    qmxtest::TempDir dir_;
    // Only data_dir is set, by the constructor. DataDirectoryFromTheEnvironment shows the second
    // field naming a region file, and the third stays null everywhere.
    qmx_lookup lookup_{nullptr, nullptr, nullptr};
};

// Runs `fn` with standard output and error captured; returns what they got.
template <typename Fn> std::string printed_by(Fn fn) {
    qmxtest::Capture out(1);
    qmxtest::Capture err(2);
    fn();
    // Both captures are read before either is restored. The two texts are joined, so an empty
    // result means nothing reached either stream.
    std::string all = out.text() + err.text();
    out.restore();
    err.restore();
    return all;
}

// Every text here must succeed through the test data directory. The decoded value is 1 for a full
// form or a place, and 2 for any text that names a region.
TEST(DomainObject, DecodesTextsThroughTheLookup) {
    const DataDir data;
    struct Row {
        const char *why;
        const char *text;
        int decoded;
        DomainRecord want; // plat and plon as the domain fills them in
    };
    const Row rows[] = {
        {"a full field form", "ps,40,-100,25,17,1.2,1.2", 1,
         Rec()
             .proj(DOM_PROJ_PS)
             .plat(40)
             .plon(-100)
             .centre(40, -100)
             .grid(25, 17)
             .spacing(1.2f, 1.2f)
             .r},
        {"a region of the data directory's region file", "tiny", 2,
         Rec().proj(DOM_PROJ_PS).plat(45).plon(-90).centre(45, -90).grid(5, 5).spacing(1, 1).r},
        {"a region naming another region", "alias", 2,
         Rec().proj(DOM_PROJ_PS).plat(45).plon(-90).centre(45, -90).grid(5, 5).spacing(1, 1).r},
        {"the region file comes before the built-in regions", "usx", 2,
         Rec()
             .proj(DOM_PROJ_LAMBERT)
             .plat(40)
             .plon(-100)
             .centre(40, -100)
             .grid(25, 17)
             .spacing(1, 1)
             .r},
        {"a built-in region", "ne", 2,
         Rec()
             .proj(DOM_PROJ_PS)
             .plat(42)
             .plon(-76)
             .centre(42, -76)
             .grid(25, 17)
             .spacing(0.9f, 0.9f)
             .r},
        {"another region file by name", "other.reg:far", 2,
         Rec()
             .proj(DOM_PROJ_MERCATOR)
             .plat(10)
             .plon(-60)
             .centre(10, -60)
             .grid(25, 17)
             .spacing(2, 2)
             .r},
        {"a place by identifier", "id:DEN", 1,
         Rec()
             .proj(DOM_PROJ_PS)
             .plat(39.85f)
             .plon(-104.66f)
             .centre(39.85f, -104.66f)
             .grid(25, 17)
             .spacing(1.2f, 1.2f)
             .r},
        {"a place by WMO number in a form", "lc,id:72509,2,2", 1,
         Rec()
             .proj(DOM_PROJ_LAMBERT)
             .plat(42.36f)
             .plon(-71.01f)
             .centre(42.36f, -71.01f)
             .grid(25, 17)
             .spacing(2, 2)
             .r},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        // Starts non-empty so that the check below proves a successful create clears the buffer to
        // an empty message.
        char why[200] = "unchanged";
        qmx_domain *d = nullptr;
        const std::string printed =
            printed_by([&] { d = qmx_domain_create(row.text, data.lookup(), why, sizeof why); });
        // An ASSERT ends the whole test, not just this row. The streamed message is the library's
        // reason.
        ASSERT_NE(d, nullptr) << why;
        EXPECT_EQ(printed, "");
        EXPECT_STREQ(why, "");
        EXPECT_EQ(qmx_domain_decoded(d), row.decoded);
        DomainRecord got;
        // A return of 0 is success for qmx_domain_record. The record is then compared field by
        // field, with plat and plon expected to equal the centre.
        ASSERT_EQ(qmx_domain_record(d, &got), 0);
        domtest::expect_record(got, row.want);
        qmx_domain_free(d);
    }
}

// Every failure returns null with a message saying why, prints nothing, and
// never waits for the console: texts that would prompt or read standard
// input are refused as such.
TEST(DomainObject, FailuresReturnAMessageAndPrintNothing) {
    const DataDir data;
    // A named pipe that no one writes to. A blocking open for reading would wait for a writer, so
    // this row passes only if creation returns at once with a message.
    ASSERT_EQ(mkfifo(data.file("fifo.reg").c_str(), 0600), 0);
    const std::string fifo_text = data.file("fifo.reg") + ":us";
    // The data directory itself used as a region file name.
    const std::string dir_text = data.path() + ":us";
    struct Row {
        const char *why;
        std::string text;
        const char *message; // a part of the message
    };
    // Each message is matched as a substring (see the find below), so only the distinguishing part
    // is listed. In the six-field row the expected text quotes -100, the text's third field, as
    // clat.
    const Row rows[] = {
        {"no form, region or projection", "nonsense", "no region or projection \"nonsense\""},
        {"nothing to decode", "", "no plot domain"},
        {"a centre beyond the pole", "ps,400,-100,25,17,1.2,1.2",
         "clat = 400 is not a latitude (-90 to 90)"},
        {"one field short of the full form", "ps,40,-100,25,17,1.2", "clat = -100"},
        {"no grid points", "ps,40,-100,0,17,1.2,1.2", "nx = 0 is below 1"},
        {"a region that asks for its centre", "var", "asks for its centre at the console"},
        {"a region file on standard input", "-:us", "would read standard input"},
        {"the same by its other name", "stdn:us", "would read standard input"},
        {"a station file on standard input", "id:-:DEN", "would read standard input"},
        {"a region file that is a command", "|cat:us", "a command is never read as data"},
        {"a place not in the file", "id:NOPE", "place \"NOPE\" not found"},
        {"a region not in the file", "other.reg:nope", "no region \"nope\" in other.reg"},
        {"a named pipe with no writer is not waited on", fifo_text, "a named pipe"},
        {"a directory as a region file", dir_text, "a directory"},
        {"the default grid without a centre", "none", "clat is missing"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        // Left empty, so the find succeeds only if the library wrote a message containing the
        // listed part.
        char why[300] = "";
        qmx_domain *d = nullptr;
        const std::string printed = printed_by(
            [&] { d = qmx_domain_create(row.text.c_str(), data.lookup(), why, sizeof why); });
        EXPECT_EQ(d, nullptr);
        EXPECT_EQ(printed, "");
        EXPECT_NE(std::string(why).find(row.message), std::string::npos) << why;
        // Called on the null that each failed create returns, so freeing null must be accepted.
        qmx_domain_free(d);
    }
}

// Without a look-up the data directory is the one the qmxfile variable
// names (as a command's -fp), else the installed one.
TEST(DomainObject, DataDirectoryFromTheEnvironment) {
    const DataDir data;
    // The guard sets qmxfile for this scope only. With a null lookup, "tiny" is then found in the
    // test directory's qmx.reg.
    const qmxtest::EnvGuard env("qmxfile", data.path().c_str());
    char why[200];
    qmx_domain *d = qmx_domain_create("tiny", nullptr, why, sizeof why);
    ASSERT_NE(d, nullptr) << why;
    qmx_domain_free(d);
    // The second field names the region file to search, so the bare "far" is found in other.reg
    // without the "other.reg:" prefix.
    const qmx_lookup named{data.path().c_str(), "other.reg", nullptr};
    d = qmx_domain_create("far", &named, why, sizeof why);
    ASSERT_NE(d, nullptr) << why;
    DomainRecord rec;
    qmx_domain_record(d, &rec);
    EXPECT_EQ(rec.proj, 3);
    qmx_domain_free(d);
}

TEST(DomainObject, MessagesFitTheCallersBuffer) {
    // Filled with 'x' and no terminator, so the strlen below works only if create wrote one.
    char small[8];
    std::memset(small, 'x', sizeof small);
    EXPECT_EQ(qmx_domain_create("nonsense", nullptr, small, sizeof small), nullptr);
    // A length of 7 means the message was cut to the buffer's 8 bytes, with the last byte holding
    // the terminator.
    EXPECT_EQ(std::strlen(small), sizeof small - 1);
    // A null buffer with size 0 is allowed; the create still fails without writing anything.
    EXPECT_EQ(qmx_domain_create("nonsense", nullptr, nullptr, 0), nullptr);
    // A null text fails like any other bad text.
    EXPECT_EQ(qmx_domain_create(nullptr, nullptr, nullptr, 0), nullptr);
}

// With standard input a FIFO that no one writes to, or closed, creation of
// the texts that would need the console still returns at once.
TEST(DomainObject, NeverReadsStandardInput) {
    const DataDir data;
    const std::string fifo = data.file("stdin.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Standard input is kept here so it can be put back after both passes, including the one that
    // closes it.
    const int saved = dup(0);
    // With O_NONBLOCK, opening the read end of a FIFO returns without waiting for a writer.
    const int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    // The FIFO pass comes first. The closed pass then leaves descriptor 0 closed until the dup2
    // after the loop.
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "standard input closed" : "standard input a FIFO without writer");
        if (closed)
            close(0);
        else
            dup2(fd, 0);
        // Texts that would prompt or read standard input. Each must fail with a message instead of
        // reading.
        for (const char *text : {"var", "-:us", "id:-:DEN", "fi:-", "id:std:DEN"}) {
            SCOPED_TRACE(text);
            char why[200] = "";
            EXPECT_EQ(qmx_domain_create(text, data.lookup(), why, sizeof why), nullptr);
            EXPECT_STRNE(why, "");
        }
    }
    dup2(saved, 0);
    close(saved);
    close(fd);
}

// qmx_domain_check and qmx_domain_from_record must agree: a record is usable by one exactly when
// it is usable by the other.
TEST(DomainObject, RecordsAreCheckedByTheSharedRule) {
    struct Row {
        const char *why;
        DomainRecord rec;
        const char *message; // empty: usable
    };
    // A usable base record. Rec(ps) copies it so that each row changes one field, and .r is the
    // finished DomainRecord.
    const Rec ps = Rec().proj(DOM_PROJ_PS).centre(40, -100).grid(25, 17).spacing(1.2f, 1.2f);
    // The skew-T row's longitude of 1050 and negative dy would fail the map ranges, yet it is
    // usable because frames keep their own ranges.
    const Row rows[] = {
        {"a full map domain", ps.r, ""},
        {"a frame keeps its own ranges",
         Rec().proj(DOM_PROJ_SKEWT).centre(-40, 1050).grid(25, 17).spacing(80, -950).r, ""},
        {"no projection", Rec().r, "no projection"},
        {"not a projection code", Rec(ps).proj(77).r,
         "projection code 77 is not one to convert points with"},
        {"missing centre", Rec(ps).centre(-9999, -9999).r, "clat is missing"},
        {"NaN longitude", Rec(ps).centre(40, NAN).r, "clon = nan is not a longitude"},
        {"no rows", Rec(ps).grid(25, 0).r, "ny = 0 is below 1"},
        {"negative spacing", Rec(ps).spacing(-1, 1).r, "dx = -1 is not above 0"},
        {"origin beyond the pole", Rec(ps).plat(-95).r, "plat = -95 is not a latitude (-90 to 90)"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        // Starts non-empty so that usable rows prove check writes an empty message.
        char why[200] = "unchanged";
        EXPECT_EQ(qmx_domain_check(&row.rec, why, sizeof why), *row.message == '\0' ? 1 : 0);
        EXPECT_STREQ(why, row.message);
        // The same buffer is reused. Only the null or non-null result is compared, not the
        // message.
        qmx_domain *d = qmx_domain_from_record(&row.rec, nullptr, why, sizeof why);
        EXPECT_EQ(d != nullptr, *row.message == '\0');
        qmx_domain_free(d);
    }
    // A null record is unusable, and a null buffer with size 0 is accepted.
    EXPECT_EQ(qmx_domain_check(nullptr, nullptr, 0), 0);
}

// Domains of every map projection and of two frames, as texts.
const char *const kTexts[] = {
    "ps,40,-100,25,17,1.2,1.2",
    "ps:-60:140:-71,-70,140,25,17,1.2,1.2",
    "ll,0,20,73,37,5,5",
    "me,10,-60,25,17,2,2",
    "lc:40:-100:33:45,40,-100,25,17,1,1",
    "or,40,-100,25,17,2,2",
    "gn,40,-100,25,17,1,1",
    "mo,0,-100,25,17,5,5",
    "la,40,-100,25,17,1,1",
    "sat:0:-75:421.61:1,30,-85,25,17,5,5",
    "sat:e:0:140,10,130,25,17,5,5",
    "xy,5,100,100,50,10,5",
    "hodo,-20,-20,25,17,40,40",
};

// Parallel coordinate lists. For earth points a is latitude and b is longitude; for plane and grid
// points they are x and y.
struct Points {
    std::vector<float> a, b;
};

// Earth points all over the globe and beyond it, plane and grid points
// around the domain, some missing.
Points random_points(size_t n, unsigned seed, float lo0, float hi0, float lo1, float hi1) {
    // A fixed seed, so each call with the same arguments gives the same points. The callers use
    // different seeds for earth, plane and grid sets.
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> u0(lo0, hi0);
    std::uniform_real_distribution<float> u1(lo1, hi1);
    Points p;
    for (size_t i = 0; i < n; ++i) {
        // Indices 0, 97, 194, and so on get the missing value -9999 as first coordinate. That is
        // 21 of 2000 points, and it also skips one draw from u0.
        p.a.push_back(i % 97 == 0 ? -9999.0f : u0(gen));
        p.b.push_back(u1(gen));
    }
    return p;
}

using PointFn = int (*)(float, float, float *, float *);
using ArrayFn = size_t (*)(const qmx_domain *, size_t, const float *, const float *, float *,
                           float *);

// The array forms, out of place and in place, against the per-point MAP_
// functions (the chains as dezevir runs them) on the current projection.
TEST(DomainObject, ArrayFormsMatchThePerPointFunctionsBitForBit) {
    for (const char *text : kTexts) {
        SCOPED_TRACE(text);
        char why[200];
        qmx_domain *d = qmx_domain_create(text, nullptr, why, sizeof why);
        ASSERT_NE(d, nullptr) << why;
        DomainRecord rec;
        qmx_domain_record(d, &rec);
        // Installs the record as the current projection. The per-point MAP_ functions in the
        // lambdas below convert on it, so this must come before they run.
        ASSERT_EQ(MAP_domain(&rec), 0);
        float l[4];
        // The pairs l[0], l[1] and l[2], l[3] serve as x and y ranges. Plane points are then drawn
        // over the map and one width beyond each side.
        qmx_domain_limits(d, l);
        const float wx = l[1] - l[0];
        const float wy = l[3] - l[2];
        // Latitudes to 95 and longitudes to 200 reach past the globe, so failures are included.
        const Points earth = random_points(2000, 1, -95, 95, -200, 200);
        const Points plane = random_points(2000, 2, l[0] - wx, l[1] + wx, l[2] - wy, l[3] + wy);
        const Points grid = random_points(2000, 3, -5, rec.nx + 5.0f, -5, rec.ny + 5.0f);
        struct Conv {
            const char *name;
            ArrayFn array;
            int (*one)(float, float, float *, float *);
            const Points &in;
        };
        const Conv convs[] = {
            {"earth_to_proj", qmx_domain_earth_to_proj_array,
             [](float a, float b, float *x, float *y) { return MAP_tran(a, b, x, y); }, earth},
            {"proj_to_earth", qmx_domain_proj_to_earth_array,
             [](float a, float b, float *x, float *y) { return MAP_untran(a, b, x, y); }, plane},
            {"grid_to_proj", qmx_domain_grid_to_proj_array,
             [](float a, float b, float *x, float *y) { return MAP_grid_tran(a, b, x, y) + 1; },
             grid},
            {"proj_to_grid", qmx_domain_proj_to_grid_array,
             [](float a, float b, float *x, float *y) { return MAP_grid_untran(a, b, x, y) + 1; },
             plane},
            {"earth_to_grid", qmx_domain_earth_to_grid_array,
             [](float a, float b, float *x, float *y) {
                 // Two-step chain: earth to plane, then plane to grid. If the first step fails,
                 // both outputs are set to the missing value and 0 is returned.
                 float px = -9999.0f;
                 float py = -9999.0f;
                 if (MAP_tran(a, b, &px, &py) != 1) {
                     *x = *y = -9999.0f;
                     return 0;
                 }
                 return MAP_grid_untran(px, py, x, y) + 1;
             },
             earth},
            {"grid_to_earth", qmx_domain_grid_to_earth_array,
             [](float a, float b, float *x, float *y) {
                 float px = -9999.0f;
                 float py = -9999.0f;
                 // MAP_grid_tran succeeds with 0, unlike MAP_tran, so the test here is != 0.
                 if (MAP_grid_tran(a, b, &px, &py) != 0) {
                     *x = *y = -9999.0f;
                     return 0;
                 }
                 return MAP_untran(px, py, x, y);
             },
             grid},
        };
        for (const Conv &c : convs) {
            SCOPED_TRACE(c.name);
            const size_t n = c.in.a.size();
            // Prefilled with 7.0, so a point the per-point chain does not write keeps 7.0. The
            // memcmp then requires the array form to leave it the same.
            std::vector<float> wx1(n, 7.0f), wy1(n, 7.0f);
            size_t want_done = 0;
            for (size_t i = 0; i < n; ++i)
                if (c.one(c.in.a[i], c.in.b[i], &wx1[i], &wy1[i]) == 1) ++want_done;
            std::vector<float> x(n, 7.0f), y(n, 7.0f);
            EXPECT_EQ(c.array(d, n, c.in.a.data(), c.in.b.data(), x.data(), y.data()), want_done);
            // Comparing bytes makes NaN results match and tells -0 from +0, so the match is exact
            // bit for bit.
            EXPECT_EQ(std::memcmp(x.data(), wx1.data(), n * sizeof(float)), 0);
            EXPECT_EQ(std::memcmp(y.data(), wy1.data(), n * sizeof(float)), 0);
            std::vector<float> ia = c.in.a, ib = c.in.b;
            // In place: each output overwrites its own input.
            c.array(d, n, ia.data(), ib.data(), ia.data(), ib.data());
            // In place: points whose conversion writes nothing keep their input.
            for (size_t i = 0; i < n; ++i) {
                // Only the x output is checked for 7.0 to decide that nothing was written.
                if (wx1[i] == 7.0f) continue;
                ASSERT_EQ(std::memcmp(&ia[i], &wx1[i], sizeof(float)), 0) << i;
                ASSERT_EQ(std::memcmp(&ib[i], &wy1[i], sizeof(float)), 0) << i;
            }
        }
        // An empty array is accepted with null pointers. A null domain converts nothing and
        // returns 0.
        EXPECT_EQ(qmx_domain_earth_to_proj_array(d, 0, nullptr, nullptr, nullptr, nullptr), 0u);
        EXPECT_EQ(qmx_domain_earth_to_proj_array(nullptr, 3, earth.a.data(), earth.b.data(),
                                                 nullptr, nullptr),
                  0u);
        qmx_domain_free(d);
    }
}

// An array split across threads gives what the caller's thread alone gives,
// for every form; the split is forced on arrays of this size by a small
// threshold, four threads by the variable, and the length leaves a part
// block at the end.
TEST(DomainObject, ArraysSplitAcrossThreadsGiveTheSameBits) {
    // An odd length, so the last block of the split is a partial one.
    constexpr size_t kN = 50001;
    const ArrayFn forms[] = {qmx_domain_earth_to_proj_array, qmx_domain_proj_to_earth_array,
                             qmx_domain_grid_to_proj_array,  qmx_domain_proj_to_grid_array,
                             qmx_domain_earth_to_grid_array, qmx_domain_grid_to_earth_array};
    for (const char *text : kTexts) {
        SCOPED_TRACE(text);
        qmx_domain *d = qmx_domain_create(text, nullptr, nullptr, 0);
        ASSERT_NE(d, nullptr);
        // The same earth-range input is fed to every form, including the plane and grid forms.
        const Points in = random_points(kN, 4, -95, 95, -200, 200);
        for (size_t f = 0; f < std::size(forms); ++f) {
            SCOPED_TRACE(f);
            std::vector<float> x1(kN), y1(kN), x4(kN), y4(kN);
            size_t one = 0;
            size_t four = 0;
            {
                // A single thread gives the serial reference for this form.
                const qmxtest::EnvGuard threads("QMX_THREADS", "1");
                one = forms[f](d, kN, in.a.data(), in.b.data(), x1.data(), y1.data());
            }
            {
                const qmxtest::EnvGuard threads("QMX_THREADS", "4");
                // A threshold of 1000 makes these 50001 points split across four threads. It is
                // reset to 0 right after the call, while the guard is still active.
                qmx::testing::set_array_split_threshold(1000);
                four = forms[f](d, kN, in.a.data(), in.b.data(), x4.data(), y4.data());
                qmx::testing::set_array_split_threshold(0);
            }
            EXPECT_EQ(four, one);
            EXPECT_EQ(std::memcmp(x1.data(), x4.data(), kN * sizeof(float)), 0);
            EXPECT_EQ(std::memcmp(y1.data(), y4.data(), kN * sizeof(float)), 0);
        }
        qmx_domain_free(d);
    }
}

TEST(DomainObject, CornersAreTheGridCorners) {
    char why[200];
    qmx_domain *d = qmx_domain_create("ps,40,-100,25,17,1.2,1.2", nullptr, why, sizeof why);
    ASSERT_NE(d, nullptr) << why;
    float x[4], y[4], lat[4], lon[4];
    // Flag 1 asks for plane coordinates and 0 for latitude and longitude. Both calls return 4
    // corners.
    EXPECT_EQ(qmx_domain_corners(d, 1, x, y), 4);
    EXPECT_EQ(qmx_domain_corners(d, 0, lat, lon), 4);
    // Hand calculation: the corners lie 12 dx and 8 dy from the centre.
    const float gx[4] = {0, 24, 0, 24};
    const float gy[4] = {0, 0, 16, 16};
    for (int i = 0; i < 4; ++i) {
        float px, py, la, lo;
        qmx_domain_grid_to_proj(d, gx[i], gy[i], &px, &py);
        qmx_domain_grid_to_earth(d, gx[i], gy[i], &la, &lo);
        EXPECT_EQ(x[i], px);
        EXPECT_EQ(y[i], py);
        EXPECT_EQ(lat[i], la);
        EXPECT_EQ(lon[i], lo);
    }
    // 24 spacings of 1.2 give a width of 28.8.
    EXPECT_FLOAT_EQ(x[1] - x[0], 24 * 1.2f);
    // y[0] minus y[2] is positive, so plane y falls as the grid row rises: 16 × 1.2 = 19.2.
    EXPECT_FLOAT_EQ(y[0] - y[2], 16 * 1.2f);
    // A null output array gives -1.
    EXPECT_EQ(qmx_domain_corners(d, 1, nullptr, y), -1);
    qmx_domain_free(d);
}

// Eight threads convert on one shared domain and on domains of their own,
// per point and in arrays, and get exactly the serial results (run under
// ThreadSanitizer in CI).
TEST(DomainObject, ThreadsGetTheSerialResults) {
    constexpr size_t kPoints = 20000;
    const Points earth = random_points(kPoints, 9, -90, 90, -180, 180);
    std::vector<qmx_domain *> domains;
    std::vector<std::vector<float>> want_x, want_y;
    for (const char *text : kTexts) {
        char why[200];
        qmx_domain *d = qmx_domain_create(text, nullptr, why, sizeof why);
        ASSERT_NE(d, nullptr) << why;
        domains.push_back(d);
        std::vector<float> x(kPoints), y(kPoints);
        for (size_t i = 0; i < kPoints; ++i)
            qmx_domain_earth_to_proj(d, earth.a[i], earth.b[i], &x[i], &y[i]);
        want_x.push_back(std::move(x));
        want_y.push_back(std::move(y));
    }
    // One slot per thread, written only by that thread and read after the joins, so no atomic
    // counter is needed.
    std::vector<int> mismatches(8, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            // Every thread shares domain 0, and walks through the others
            // from a different start, alternating per-point and array calls.
            for (size_t k = 0; k < domains.size(); ++k) {
                // At k = 0 every thread uses domain 0. After that, (k + t) mod 13 rotates the
                // start; for example, t = 3 and k = 1 give domain 4. Domain 0 can come up again
                // later, as with t = 1 and k = 12.
                const size_t j = k == 0 ? 0 : (k + static_cast<size_t>(t)) % domains.size();
                std::vector<float> x(kPoints), y(kPoints);
                // The parity of k + t alternates between the array form and the per-point calls,
                // so at any moment threads on the same domain mix both.
                if ((k + static_cast<size_t>(t)) % 2 == 0) {
                    qmx_domain_earth_to_proj_array(domains[j], kPoints, earth.a.data(),
                                                   earth.b.data(), x.data(), y.data());
                } else {
                    for (size_t i = 0; i < kPoints; ++i)
                        qmx_domain_earth_to_proj(domains[j], earth.a[i], earth.b[i], &x[i], &y[i]);
                }
                if (std::memcmp(x.data(), want_x[j].data(), kPoints * sizeof(float)) != 0 ||
                    std::memcmp(y.data(), want_y[j].data(), kPoints * sizeof(float)) != 0)
                    ++mismatches[static_cast<size_t>(t)];
            }
        });
    }
    // Meanwhile new domains are decoded from the shared databases.
    const DataDir data;
    // Odd i creates "tiny" and even i creates "id:DEN", both read from the test files while the
    // workers run.
    for (int i = 0; i < 20; ++i) {
        char why[200];
        qmx_domain *d =
            qmx_domain_create(i % 2 ? "tiny" : "id:DEN", data.lookup(), why, sizeof why);
        // EXPECT rather than ASSERT: returning early would destroy joinable threads, and that
        // calls std::terminate.
        EXPECT_NE(d, nullptr) << why;
        qmx_domain_free(d);
    }
    for (std::thread &th : threads)
        th.join();
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(mismatches[static_cast<size_t>(t)], 0) << "thread " << t;
    for (qmx_domain *d : domains)
        qmx_domain_free(d);
}

TEST(DomainObject, CppHeader) {
    const qmx::Domain us("ps,39,-97,25,17,2.3,2.3");
    // Copying shares the underlying object, so get() returns the same pointer for both.
    const qmx::Domain copy = us; // shares the one object
    EXPECT_EQ(copy.get(), us.get());
    float x, y, lat, lon;
    // Returns 1 on success, like the C per-point form.
    EXPECT_EQ(us.earth_to_proj(39.0f, -97.0f, x, y), 1);
    EXPECT_EQ(us.proj_to_earth(x, y, lat, lon), 1);
    // The round trip is not exact, so a tolerance is used.
    EXPECT_NEAR(lat, 39.0f, 1e-4);
    EXPECT_NEAR(lon, -97.0f, 1e-4);
    const std::vector<float> a = {39.0f, 40.0f}, b = {-97.0f, -100.0f};
    std::vector<float> gx(2), gy(2);
    // Returns the number of converted points. The centre 39, -97 lands on grid point 12, 8,
    // halfway along the 0-based 25 by 17 grid.
    EXPECT_EQ(us.earth_to_grid(a, b, gx, gy), 2u);
    EXPECT_NEAR(gx[0], 12.0f, 1e-4);
    EXPECT_NEAR(gy[0], 8.0f, 1e-4);
    std::vector<float> short_out(1);
    // An output vector shorter than the input throws before any conversion.
    EXPECT_THROW(us.earth_to_grid(a, b, short_out, gy), std::invalid_argument);
    EXPECT_EQ(us.record().nx, 25);
    // The x range spans 24 spacings of 2.3.
    EXPECT_EQ(us.limits()[1] - us.limits()[0], 24 * 2.3f);
    try {
        qmx::Domain bad("ps,400,-100,25,17,1.2,1.2");
        ADD_FAILURE() << "no exception";
    } catch (const qmx::DomainError &e) {
        // The exception carries the same message the C functions write into a caller's buffer.
        EXPECT_NE(std::string(e.what()).find("clat = 400"), std::string::npos) << e.what();
    }
    DomainRecord rec = us.record();
    rec.dx = 0.0f;
    // Building from a record applies the same check, so a dx of 0 is refused.
    EXPECT_THROW(qmx::Domain{rec}, qmx::DomainError);
}

} // namespace
