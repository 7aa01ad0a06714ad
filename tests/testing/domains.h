// Domain builders shared by the tests: an expected-record builder with a
// field-by-field comparison that names the field that differs (decoder
// tests), and a domain of one projection with every parameter missing
// (projection tests).
#pragma once

#include <gtest/gtest.h>

#include "domain/region.h"

namespace domtest {

// Builds an expected record from the missing record (DOM_init).
struct Rec {
    DomainRecord r;
    Rec() { DOM_init(&r); }
    Rec &proj(int v) {
        r.proj = v;
        return *this;
    }
    Rec &centre(float lat, float lon) {
        r.clat = lat;
        r.clon = lon;
        return *this;
    }
    Rec &grid(int nx, int ny) {
        r.nx = nx;
        r.ny = ny;
        return *this;
    }
    Rec &spacing(float dx, float dy) {
        r.dx = dx;
        r.dy = dy;
        return *this;
    }
    Rec &plat(float v) {
        r.plat = v;
        return *this;
    }
    Rec &plon(float v) {
        r.plon = v;
        return *this;
    }
    Rec &params(float p1, float p2, float p3 = -9999.0f, float p4 = -9999.0f) {
        r.param1 = p1;
        r.param2 = p2;
        r.param3 = p3;
        r.param4 = p4;
        return *this;
    }
    Rec &ellipsoid() {
        r.ellipsoid = 1;
        return *this;
    }
};

inline void expect_record(const DomainRecord &got, const DomainRecord &want) {
    EXPECT_EQ(got.proj, want.proj) << "proj";
    EXPECT_EQ(got.plat, want.plat) << "plat";
    EXPECT_EQ(got.plon, want.plon) << "plon";
    EXPECT_EQ(got.param1, want.param1) << "param1";
    EXPECT_EQ(got.param2, want.param2) << "param2";
    EXPECT_EQ(got.param3, want.param3) << "param3";
    EXPECT_EQ(got.param4, want.param4) << "param4";
    EXPECT_EQ(got.param5, want.param5) << "param5";
    EXPECT_EQ(got.clat, want.clat) << "clat";
    EXPECT_EQ(got.clon, want.clon) << "clon";
    EXPECT_EQ(got.dx, want.dx) << "dx";
    EXPECT_EQ(got.dy, want.dy) << "dy";
    EXPECT_EQ(got.nx, want.nx) << "nx";
    EXPECT_EQ(got.ny, want.ny) << "ny";
    EXPECT_EQ(got.ellipsoid, want.ellipsoid) << "ellipsoid";
}

} // namespace domtest

namespace maptest {

constexpr float kMiss = -9999.0f;

// A domain of projection `proj` centred at (clat, clon), with every
// projection parameter missing; by default a 25 by 17 grid of 1.2 units.
inline DomainRecord make_domain(int proj, float clat, float clon, int nx = 25, int ny = 17,
                                float dx = 1.2f, float dy = 1.2f) {
    DomainRecord d{};
    d.proj = proj;
    d.plat = d.plon = kMiss;
    d.param1 = d.param2 = d.param3 = d.param4 = d.param5 = kMiss;
    d.clat = clat;
    d.clon = clon;
    d.nx = nx;
    d.ny = ny;
    d.dx = dx;
    d.dy = dy;
    d.ellipsoid = 0;
    return d;
}

} // namespace maptest
