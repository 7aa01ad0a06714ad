// Program flags and plot switches: two plain process-wide tables with
// accessors. The "greater than 0" tests matter: a flag that is missing
// (-9999) or 0 means off.
#include "resource/flag.h"
#include "resource/flag_codes_internal.h"
#include "resource/flag_testing.h"

#include <algorithm>
#include <climits>

namespace {

using qmx::flag::kBatch;
using qmx::flag::kHelp;
constexpr int kText = qmx::flag::kPlotText;           // number of text positions that are on
constexpr int kFirstText = qmx::flag::kPlotTextFirst; // upper left
constexpr int kLastText = qmx::flag::kPlotTextLast;   // lower right
constexpr int kAll = qmx::flag::kPlotAll;             // sum of switches 0 to 11

struct State {
    int flags[FLAG_NUM] = {}; // all 0 at start; RES_init makes them -9999
    int plot_it[FLAG_NUM_PLOT] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
};
State st;

bool flag_index_ok(int index) {
    return index >= 0 && index < FLAG_NUM;
}
bool plot_index_ok(int sw) {
    return sw >= 0 && sw < FLAG_NUM_PLOT;
}

// The sums of the switches are formed wide and held to the int range, so
// that switches set to extreme values cannot overflow them; a sum keeps its
// sign, and so stays nonzero exactly when the exact sum is.
int clamp_int(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

} // namespace

int FLAG_get(int index) {
    return flag_index_ok(index) ? st.flags[index] : 0;
}

int FLAG_getl(int index) {
    return FLAG_get(index);
}

int FLAG_set(int index, int value) {
    if (!flag_index_ok(index)) return -1;
    st.flags[index] = value;
    return 0;
}

int FLAG_setl(int index, int value) {
    return FLAG_set(index, value);
}

int FLAG_reset(int value) {
    for (int &f : st.flags)
        f = value;
    return 0;
}

int FLAG_resetl(int value) {
    return FLAG_reset(value);
}

int FLAG_batch(void) {
    return st.flags[kBatch] > 0 ? 1 : 0;
}

int FLAG_set_batch(int value) {
    st.flags[kBatch] = value;
    return 0;
}

int FLAG_help(void) {
    return st.flags[kHelp] > 0 ? 1 : 0;
}

int FLAG_setplot(int sw, int value) {
    if (!plot_index_ok(sw)) return -1;
    int *p = st.plot_it;
    p[sw] = value;
    if (sw == kAll)
        for (int i = 0; i < kAll; ++i)
            p[i] = value;
    if (sw == kText)
        for (int i = kFirstText; i <= kLastText; ++i)
            p[i] = value;
    long long text = 0;
    for (int i = kFirstText; i <= kLastText; ++i)
        text += p[i];
    p[kText] = clamp_int(text);
    long long all = 0;
    for (int i = 0; i < kAll; ++i)
        all += p[i];
    p[kAll] = clamp_int(all);
    return 0;
}

int FLAG_getplot(int sw) {
    return plot_index_ok(sw) ? st.plot_it[sw] : 0;
}

int FLAG_resetplot(int value) {
    for (int &p : st.plot_it)
        p = value;
    return 0;
}

namespace qmx::testing {

void reset_flag() {
    st = State{};
}

} // namespace qmx::testing
