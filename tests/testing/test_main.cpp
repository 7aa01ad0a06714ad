// Entry of every unit-test executable: before any test runs, the process is
// cut off from the machine's own settings. Every qmx* variable is removed and
// the defaults search path points at an empty temporary directory, so neither
// /home/qmx nor /usr/local/qmx nor a developer's environment can reach a test.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

#include "testing/fixtures.h"
#include "testing/reset.h"

namespace {

// Before every test, every module starts from its initial state, so a test
// never depends on what an earlier one in the same process left behind.
class ResetModules : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override { qmxtest::reset_all(); }
};

} // namespace

int main(int argc, char **argv) {
    qmxtest::clear_qmx_env();
    static qmxtest::TempDir home;
    setenv("qmxdefault", home.path().c_str(), 1);
    setenv("HOME", home.path().c_str(), 1);
    setenv("TZ", "UTC", 1);
    setenv("LC_ALL", "C", 1);
    std::setlocale(LC_ALL, "C");
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetModules);
    return RUN_ALL_TESTS();
}
