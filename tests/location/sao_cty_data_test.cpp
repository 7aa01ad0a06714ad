// The shipped station database data/sao.cty: every line reads as one whole
// record through the location reader, fields stay within their widths and
// ranges, and a few well-known stations carry their public coordinates,
// elevations and WMO numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "location/cty_read.h"

namespace {

std::vector<CtyRecord> load_all() {
    std::vector<CtyRecord> out;
    const std::string path = std::string(QMX_SOURCE_DIR) + "/data/sao.cty";
    const int fd = CTY_open(path.c_str(), 0, 0);
    EXPECT_GE(fd, 0) << path;
    if (fd < 0) return out;
    for (;;) {
        CtyRecord rec{};
        const int n = CTY_read(fd, &rec);
        if (n == -1) break;
        // Every record has all ten fields: a word longer than its width would
        // spill into the next field and leave the line's last field over.
        EXPECT_EQ(n, 10) << "after " << out.size() << " records";
        if (n != 10) break;
        out.push_back(rec);
    }
    CTY_close(fd);
    return out;
}

TEST(SaoCtyData, EveryRecordIsWholeAndInRange) {
    const std::vector<CtyRecord> all = load_all();
    EXPECT_GE(all.size(), 200u);
    std::set<std::string> ids;
    std::set<int> wmos;
    for (const auto &r : all) {
        SCOPED_TRACE(r.id);
        EXPECT_TRUE(ids.insert(r.id).second) << "identifier twice";
        EXPECT_TRUE(wmos.insert(r.wmo).second) << "WMO number twice: " << r.wmo;
        EXPECT_GE(r.prior, 1);
        EXPECT_LE(r.prior, 9);
        EXPECT_GE(r.lat, -90.0f);
        EXPECT_LE(r.lat, 90.0f);
        EXPECT_GE(r.lon, -180.0f);
        EXPECT_LE(r.lon, 180.0f);
        EXPECT_GE(r.elev, -100.0f);
        EXPECT_LE(r.elev, 5000.0f);
        EXPECT_GE(r.wmo, 1000); // five digits, leading zero allowed (03772)
        EXPECT_LE(r.wmo, 99999);
        EXPECT_EQ(r.extra, 0);
        EXPECT_EQ(std::strchr(r.name, ' '), nullptr);
        EXPECT_GT(std::strlen(r.state), 0u);
        EXPECT_EQ(std::strlen(r.country), 2u);
    }
}

// Known stations (coordinates to 0.01 degree, elevation in metres, WMO
// number), from public airport and station facts.
TEST(SaoCtyData, KnownStationsLoadWithTheirFields) {
    struct Row {
        const char *id;
        const char *name;
        const char *state;
        const char *country;
        int prior;
        char star1, star2;
        float lat, lon, elev;
        int wmo;
    };
    const Row rows[] = {
        {"DEN", "Denver", "CO", "US", 1, '*', '*', 39.85f, -104.66f, 1650, 72565},
        {"ORD", "Chicago", "IL", "US", 1, ' ', ' ', 41.98f, -87.90f, 205, 72530},
        {"JFK", "New_York", "NY", "US", 1, ' ', ' ', 40.64f, -73.78f, 4, 74486},
        {"LAX", "Los_Angeles", "CA", "US", 1, ' ', ' ', 33.94f, -118.41f, 38, 72295},
        {"ANC", "Anchorage", "AK", "US", 1, ' ', ' ', 61.17f, -150.00f, 46, 70273},
        {"YYZ", "Toronto", "ON", "CA", 1, ' ', ' ', 43.68f, -79.63f, 173, 71624},
        {"EGLL", "London", "--", "GB", 1, ' ', ' ', 51.47f, -0.46f, 25, 3772},
        {"YSSY", "Sydney", "--", "AU", 1, ' ', ' ', -33.95f, 151.18f, 6, 94767},
    };
    const std::vector<CtyRecord> all = load_all();
    std::map<std::string, CtyRecord> by_id;
    for (const auto &r : all)
        by_id[r.id] = r;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.id);
        const auto it = by_id.find(row.id);
        ASSERT_NE(it, by_id.end());
        const CtyRecord &r = it->second;
        EXPECT_STREQ(r.name, row.name);
        EXPECT_STREQ(r.state, row.state);
        EXPECT_STREQ(r.country, row.country);
        EXPECT_EQ(r.prior, row.prior);
        EXPECT_EQ(r.star1, row.star1);
        EXPECT_EQ(r.star2, row.star2);
        EXPECT_NEAR(r.lat, row.lat, 0.006);
        EXPECT_NEAR(r.lon, row.lon, 0.006);
        EXPECT_NEAR(r.elev, row.elev, 1.0);
        EXPECT_EQ(r.wmo, row.wmo);
    }
}

} // namespace
