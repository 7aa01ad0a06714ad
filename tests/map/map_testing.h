// The projection tests' helpers: the shared domain builder and installing a
// domain as the current projection.
#pragma once

#include <gtest/gtest.h>

#include "map/maptran.h"
#include "testing/domains.h"

namespace maptest {

// Makes `d` the current projection.
inline void install(const DomainRecord &d) {
    ASSERT_EQ(MAP_domain(&d), 0);
}

} // namespace maptest
