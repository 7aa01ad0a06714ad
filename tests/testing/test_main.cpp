// Entry of every unit-test executable: before any test runs, the process is
// cut off from the machine's own settings. Every qmx* variable is removed and
// the defaults search path points at an empty temporary directory, so neither
// /home/qmx nor /usr/local/qmx nor a developer's environment can reach a test.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

#include "testing/fixtures.h"

int main(int argc, char **argv) {
    qmxtest::clear_qmx_env();
    static qmxtest::TempDir home;
    setenv("qmxdefault", home.path().c_str(), 1);
    setenv("HOME", home.path().c_str(), 1);
    setenv("TZ", "UTC", 1);
    setenv("LC_ALL", "C", 1);
    std::setlocale(LC_ALL, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
