// The benchmarks' domain of a projection case: the projection centred on
// (clat, clon), with its two parameters, on a 25 x 17 grid of 120 km, made
// the current projection.
#pragma once

#include "domain/region.h"
#include "map/maptran.h"

namespace bench {

inline void install_domain(int proj, float clat, float clon, float param1, float param2) {
    DomainRecord d;
    DOM_init(&d);
    d.proj = proj;
    d.clat = clat;
    d.clon = clon;
    d.plat = clat;
    d.plon = clon;
    d.param1 = param1;
    d.param2 = param2;
    d.nx = 25;
    d.ny = 17;
    d.dx = 1.2f;
    d.dy = 1.2f;
    MAP_domain(&d);
}

} // namespace bench
