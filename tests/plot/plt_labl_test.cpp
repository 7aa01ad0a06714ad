// Plot labels: texts per position and overlay, the replace and append
// modes across overlays, the overlay counters, and label templates with
// date and forecast codes.
//
// Expected texts are worked by hand from the slot and append rules and from
// the date labels' formats; 2024-03-05 is a Tuesday (independent calendar).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plot/plt_labl.h"
#include "util/date.h"
#include "testing/dates.h"

namespace {

// Value the tests pass for a date or forecast field that they expect to count as unset; the
// MissingFieldsWriteNothing and ForecastCodeLength rows show such fields writing nothing.
constexpr int kU = -9999;

using LabelSetter = int (*)(const char *);

// Turns the label text into a std::string so the checks compare contents rather than pointers.
// Positions 0 to 5 are up-left, up-center, up-right, low-left, low-center and low-right, in the
// order of the setter table below.
std::string label(int position, int overlay) {
    return PLT_get_label(position, overlay);
}

TEST(PlotLabels, EachPositionStoresInTheCurrentOverlay) {
    const LabelSetter setters[] = {PLT_label_up_left,  PLT_label_up_center,  PLT_label_up_right,
                                   PLT_label_low_left, PLT_label_low_center, PLT_label_low_right};
    // The label texts and counters persist between calls, so each test starts with PLT_init_labels
    // to drop the texts and the overlay count left by earlier tests.
    ASSERT_EQ(PLT_init_labels(), 0);
    for (int p = 0; p < 6; ++p) {
        SCOPED_TRACE(p);
        const std::string text = "label " + std::to_string(p);
        EXPECT_EQ(setters[p](text.c_str()), 0);
        EXPECT_EQ(label(p, 0), text);
        // Only positions after p are checked, because the positions before it were filled on
        // earlier rounds and keep their texts.
        for (int other = p + 1; other < 6; ++other) {
            EXPECT_EQ(label(other, 0), "") << "no other position is touched";
        }
    }
    // Overlay 3 has a slot of its own, so writing there leaves overlay 0's text at the same
    // position untouched.
    PLT_set_overlay(3);
    PLT_label_low_right("third");
    EXPECT_EQ(label(5, 3), "third");
    EXPECT_EQ(label(5, 0), "label 5");
}

TEST(PlotLabels, AppendModeAddsLaterOverlaysToTheFirst) {
    PLT_init_labels();
    // A negative label type selects append mode. Each PLT_next_overlay then moves the type one
    // further down, from -1 to -2 to -3, as the checks below show.
    PLT_set_label_type(-1);
    PLT_label_up_left("500 mb heights");
    PLT_label_low_right("GFS");
    // The new overlay's texts join overlay 0's slot after the text it holds now, "500 mb heights"
    // (14 characters), with one blank between them.
    EXPECT_EQ(PLT_next_overlay(), 1);
    EXPECT_EQ(PLT_get_label_type(), -2);
    PLT_label_up_left("winds");
    EXPECT_EQ(label(0, 0), "500 mb heights winds");
    EXPECT_EQ(label(0, 1), "") << "the overlay's own slot stays empty";
    // The append point is still 14, so the new text overwrites everything after it and gives "500
    // mb heights" + " " + "isotachs".
    PLT_label_up_left("isotachs");
    EXPECT_EQ(label(0, 0), "500 mb heights isotachs") << "a second append replaces the first";
    // Moving to overlay 2 sets a new append point at the end of "500 mb heights isotachs" (23
    // characters), so "RH" is added after isotachs instead of replacing it.
    EXPECT_EQ(PLT_next_overlay(), 2);
    EXPECT_EQ(PLT_get_label_type(), -3);
    PLT_label_up_left("RH");
    EXPECT_EQ(label(0, 0), "500 mb heights isotachs RH");
    EXPECT_EQ(label(5, 0), "GFS") << "a position without appends keeps its text";
}

TEST(PlotLabels, ReplaceModeKeepsOverlaysApart) {
    struct Row {
        const char *why;
        int type;
        int type_after;
    };
    const Row rows[] = {{"type 0 stays 0", 0, 0}, {"positive type counts up", 1, 2}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        // Overlay 0 is chosen before the init because, as InitClearsTextsAndCountButKeepsModes
        // shows, PLT_init_labels leaves the current overlay where it was. Without this, the second
        // row would start at overlay 1.
        PLT_set_overlay(0);
        PLT_init_labels();
        // Type 0 and positive types are replace mode: every overlay writes its own slot, and a
        // positive type grows by one per overlay, as row.type_after shows.
        PLT_set_label_type(row.type);
        PLT_label_up_center("heights");
        EXPECT_EQ(PLT_next_overlay(), 1);
        EXPECT_EQ(PLT_get_label_type(), row.type_after);
        PLT_label_up_center("winds");
        EXPECT_EQ(label(1, 0), "heights");
        EXPECT_EQ(label(1, 1), "winds");
    }
}

TEST(PlotLabels, ReplacedTextsAreLimitedTo68Characters) {
    PLT_init_labels();
    // Replace mode stores a text of up to 68 characters. A longer text or a null text is dropped,
    // and the slot keeps its previous text rather than being cleared or cut.
    const std::string fits(68, 'a');
    const std::string too_long(69, 'b');
    PLT_label_up_right(fits.c_str());
    EXPECT_EQ(label(2, 0), fits);
    PLT_label_up_right(too_long.c_str());
    EXPECT_EQ(label(2, 0), fits) << "a longer text is not stored";
    PLT_label_up_right(std::string(100000, 'c').c_str());
    EXPECT_EQ(label(2, 0), fits);
    PLT_label_up_right(nullptr);
    EXPECT_EQ(label(2, 0), fits);
}

TEST(PlotLabels, AppendedTextsEndBy59Characters) {
    PLT_init_labels();
    PLT_set_label_type(-1);
    PLT_label_low_left("0123456789"); // append point 10
    PLT_next_overlay();
    // The limit counts the append point plus the new text, not the joining blank. So 10 + 49 = 59
    // is accepted although the stored string is 60 characters, and 10 + 50 = 60 is refused.
    const std::string fits(49, 'x'); // 10 + 49 = 59
    PLT_label_low_left(fits.c_str());
    EXPECT_EQ(label(3, 0), "0123456789 " + fits);
    PLT_label_low_left(std::string(50, 'y').c_str());
    EXPECT_EQ(label(3, 0), "0123456789 " + fits) << "a text that does not fit is dropped";
    // PLT_label_strcat joins at overlay 0's append point for the given position, so it replaces
    // the text appended earlier, as in append mode.
    PLT_label_strcat(3, "z");
    EXPECT_EQ(label(3, 0), "0123456789 z");
}

TEST(PlotLabels, AppendAfterTheFirstTextWasShortened) {
    PLT_init_labels();
    PLT_label_strcpy(4, "a long first text");
    PLT_next_overlay(); // append point 17
    PLT_set_overlay(0);
    // The recorded append point of 17 now lies beyond the end of "short" (5 characters). The
    // expectation shows the append joining at the text's real end with one blank, so no gap and no
    // old bytes appear.
    PLT_label_strcpy(4, "short");
    PLT_label_strcat(4, "more");
    EXPECT_EQ(label(4, 0), "short more");
}

TEST(PlotLabels, OverlayCounters) {
    PLT_init_labels();
    // Overlays run from 0 to 5, so an overlay of 9 is taken as 5 and the count follows it.
    // PLT_next_overlay can step once more, to 6; after that it returns -1 and changes nothing.
    EXPECT_EQ(PLT_set_overlay(9), 0);
    EXPECT_EQ(PLT_get_num_over(), 5);
    EXPECT_EQ(PLT_next_overlay(), 6);
    EXPECT_EQ(PLT_get_num_over(), 6);
    EXPECT_EQ(PLT_next_overlay(), -1);
    EXPECT_EQ(PLT_get_num_over(), 6) << "nothing changes";

    // A negative argument sets the count to its absolute value outright, while a positive one only
    // raises the count and never lowers it.
    PLT_set_num_overlay(-3);
    EXPECT_EQ(PLT_get_num_over(), 3) << "-3 sets 3 whatever it was";
    PLT_set_num_overlay(2);
    EXPECT_EQ(PLT_get_num_over(), 3) << "a smaller count leaves it";
    PLT_set_num_overlay(4);
    EXPECT_EQ(PLT_get_num_over(), 4);

    // The base is clamped to 5 like an overlay and raises the count along with it. Lowering the
    // base to 2 afterwards leaves the count at 5.
    PLT_set_overlay_base(7);
    EXPECT_EQ(PLT_get_overlay_base(), 5);
    EXPECT_EQ(PLT_get_num_over(), 5);
    PLT_set_overlay_base(2);
    EXPECT_EQ(PLT_get_overlay_base(), 2);
    EXPECT_EQ(PLT_get_num_over(), 5);
}

TEST(PlotLabels, InitClearsTextsAndCountButKeepsModes) {
    PLT_set_label_type(-1);
    PLT_set_overlay_base(2);
    PLT_label_up_left("first");
    // PLT_next_overlay moves the label type from -1 to -2 and the overlay to 1. The init below
    // clears the texts and the count but neither of these, and not the base either.
    PLT_next_overlay();
    EXPECT_EQ(PLT_init_labels(), 0);
    EXPECT_EQ(label(0, 0), "");
    EXPECT_EQ(PLT_get_num_over(), 0);
    EXPECT_EQ(PLT_get_label_type(), -2);
    EXPECT_EQ(PLT_get_overlay_base(), 2);
    // The overlay stays 1 and the append point is back at 0.
    PLT_label_up_left("again");
    // Joining at point 0 still inserts the separating blank, so the stored text begins with it.
    EXPECT_EQ(label(0, 0), " again");
}

TEST(PlotLabels, OverlaySixAndNegativeOverlaysDisturbNothing) {
    PLT_init_labels();
    // Overlay 5 is the last one with a slot. Overlay 6, reached through PLT_next_overlay, stores
    // nothing in replace mode, as the loop and the label(0, 6) check confirm.
    PLT_set_overlay(5);
    PLT_label_up_left("five");
    EXPECT_EQ(PLT_next_overlay(), 6);
    PLT_label_up_left("six");
    for (int o = 0; o < 6; ++o) {
        EXPECT_EQ(label(0, o), o == 5 ? "five" : "") << o;
    }
    EXPECT_EQ(label(0, 6), "");
    // In append mode overlay 6 still appends to overlay 0.
    PLT_set_label_type(-1);
    // PLT_next_overlay ran while overlay 0's text was empty, so the append point is 0 and "six"
    // lands after a lone blank.
    PLT_label_up_left("six");
    EXPECT_EQ(label(0, 0), " six");

    PLT_set_label_type(0);
    // A negative overlay, out-of-range positions and overlays in lookups, and strcpy or strcat at
    // positions 7 and -2 must store nothing and leave overlay 0's " six" in place. The last two
    // calls have no check beyond returning.
    PLT_set_overlay(-1);
    PLT_label_up_left("none");
    EXPECT_EQ(label(0, 0), " six");
    EXPECT_EQ(label(-1, 0), "");
    EXPECT_EQ(label(6, 0), "");
    EXPECT_EQ(label(0, -1), "");
    PLT_label_strcpy(7, "x");
    PLT_label_strcat(-2, "x");
}

struct FormatRow {
    const char *why;
    const char *tmpl;
    const char *out;
};

void check_format(const std::vector<FormatRow> &rows) {
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        // The buffer starts as "junk" so that an empty expected result proves PLT_label_format
        // wrote its terminator. 128 bytes hold every expected text in these tables.
        char buf[128] = "junk";
        EXPECT_EQ(PLT_label_format(row.tmpl, buf, sizeof buf), 0);
        EXPECT_STREQ(buf, row.out);
    }
}

TEST(PlotLabelFormat, Codes) {
    const DateRecord d = datetest::make(2024, 3, 5, 12, 30);
    // The date is 12:30 on Tuesday 5 March 2024 with a forecast of 12 hours. %V adds the 12 hours
    // to give 00:30 on Wednesday the 6th, shown as "0Z" without minutes, and %F gives 12 / 24 =
    // 0.5 day.
    PLT_label_date(&d);
    PLT_label_for_time(12);
    // An underscore prints as a blank, an unknown code prints nothing, and a lone final percent
    // ends the output. %D pads the day to two places with a blank, so 5 becomes " 5".
    check_format({
        {"underscore, month, slash, day", "_%m/%d", " 03/05"},
        {"two-digit year", "%y", "24"},
        {"month name", "%b", "MAR"},
        {"hour and minute", "%h%nZ", "1230Z"},
        {"unknown code dropped", "a%xb", "ab"},
        {"percent", "100%%", "100%"},
        {"a final percent ends the text", "50%", "50"},
        {"date label", "%D", "1230Z  5 MAR 24"},
        {"valid-time label, 12 hours on", "%V", "0Z WED  6 MAR 24"},
        {"forecast length", "%f", "12 hour"},
        {"forecast length, days", "%F", "0.5 day"},
        {"a whole template", "GFS_%f_valid_%V", "GFS 12 hour valid 0Z WED  6 MAR 24"},
        {"plain text", "Heights (dam)", "Heights (dam)"},
        {"empty template", "", ""},
        {"null template", nullptr, ""},
    });
}

TEST(PlotLabelFormat, WUnsetsTheHourForGood) {
    const DateRecord d = datetest::make(2024, 3, 5, 12, 30);
    PLT_label_date(&d);
    PLT_label_for_time(12);
    // The rows run in order and share state. After %W unsets the hour, %h writes nothing in the
    // same template and in later calls, while the minute 30 stays. %W counts the 12 forecast hours
    // from midnight, so 00:00 + 12 is still on Tuesday.
    check_format({
        {"valid date only, counted from midnight", "%W|%h", "TUE  5 MAR 24|"},
        {"later calls see the unset hour", "%h%n", "30"},
        {"and the date label drops its time", "%D", " 5 MAR 24"},
    });
}

TEST(PlotLabelFormat, MissingFieldsWriteNothing) {
    PLT_label_date(nullptr); // no change: the date of the program's start, all 0
    // A zero month and a zero day write nothing, but a zero hour prints "00", so zero counts as a
    // valid hour.
    check_format({{"zero month and day", "[%m%b%d]", "[]"}, {"zero hour", "%h", "00"}});
    // The year is unset, and month 13, day 32, hour 24 and minute 60 each fall outside their
    // ranges, so every code in the template writes nothing.
    const DateRecord d = datetest::make(kU, 13, 32, 24, 60);
    PLT_label_date(&d);
    check_format({{"every field unset or out of range", "[%y%m%b%d%h%n]", "[]"}});
}

TEST(PlotLabelFormat, ForecastCodeLength) {
    // %f prints the length that the forecast code yields, with its unit, and %F converts hours to
    // days (12 / 24 = 0.5). An unset code makes both print nothing.
    PLT_label_for_time(6012000); // M 6: the period, 12 hours, is the length
    check_format({{"period length", "%f", "12 hour"}, {"in days", "%F", "0.5 day"}});
    PLT_label_for_time(905);
    check_format({{"months", "%f", "5 month"}});
    PLT_label_for_time(kU);
    check_format({{"no code", "<%f%F>", "<>"}});
}

TEST(PlotLabelFormat, DateLabelDoesNotNormaliseTheLabelDate) {
    // With the hour and minute unset, %D fills them from local time in the set zone (0100 CET),
    // yet the %h that follows prints nothing. The fill reaches the label text only, not the stored
    // date.
    ASSERT_EQ(DATE_set_TZ("CET:1"), 0);
    const DateRecord d = datetest::make(2024, 3, 5, kU, kU);
    PLT_label_date(&d);
    check_format({{"local time fills the label only", "%D|%h", "0100 CET  5 MAR 24|"}});
}

TEST(PlotLabelFormat, BufferIsBounded) {
    const DateRecord d = datetest::make(2024, 3, 5, 12, 30);
    PLT_label_date(&d);
    // Six bytes hold five characters and the terminator, so "1230Z  5 MAR 24" is cut to "1230Z". A
    // null buffer returns 0 without anything being written.
    char buf[6];
    EXPECT_EQ(PLT_label_format("%D", buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "1230Z");
    EXPECT_EQ(PLT_label_format("%D", nullptr, 10), 0);
    const std::string many(10000, '_');
    char big[32];
    EXPECT_EQ(PLT_label_format(many.c_str(), big, sizeof big), 0);
    // Ten thousand underscores formatted into 32 bytes give 31 blanks and the terminator.
    EXPECT_EQ(std::string(big), std::string(31, ' '));
    // A long run of percent signs, then a high byte and a final percent, must return 0 without
    // writing past the 32 bytes.
    const std::string codes = std::string(5000, '%') + "\xff%";
    EXPECT_EQ(PLT_label_format(codes.c_str(), big, sizeof big), 0);
}

} // namespace
