// Dates with extreme numbers: the input's first 36 bytes are nine integers
// (any value, the ends of the 32-bit range included), the rest a text for
// the sequence and time-zone readers. Day numbers, seconds, the calendar
// conversions, the decode window (its core with the text as the decode_hour
// value) and the labels.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_common.h"
#include "util/date.h"
#include "util/date_window_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    qmxfuzz::reset();
    int32_t v[9] = {};
    const size_t head = size < sizeof v ? size : sizeof v;
    std::memcpy(v, data, head);
    const std::string text = qmxfuzz::as_text(data + head, size - head);

    int y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0;
    DATE_days_date(v[0], &y, &m, &d);
    DATE_date_days(v[1], v[2], v[3]);
    DATE_date_days(y, m, d);
    DATE_time_date(v[4], &h, &mi, &s);
    DATE_is_leap(v[1]);
    DATE_month(v[2]);
    DATE_month_lower(v[2]);
    DATE_month_long(v[2]);
    DATE_julian_monday(v[1], v[3], &m, &d);
    int jday = 0;
    DATE_monday_julian(v[1], v[2], v[3], &jday);

    DateRecord rec = {v[1], v[2], v[3], v[5], v[6], v[4], v[7], v[8]};
    DateRecord copy = rec;
    const int secs = DATE_num_sec(&copy);
    DATE_get_gmdate(&secs, &copy);
    DATE_get_gmdate(&v[4], &copy);
    DATE_get_localdate(&v[4], &copy);
    DATE_get_gmtime(v[0]);
    DATE_print(0xF00u, &copy);
    char seq[13];
    copy = rec;
    DATE_make_seq(&copy, seq, sizeof seq);
    char small[5];
    copy = rec;
    DATE_make_seq(&copy, small, sizeof small);
    DATE_decode_seq(text.c_str(), &copy);
    DATE_decode_seq(seq, &copy);

    // The decode window core with the text as the decode_hour value.
    qmx::date::WindowRequest req;
    req.date = rec;
    req.selected = rec;
    req.decode_hour = text;
    req.min_pre = v[5];
    req.min_post = v[6];
    const qmx::date::WindowSetting set = qmx::date::set_window(req);
    qmx::date::check_range(set.window, v[7]);

    DATE_set_range(v[5], v[6]);
    copy = rec;
    DATE_set_datim(&copy);
    DATE_get_datim(&copy);
    DATE_chk_range(v[7]);
    DATE_set_TZ(text.c_str());
    DATE_get_tz_off();
    DATE_get_tz_str();
    return 0;
}
