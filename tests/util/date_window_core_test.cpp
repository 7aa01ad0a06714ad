// The decode window core: the window and message lines from explicit inputs
// (no resource, no selected time of the file functions), and observation
// times tested against a window given as a value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/dates.h"
#include "util/date.h"
#include "util/date_window_internal.h"

namespace {

using datetest::make;
using qmx::date::check_range;
using qmx::date::set_window;
using qmx::date::WindowRequest;

// Drives the pure window functions with explicit inputs and no shared state. set_window takes a
// WindowRequest holding the date, the selected time and the decode_hour text. It returns the
// window and the message lines it would print. check_range then places an hhmm observation against
// that window value. Each table row therefore stands alone, and kMissing marks an observation with
// no time.
constexpr int kMissing = -9999;

// A DateRecord whose fields DATE_init leaves unset, used as "nothing selected".
DateRecord unset() {
    DateRecord d;
    DATE_init(&d);
    return d;
}

TEST(DecodeWindowCore, SettingFromTextAndSelectedTime) {
    // Selected time with only the hour set. A plain hour replaces the date's hour, but a cu:cu
    // text brings back the date's own 14:37, as the rows show.
    DateRecord hour18 = unset();
    hour18.hour = 18;
    struct Row {
        const char *why;
        const char *text;
        DateRecord selected;
        int hour, minute; // of the reference (2024-03-05 14:37 on entry)
        int pre, post;    // the window's width, minutes
        std::vector<std::string> messages;
    } rows[] = {
        // Hand calculations from the forms' rules.
        {"no text, nothing selected: the date itself, width in force",
         "",
         unset(),
         14,
         37,
         -15,
         10,
         {}},
        {"no text, a selected hour", "", hour18, 18, 37, -15, 10, {}},
        {"HH:MM-PRE+POST",
         "06:30-20+5",
         unset(),
         6,
         30,
         -20,
         5,
         {"Decoding for: 06:30Z\n", "Decoding range: -20 +5 mins\n"}},
        {"HH alone keeps the width", "12", unset(), 12, 0, -15, 10, {"Decoding for: 12:00Z\n"}},
        {"a six-hourly cycle plus 3 from 14 h",
         "-306",
         unset(),
         15,
         0,
         -15,
         10,
         {"Decoding for: -306:00Z\n"}},
        {":-PRE+POST without a selected hour reports only the width",
         ":-30+30",
         unset(),
         14,
         37,
         -30,
         30,
         {"Decoding range: -30 +30 mins\n"}},
        {"cu:cu the date's own time",
         "cu:cu-5+5",
         hour18,
         14,
         37,
         -5,
         5,
         {"Decoding for: 14:37Z\n", "Decoding range: -5 +5 mins\n"}},
        {"cu-A moves back A hours", "cu-3", unset(), 11, 37, -15, 10, {"Decoding for: 11:37Z\n"}},
        {"cu:MM the date's hour and minute MM",
         "cu:45",
         unset(),
         14,
         45,
         -15,
         10,
         {"Decoding for: 14:45Z\n"}},
        {"cu the date's hour, minute 0", "cu", unset(), 14, 0, -15, 10, {"Decoding for: 14:00Z\n"}},
        {"an unknown text is no form", "xyz", hour18, 18, 37, -15, 10, {}},
    };
    // Every row starts from 2024-03-05 14:37 with the -15/+10 minute width. For example, "-306"
    // takes the last six-hourly cycle before 14 h, which is 12, and adds 3, giving 15:00 with
    // minute 0.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        WindowRequest in;
        in.date = make(2024, 3, 5, 14, 37);
        in.selected = row.selected;
        in.decode_hour = row.text;
        const auto got = set_window(in);
        EXPECT_EQ(got.window.reference.hour, row.hour);
        EXPECT_EQ(got.window.reference.minute, row.minute);
        EXPECT_EQ(got.window.min_pre, row.pre);
        EXPECT_EQ(got.window.min_post, row.post);
        EXPECT_EQ(got.messages, row.messages);
        // begin and end are base shifted by the width in seconds, so a -15 minute width puts begin
        // 900 s before base.
        EXPECT_EQ(got.window.begin - got.window.base, 60LL * row.pre);
        EXPECT_EQ(got.window.end - got.window.base, 60LL * row.post);
    }
}

TEST(DecodeWindowCore, ObservationTimes) {
    WindowRequest in;
    in.date = make(2024, 3, 5, 0, 0);
    in.selected = unset();
    // A midnight reference with the default width, so the window runs from 23:45 of the day before
    // to 00:10.
    const auto w = set_window(in).window;
    struct Row {
        const char *why;
        int hhmm;
        int result;
        long long offset; // seconds from the reference
        const char *trace;
    } rows[] = {
        // A reference at midnight: the hour before lies on the day before.
        {"five minutes before midnight", 2355, 1, -300, "2355 -300 -900-600 = 1\n"},
        {"sixteen minutes before", 2344, 0, -960, "2344 -960 -900-600 = 0\n"},
        {"ten minutes after", 10, 1, 600, "10 600 -900-600 = 1\n"},
        {"noon lies half a day earlier", 1200, 0, -43200, "1200 -43200 -900-600 = 0\n"},
        {"eleven hours after", 1100, 0, 39600, "1100 39600 -900-600 = 0\n"},
        {"no observation time", kMissing, 0, 0, ""},
    };
    // Offsets are seconds from the reference, and both ends count as inside: 00:10 at +600 s gives
    // 1. An hour difference of 12 lands on the earlier side (1200 at -43200), while 11 hours stays
    // after (1100 at +39600).
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        // The trace repeats the hhmm and the offset, then the window figures and the result. A
        // missing time gives result 0, offset 0 and no trace at all.
        const auto c = check_range(w, row.hhmm);
        EXPECT_EQ(c.result, row.result);
        EXPECT_EQ(c.offset, row.offset);
        EXPECT_EQ(c.trace, row.trace);
    }
}

} // namespace
