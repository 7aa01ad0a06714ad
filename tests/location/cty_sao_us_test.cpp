// The shipped station file data/sao.cty loaded for the region "us": the
// table keeps exactly the stations inside the region's domain widened by
// three grid spacings, checked against an independent polar stereographic
// oracle and, for a few stations, by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "domain/region.h"
#include "location/cty_tool.h"
#include "resource/resrc.h"

namespace {

// Snyder, Map Projections: A Working Manual (1987), polar stereographic on
// the sphere (eqs. 21-2, 21-3, 21-4) with the scale true at 60 N:
// x = R (1 + sin 60) cos(lat) sin(lon - lon0) / (1 + sin(lat)),
// y = -R (1 + sin 60) cos(lat) cos(lon - lon0) / (1 + sin(lat)),
// R = 63.7122 (units of 100 km), lon0 the domain's centre longitude.
constexpr double kR = 63.7122;
constexpr double kDeg = 3.14159265358979323846 / 180.0;

void ps(double lat, double lon, double lon0, double &x, double &y) {
    const double k = kR * (1.0 + std::sin(60.0 * kDeg)) / (1.0 + std::sin(lat * kDeg));
    x = k * std::cos(lat * kDeg) * std::sin((lon - lon0) * kDeg);
    y = -k * std::cos(lat * kDeg) * std::cos((lon - lon0) * kDeg);
}

// How far (projection units) a station lies outside the "us" domain
// ps,39,-97,25,17,2.3,2.3 widened by three spacings; negative inside.
double outside_us(double lat, double lon) {
    double xc = 0, yc = 0, x = 0, y = 0;
    ps(39.0, -97.0, -97.0, xc, yc);
    ps(lat, lon, -97.0, x, y);
    const double half_w = (25 - 1) / 2.0 * 2.3 + 3 * 2.3;
    const double half_h = (17 - 1) / 2.0 * 2.3 + 3 * 2.3;
    return std::max(std::fabs(x - xc) - half_w, std::fabs(y - yc) - half_h);
}

TEST(CtySaoUs, KeepsExactlyTheStationsInsideTheRegion) {
    RES_put("file_path", QMX_SOURCE_DIR "/data");
    RES_put("city_file", nullptr);
    RES_put("identifier", nullptr);
    RES_put("stat_prior", nullptr);
    DomainRecord us;
    ASSERT_EQ(DOM_decode("us", &us), 2);
    ASSERT_EQ(us.proj, 1);
    ASSERT_EQ(us.clat, 39.0f);
    ASSERT_EQ(us.clon, -97.0f);
    ASSERT_EQ(us.nx, 25);
    ASSERT_EQ(us.ny, 17);
    ASSERT_EQ(us.dx, 2.3f);

    // Every record of the file, with the oracle's verdict.
    std::set<std::string> inside, outside;
    ASSERT_GE(CTY_open(QMX_SOURCE_DIR "/data/sao.cty", 0, 0), 0);
    CtyRecord rec{};
    while (CTY_read(0, &rec) > 0) {
        const double m = outside_us(rec.lat, rec.lon);
        if (m < -0.01) inside.insert(rec.id);
        if (m > 0.01) outside.insert(rec.id); // the few within 1 km of the edge are left out
    }
    CTY_close(0);
    ASSERT_GT(inside.size(), 100u);
    ASSERT_GT(outside.size(), 50u);

    ASSERT_GE(CTY_store("sao.cty", CTY_MODE_FULL, &us, -9999), 0);
    std::set<std::string> kept;
    TabTable *t = CTY_get_table();
    for (const TabNode *n = t->first; n != nullptr; n = n->order)
        kept.insert(n->key);
    for (const auto &id : inside)
        EXPECT_TRUE(kept.count(id)) << id << " lies inside";
    for (const auto &id : outside)
        EXPECT_FALSE(kept.count(id)) << id << " lies outside";

    // By hand: the margin of the widened domain runs about 690 km beyond
    // the 5520 km by 3680 km grid. St. John's (YYT), Kingston (KIN) and
    // Monterrey (MTY) fall inside the margin; Mexico City, Anchorage and the
    // Canadian Arctic outside.
    for (const char *id : {"DEN", "SEA", "MIA", "EYW", "YVR", "YQB", "MTY", "YYT", "KIN"}) {
        CtyRecord out{};
        EXPECT_EQ(CTY_search(id, &out), 1) << id;
    }
    for (const char *id : {"ANC", "HNL", "YZF", "YFB", "MEX", "YSM", "SJU"}) {
        CtyRecord out{};
        EXPECT_EQ(CTY_search(id, &out), 0) << id;
    }
    CtyRecord out{};
    ASSERT_EQ(CTY_search("72565", &out), 1);
    EXPECT_STREQ(out.name, "Denver");
}

} // namespace
