// Plot labels: texts per position and overlay, the replace and append
// modes, and the expansion of label templates.
#include "plot/plt_labl.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "plot/plt_labl_testing.h"
#include "util/date_internal.h"
#include "util/text_internal.h"
#include "util/missing_internal.h"
#include "util/tools.h"

namespace {

using qmx::kMissing;
constexpr int kPositions = 6;
constexpr int kOverlays = 6;
constexpr int kLastOverlay = kOverlays - 1;
// A slot holds 69 characters; a replacing text may have 68 of them and an
// append point plus its text 59 (the blank before it makes 60), which keeps
// every stored text inside its slot.
constexpr size_t kMaxReplace = 68;
constexpr size_t kMaxAppend = 59;
// Room for any text of the date module's labels (a zone name has at most
// four characters, every field at most eleven).
constexpr size_t kDateLabelRoom = 256;

constexpr DateRecord kZeroDate = {0, 0, 0, 0, 0, 0, 0, 0};

struct State {
    std::array<std::array<std::string, kOverlays>, kPositions> label{};
    std::array<int, kPositions> label_ind{};
    int overlay = 0;
    int num_over = 0;
    int over_base = 0;
    int lab_type = 0;
    DateRecord date = kZeroDate;
    int fhour = 0;
};
State st;

bool valid_position(int position) {
    return position >= 0 && position < kPositions;
}

int set_position_label(int position, const char *text) {
    if (st.lab_type < 0 && st.overlay > 0) {
        return PLT_label_strcat(position, text);
    }
    if (st.overlay >= 0) {
        return PLT_label_strcpy(position, text);
    }
    return 0;
}

// The text a date-module label function writes into a buffer.
template <typename Write> std::string date_text(Write write) {
    std::array<char, kDateLabelRoom> buf{};
    write(buf.data(), buf.size());
    return buf.data();
}

// A two-digit or month-name code through the date module's pattern codes,
// which write nothing for an unset or out-of-range field.
std::string date_field(const char *pattern) {
    return date_text([pattern](char *buf, size_t size) {
        DATE_format_label(buf, size, pattern, kMissing, nullptr, &st.date);
    });
}

// The forecast-length text of the label's forecast code: the code holds
// its length with model and period digits, which DATE_fhour_label alone
// would read as a count of months.
std::string length_text(int day_flag) {
    return date_text([day_flag](char *buf, size_t size) {
        DATE_fhour_label(buf, size, qmx::date::forecast_length(st.fhour), day_flag);
    });
}

std::string valid_text() {
    return date_text(
        [](char *buf, size_t size) { DATE_make_label_valid_time(st.fhour, &st.date, buf, size); });
}

} // namespace

namespace qmx::testing {

void reset_plt_labl() {
    st = State{};
}

} // namespace qmx::testing

extern "C" {

int PLT_init_labels(void) {
    for (auto &position : st.label) {
        for (auto &text : position) {
            text.clear();
        }
    }
    st.label_ind.fill(0);
    st.num_over = 0;
    return 0;
}

int PLT_set_num_overlay(int n) {
    if (n > st.num_over) {
        st.num_over = n;
    }
    if (n < 0) {
        // -INT_MIN has no int; the most negative count is held at the largest.
        st.num_over = n == INT32_MIN ? INT32_MAX : -n;
    }
    return 0;
}

int PLT_set_overlay(int o) {
    const int v = o > kLastOverlay ? kLastOverlay : o;
    if (v > st.num_over) {
        st.num_over = v;
    }
    st.overlay = v;
    return 0;
}

int PLT_set_overlay_base(int o) {
    const int v = o > kLastOverlay ? kLastOverlay : o;
    if (v > st.num_over) {
        st.num_over = v;
    }
    st.over_base = v;
    return 0;
}

int PLT_get_overlay_base(void) {
    return st.over_base;
}

int PLT_next_overlay(void) {
    if (st.overlay > kLastOverlay) {
        return -1;
    }
    ++st.overlay;
    if (st.lab_type > 0 && st.lab_type < INT32_MAX) {
        ++st.lab_type;
    } else if (st.lab_type < 0 && st.lab_type > INT32_MIN) {
        --st.lab_type;
    }
    for (int p = 0; p < kPositions; ++p) {
        st.label_ind[p] = static_cast<int>(st.label[p][0].size());
    }
    if (st.overlay > st.num_over) {
        st.num_over = st.overlay;
    }
    return st.overlay;
}

int PLT_get_num_over(void) {
    return st.num_over;
}

int PLT_get_label_type(void) {
    return st.lab_type;
}

int PLT_set_label_type(int type) {
    st.lab_type = type;
    return 0;
}

int PLT_label_strcpy(int position, const char *text) {
    // Overlay 6, reached from 5 by PLT_next_overlay, has no slots: a text
    // set for it is dropped and every stored label stays as it was.
    if (!valid_position(position) || text == nullptr || st.overlay < 0 ||
        st.overlay > kLastOverlay) {
        return 0;
    }
    if (std::strlen(text) <= kMaxReplace) {
        st.label[position][st.overlay] = text;
    }
    return 0;
}

int PLT_label_strcat(int position, const char *text) {
    if (!valid_position(position) || text == nullptr) {
        return 0;
    }
    std::string &base = st.label[position][0];
    const size_t at = static_cast<size_t>(st.label_ind[position]);
    if (at + std::strlen(text) > kMaxAppend) {
        return 0;
    }
    // The overlay-0 text may have been replaced by a shorter one since the
    // append point was taken; the appended text then follows it directly.
    base.resize(at < base.size() ? at : base.size());
    base += ' ';
    base += text;
    return 0;
}

const char *PLT_get_label(int position, int overlay) {
    if (!valid_position(position) || overlay < 0 || overlay > kLastOverlay) {
        return "";
    }
    return st.label[position][overlay].c_str();
}

int PLT_label_up_left(const char *text) {
    return set_position_label(0, text);
}

int PLT_label_up_center(const char *text) {
    return set_position_label(1, text);
}

int PLT_label_up_right(const char *text) {
    return set_position_label(2, text);
}

int PLT_label_low_left(const char *text) {
    return set_position_label(3, text);
}

int PLT_label_low_center(const char *text) {
    return set_position_label(4, text);
}

int PLT_label_low_right(const char *text) {
    return set_position_label(5, text);
}

int PLT_label_date(const DateRecord *d) {
    if (d != nullptr) {
        st.date = *d;
    }
    return 0;
}

int PLT_label_for_time(int fcode) {
    st.fhour = fcode;
    return 0;
}

int PLT_label_format(const char *tmpl, char *buf, size_t size) {
    if (buf == nullptr) {
        return 0;
    }
    std::string out;
    for (const char *p = tmpl; p != nullptr && *p != '\0'; ++p) {
        if (*p == '_') {
            out += ' ';
            continue;
        }
        if (*p != '%') {
            out += *p;
            continue;
        }
        const char code = p[1];
        if (code == '\0') {
            break; // a final "%" ends the expansion
        }
        ++p;
        switch (code) {
        case 'D': {
            // A copy: with a time-zone offset the date label normalises its
            // record, which would fill the unset fields of the label date.
            DateRecord d = st.date;
            out += date_text([&d](char *b, size_t n) { DATE_make_label(&d, b, n); });
            break;
        }
        case 'W':
            st.date.hour = kMissing;
            out += valid_text();
            break;
        case 'V':
            out += valid_text();
            break;
        case 'f':
            out += length_text(0);
            break;
        case 'F':
            out += length_text(1);
            break;
        case 'y':
            out += date_field("%y");
            break;
        case 'm':
            out += date_field("%m");
            break;
        case 'd':
            out += date_field("%d");
            break;
        case 'h':
            out += date_field("%h");
            break;
        case 'n':
            out += date_field("%n");
            break;
        case 'b':
            out += date_field("%M");
            break;
        case '%':
            out += '%';
            break;
        default:
            break; // "%" and an unknown character are dropped
        }
    }
    qmx::text::copy_bounded(buf, size, out);
    return 0;
}

} // extern "C"
