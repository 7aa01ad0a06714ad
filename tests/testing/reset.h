// Every stateful module's reset for tests, called before each test by the
// shared test main so that a test binary passes run alone, filtered or
// shuffled. Each module declares its reset in its own `*_testing.h`.
#pragma once

namespace qmxtest {
void reset_all();
} // namespace qmxtest
