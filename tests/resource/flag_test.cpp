// Program flags and plot switches. Expected sums are hand counts of the
// switch table: text (0) is the sum of the six positions 1-6, all (12) the
// sum of 0-11, so with every component on switch 0 is 6 and switch 12 is
// 6 + 6 + 5 = 17.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "resource/flag.h"

namespace {

TEST(Flag, StartsAtZeroAndStoresWithinRange) {
    for (int i = 0; i < FLAG_NUM; ++i)
        EXPECT_EQ(FLAG_get(i), 0) << i;
    EXPECT_EQ(FLAG_set(0, 7), 0);
    EXPECT_EQ(FLAG_set(29, -3), 0);
    EXPECT_EQ(FLAG_get(0), 7);
    EXPECT_EQ(FLAG_getl(29), -3);
    EXPECT_EQ(FLAG_setl(5, 2), 0);
    EXPECT_EQ(FLAG_get(5), 2);
}

TEST(Flag, IndexOutsideTableIsRefused) {
    struct Row {
        int index;
        const char *why;
    };
    const Row rows[] = {
        {30, "one past the last flag"}, {-1, "negative index"}, {1000000, "far beyond the table"}};
    FLAG_reset(4);
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        EXPECT_EQ(FLAG_set(r.index, 1), -1);
        EXPECT_EQ(FLAG_setl(r.index, 1), -1);
        EXPECT_EQ(FLAG_get(r.index), 0);
        EXPECT_EQ(FLAG_getl(r.index), 0);
    }
    for (int i = 0; i < FLAG_NUM; ++i)
        EXPECT_EQ(FLAG_get(i), 4) << i;
}

TEST(Flag, ResetSetsEveryFlag) {
    EXPECT_EQ(FLAG_reset(-9999), 0);
    for (int i = 0; i < FLAG_NUM; ++i)
        EXPECT_EQ(FLAG_get(i), -9999) << i;
    EXPECT_EQ(FLAG_resetl(3), 0);
    for (int i = 0; i < FLAG_NUM; ++i)
        EXPECT_EQ(FLAG_get(i), 3) << i;
}

// Batch (19) and help (20) are on only when greater than 0: missing and 0
// are off, and so is any negative value.
TEST(Flag, BatchAndHelpNeedAPositiveValue) {
    struct Row {
        int value;
        int on;
        const char *why;
    };
    const Row rows[] = {{-9999, 0, "missing after start-up"},
                        {0, 0, "explicitly off"},
                        {-1, 0, "negative"},
                        {1, 1, "on"},
                        {5, 1, "any positive value"}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        EXPECT_EQ(FLAG_set_batch(r.value), 0);
        EXPECT_EQ(FLAG_get(FLAG_BATCH), r.value);
        EXPECT_EQ(FLAG_batch(), r.on);
        FLAG_set(FLAG_HELP, r.value);
        EXPECT_EQ(FLAG_help(), r.on);
    }
}

TEST(FlagPlot, AllSwitchesStartOn) {
    for (int i = 0; i < FLAG_NUM_PLOT; ++i)
        EXPECT_EQ(FLAG_getplot(i), 1) << i;
}

// Each row starts from the start state (or from a reset to `reset_to` when
// it is not -1), applies its calls in order and gives all 13 switches.
TEST(FlagPlot, SettingASwitchRecomputesTheSums) {
    struct Call {
        int sw;
        int value;
    };
    struct Row {
        int reset_to;
        std::vector<Call> calls;
        std::vector<int> expect;
        const char *why;
    };
    const std::vector<Row> rows = {
        {-1, {{8, 0}}, {6, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 16}, "map off: 6 + 6 + 4"},
        {-1, {{12, 1}}, {6, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 17}, "all on: text 6, all 17"},
        {-1, {{0, 0}}, {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 5}, "text off: six positions off"},
        {0, {{1, 1}}, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}, "from all off, upper left on"},
        {-1, {{12, 0}}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "all off"},
        {-1, {{12, 0}, {7, 1}, {3, 1}}, {1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 3}, "two on again"},
        {-1, {{0, 1}}, {6, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 17}, "text on: the count, not 1"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        FLAG_resetplot(1);
        if (r.reset_to != -1) FLAG_resetplot(r.reset_to);
        for (const Call &c : r.calls)
            EXPECT_EQ(FLAG_setplot(c.sw, c.value), 0);
        std::vector<int> got;
        for (int i = 0; i < FLAG_NUM_PLOT; ++i)
            got.push_back(FLAG_getplot(i));
        EXPECT_EQ(got, r.expect);
    }
}

// Switches set to the ends of the int range: the sums are held to the range
// instead of overflowing, and keep the sign of the exact sum.
TEST(FlagPlot, SumsOfExtremeSwitchesStayInRange) {
    EXPECT_EQ(FLAG_setplot(1, INT_MAX), 0);
    EXPECT_EQ(FLAG_getplot(FLAG_SWITCH_TEXT), INT_MAX); // INT_MAX + 5, held
    EXPECT_EQ(FLAG_getplot(FLAG_SWITCH_ALL), INT_MAX);
    EXPECT_EQ(FLAG_setplot(2, INT_MIN), 0);
    EXPECT_EQ(FLAG_getplot(FLAG_SWITCH_TEXT), 3); // INT_MAX + INT_MIN + 4 = -1 + 4
    EXPECT_EQ(FLAG_getplot(FLAG_SWITCH_ALL), 11); // 3 + (-1 + 4) + 5 others (7 to 11)
    EXPECT_EQ(FLAG_setplot(FLAG_SWITCH_ALL, INT_MIN), 0);
    EXPECT_EQ(FLAG_getplot(FLAG_SWITCH_TEXT), INT_MIN);
    EXPECT_EQ(FLAG_getplot(FLAG_SWITCH_ALL), INT_MIN);
}

TEST(FlagPlot, ResetDoesNotRecomputeTheSums) {
    EXPECT_EQ(FLAG_resetplot(2), 0);
    for (int i = 0; i < FLAG_NUM_PLOT; ++i)
        EXPECT_EQ(FLAG_getplot(i), 2) << i;
}

TEST(FlagPlot, SwitchOutsideTableChangesNothing) {
    for (int sw : {-1, 13, 100}) {
        SCOPED_TRACE(std::to_string(sw));
        EXPECT_EQ(FLAG_setplot(sw, 0), -1);
        EXPECT_EQ(FLAG_getplot(sw), 0);
    }
    for (int i = 0; i < FLAG_NUM_PLOT; ++i)
        EXPECT_EQ(FLAG_getplot(i), 1) << i;
}

} // namespace
