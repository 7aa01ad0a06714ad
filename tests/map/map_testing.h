// The domain builder shared by the projection tests.
#pragma once

#include <gtest/gtest.h>

#include "map/maptran.h"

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

// Makes `d` the current projection.
inline void install(const DomainRecord &d) {
    ASSERT_EQ(MAP_domain(&d), 0);
}

} // namespace maptest
