// The decode window: reference time, requested hour and minute (from file
// selection and the "decode_hour" resource) and the test of observation
// times against it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/mess.h"
#include "resource/resrc.h"
#include "testing/fixtures.h"
#include "util/date.h"
#include "testing/dates.h"
#include "util/files.h"

namespace {

using datetest::make;

// Exercises the stateful decode window. DATE_set_datim fixes the reference from a date, the
// selected time stored by FILE_set_time and the decode_hour resource. DATE_set_range stages a
// width that only the next DATE_set_datim puts into force. DATE_chk_range tests an hhmm against
// whichever window is current, and DATE_get_datim reads the reference back. Because these calls
// share module state, each test sets the reference before checking observations, and the form test
// resets the width for every row. ObsRow pairs an observation time with the expected 1 (inside) or
// 0.
struct ObsRow {
    const char *why;
    int hhmm;
    int in_window;
};

// Checks each observation against the window currently in force and tags any failure with the
// row's reason.
void check_obs(const std::vector<ObsRow> &rows) {
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(DATE_chk_range(row.hhmm), row.in_window);
    }
}

TEST(DecodeWindow, DefaultWindowAroundNoon) {
    const DateRecord ref = make(2024, 3, 5, 12, 0);
    // A return of 0 is required before any observation is checked against this reference.
    ASSERT_EQ(DATE_set_datim(&ref), 0);
    // Default window: 15 minutes before to 10 minutes after.
    check_obs({{"12 minutes before", 1148, 1},
               {"exactly 15 minutes before", 1145, 1},
               {"16 minutes before", 1144, 0},
               {"on time", 1200, 1},
               {"exactly 10 minutes after", 1210, 1},
               {"11 minutes after", 1211, 0},
               {"unset observation time", -9999, 0},
               {"half a day away", 2400 - 100, 0}});
}

TEST(DecodeWindow, ObservationsAcrossMidnight) {
    const DateRecord midnight = make(2024, 3, 5, 0, 0);
    // With a 00:00 reference, an hhmm above the reference hour is read as the previous evening, so
    // 2355 is 5 minutes before.
    DATE_set_datim(&midnight);
    check_obs({{"5 minutes before midnight", 2355, 1},
               {"16 minutes before midnight", 2344, 0},
               {"10 minutes after", 10, 1},
               {"11 minutes after", 11, 0}});

    // 23:55 reference: 00:05 is 23 hours earlier less a day, i.e. +10 min.
    const DateRecord late = make(2024, 3, 5, 23, 55);
    // The first and last rows sit exactly on the default edges, showing that both edges count as
    // inside.
    DATE_set_datim(&late);
    check_obs({{"00:05 next day is 10 minutes after", 5, 1},
               {"00:06 is 11 minutes after", 6, 0},
               {"23:40 is 15 minutes before", 2340, 1}});
}

TEST(DecodeWindow, WrapOfHalfADayOrMore) {
    // Reference 01:00, observation 23:50: hour difference 22 >= 12, so the
    // observation is 70 minutes before the reference.
    DATE_set_range(-80, 10);
    // The -80/+10 width staged above takes effect with this setting. 23:50 is then 70 minutes back
    // and inside, while 23:39 is 81 minutes back, just past the edge.
    const DateRecord ref = make(2024, 3, 5, 1, 0);
    DATE_set_datim(&ref);
    check_obs({{"70 minutes before, previous day", 2350, 1}, {"81 minutes before", 2339, 0}});
    // Reference 22:00, observation 00:30: difference -22 <= -12, so it is
    // 150 minutes after.
    DATE_set_range(-10, 150);
    // The -10/+150 width applies from here on, and 00:30 falls exactly on its far edge.
    const DateRecord eve = make(2024, 3, 5, 22, 0);
    DATE_set_datim(&eve);
    check_obs({{"150 minutes after, next day", 30, 1}, {"151 minutes after", 31, 0}});
}

TEST(DecodeWindow, RangeTakesEffectAtTheNextSetting) {
    const DateRecord ref = make(2024, 3, 5, 12, 0);
    DATE_set_datim(&ref);
    // The call succeeds but changes nothing yet, as the next check shows.
    EXPECT_EQ(DATE_set_range(-30, 30), 0);
    EXPECT_EQ(DATE_chk_range(1130), 0) << "old window still in force";
    // Setting the same reference again puts the staged -30/+30 width into force.
    DATE_set_datim(&ref);
    check_obs({{"30 minutes before", 1130, 1},
               {"31 minutes before", 1129, 0},
               {"30 minutes after", 1230, 1},
               {"31 minutes after", 1231, 0}});
}

TEST(DecodeWindow, UnsetMinuteBecomesZero) {
    // The reference has an unset minute; it is read back as 0, so the window centres on 12:00.
    const DateRecord ref = make(2024, 3, 5, 12, -9999);
    DATE_set_datim(&ref);
    DateRecord got;
    EXPECT_EQ(DATE_get_datim(&got), 0);
    EXPECT_EQ(got.hour, 12);
    EXPECT_EQ(got.minute, 0);
    // 11:50 is 10 minutes before 12:00 and so lies inside the window.
    EXPECT_EQ(DATE_chk_range(1150), 1);
}

TEST(DecodeWindow, RequestedHourFromFileSelection) {
    struct Row {
        const char *why;
        int sel_hour;
        int sel_minute;
        int ref_hour;
        int hour;
        int minute;
    };
    const Row rows[] = {
        {"a plain hour replaces the reference hour", 6, -9999, 17, 6, 30},
        {"-12: last 12-hourly cycle", -12, -9999, 17, 12, 30},
        {"-12 before noon", -12, -9999, 11, 0, 30},
        {"-306: 3 hours after the last 6-hourly cycle", -306, -9999, 17, 15, 30},
        {"-306 at 02", -306, -9999, 2, 3, 30},
        {"minute replaced", -9999, 45, 17, 17, 45},
        {"-15 minutes: last quarter hour", -9999, -15, 17, 17, 30},
        {"cycle length 0 cannot be applied", -200, -9999, 17, 17, 30},
    };
    // Each row selects an hour or a minute and then sets a reference at minute 30. A negative
    // value takes the last cycle of the length in its last two digits and adds the leading digits,
    // as the rows show: -306 at 02 h gives cycle 0 plus 3, which is 03. -200 has a cycle of 0, so
    // the reference hour stays. The day never changes.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        DateRecord sel;
        // DATE_init leaves the other selected fields unset, so only hour and minute take part.
        DATE_init(&sel);
        sel.hour = row.sel_hour;
        sel.minute = row.sel_minute;
        // The selected time is kept by the file module and picked up by the next DATE_set_datim.
        FILE_set_time(&sel);
        const DateRecord ref = make(2024, 3, 5, row.ref_hour, 30);
        DATE_set_datim(&ref);
        DateRecord got;
        DATE_get_datim(&got);
        EXPECT_EQ(got.hour, row.hour);
        EXPECT_EQ(got.minute, row.minute);
        EXPECT_EQ(got.day, 5);
    }
}

// One decode_hour text with the reference to set, the reference expected afterwards, the exact
// stdout lines, and observations to test against the resulting window.
struct FormRow {
    const char *why;
    const char *decode_hour;
    DateRecord ref;
    DateRecord expect; // reference after the setting
    const char *messages;
    std::vector<ObsRow> obs;
};

TEST(DecodeWindow, DecodeHourForms) {
    const DateRecord ref = make(2024, 3, 5, 2, 30);
    const FormRow rows[] = {
        {"HH:MM-PRE+POST",
         "06:30-20+5",
         ref,
         make(2024, 3, 5, 6, 30),
         "Decoding for: 06:30Z\nDecoding range: -20 +5 mins\n",
         {{"20 before", 610, 1}, {"21 before", 609, 0}, {"5 after", 635, 1}, {"6 after", 636, 0}}},
        {"HH:MM keeps the window",
         "06:30",
         ref,
         make(2024, 3, 5, 6, 30),
         "Decoding for: 06:30Z\n",
         {{"15 before", 615, 1}, {"16 before", 614, 0}}},
        {"HH-PRE+POST",
         "9-5+5",
         ref,
         make(2024, 3, 5, 9, 0),
         "Decoding for: 09:00Z\nDecoding range: -5 +5 mins\n",
         {{"5 before", 855, 1}, {"6 before", 854, 0}}},
        {"HH",
         "18",
         ref,
         make(2024, 3, 5, 18, 0),
         "Decoding for: 18:00Z\n",
         {{"10 after", 1810, 1}}},
        {"cycle hour",
         "-12",
         make(2024, 3, 5, 17, 30),
         make(2024, 3, 5, 12, 0),
         "Decoding for: -12:00Z\n",
         {{"on time", 1200, 1}}},
        {":-PRE+POST changes the window only",
         ":-30+30",
         ref,
         make(2024, 3, 5, 2, 30),
         "Decoding range: -30 +30 mins\n",
         {{"30 before", 200, 1}, {"30 after", 300, 1}, {"31 after", 301, 0}}},
        {"cu:cu keeps hour and minute",
         "cu:cu",
         ref,
         make(2024, 3, 5, 2, 30),
         "Decoding for: 02:30Z\n",
         {{"15 before", 215, 1}}},
        {"cu:cu with window",
         "cu:cu-5+5",
         ref,
         make(2024, 3, 5, 2, 30),
         "Decoding for: 02:30Z\nDecoding range: -5 +5 mins\n",
         {{"6 before", 224, 0}, {"5 after", 235, 1}}},
        {"cu: current hour, minute 0",
         "cu",
         ref,
         make(2024, 3, 5, 2, 0),
         "Decoding for: 02:00Z\n",
         {{"10 after", 210, 1}}},
        {"cu-A moves back across midnight",
         "cu-3",
         ref,
         make(2024, 3, 4, 23, 30),
         "Decoding for: 23:30Z\n",
         {{"on time", 2330, 1}}},
        {"cu-A-PRE+POST",
         "cu-2-30+0",
         ref,
         make(2024, 3, 5, 0, 30),
         "Decoding for: 00:30Z\nDecoding range: -30 +0 mins\n",
         {{"30 before", 0, 1}, {"1 after", 31, 0}}},
        {"cu-PRE+POST",
         "cu-30+20",
         ref,
         make(2024, 3, 5, 2, 0),
         "Decoding for: 02:00Z\nDecoding range: -30 +20 mins\n",
         {{"30 before", 130, 1}, {"20 after", 220, 1}, {"21 after", 221, 0}}},
        {"cu:MM",
         "cu:45",
         ref,
         make(2024, 3, 5, 2, 45),
         "Decoding for: 02:45Z\n",
         {{"on time", 245, 1}}},
        {"cu:MM-PRE+POST",
         "cu:45-1+1",
         ref,
         make(2024, 3, 5, 2, 45),
         "Decoding for: 02:45Z\nDecoding range: -1 +1 mins\n",
         {{"1 before", 244, 1}, {"2 before", 243, 0}}},
        {"a number beyond the int range is held at its end (no undefined scan)",
         "06:30-99999999999+5",
         ref,
         make(2024, 3, 5, 6, 30),
         "Decoding for: 06:30Z\nDecoding range: -2147483647 +5 mins\n",
         {{"on time", 630, 1}, {"6 after", 636, 0}}},
        {"no form matches", "abc", ref, make(2024, 3, 5, 2, 30), "", {{"15 before", 215, 1}}},
    };
    // Rows run in order against shared state. Each one therefore restores the default width and
    // writes its own resource text before setting the reference.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        DATE_set_range(-15, 10);
        ASSERT_EQ(RES_put("decode_hour", row.decode_hour), 0);
        std::string text;
        {
            // Stdout is captured only while the reference is set, so the compared text is exactly
            // what DATE_set_datim prints. The capture ends with the block.
            qmxtest::Capture out(1);
            EXPECT_EQ(DATE_set_datim(&row.ref), 0);
            text = out.text();
        }
        EXPECT_EQ(text, row.messages);
        DateRecord got;
        DATE_get_datim(&got);
        // The date fields are compared as well, because cu-3 from 02:30 moves the reference to
        // 23:30 on the 4th.
        EXPECT_EQ(got.year, row.expect.year);
        EXPECT_EQ(got.month, row.expect.month);
        EXPECT_EQ(got.day, row.expect.day);
        EXPECT_EQ(got.hour, row.expect.hour);
        EXPECT_EQ(got.minute, row.expect.minute);
        // Observations test the window this row left, including any width its text set. With
        // "06:30-99999999999+5" the pre width is held at -2147483647, so only the +5 side limits
        // the window.
        check_obs(row.obs);
    }
}

TEST(DecodeWindow, DebugLine) {
    // Turning every message on makes DATE_chk_range print its trace line to stdout.
    MESS_set(MESS_LEVEL_SET_ALWAYS, MESS_ALL);
    const DateRecord ref = make(2024, 3, 5, 12, 0);
    DATE_set_datim(&ref);
    qmxtest::Capture out(1);
    EXPECT_EQ(DATE_chk_range(1148), 1);
    // 1148 is 12 minutes before noon, -720 s. The line then shows the window figures and the
    // result 1.
    EXPECT_EQ(out.text(), "1148 -720 -900-600 = 1\n");
}

} // namespace
