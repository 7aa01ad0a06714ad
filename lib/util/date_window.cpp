// The decode window of observation times: the "decode_hour" forms, the
// requested hour and minute, and the test of an observation time. Plain
// functions of their inputs; see date_window_internal.h.
#include "util/date_window_internal.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "util/missing_internal.h"
#include "util/text_internal.h"

namespace qmx::date {

namespace {

// A requested hour or minute applied to a field: a value of 0 or more
// replaces it; -(100*H + K) means the last K-step cycle plus H, e.g. -12
// gives 00 or 12 and -306 gives 03, 09, 15 or 21. A cycle length K
// outside 1-99 cannot be applied (it would divide by zero) and leaves the
// field as it is.
int apply_requested(int field, int requested) {
    if (requested >= 0) {
        return requested;
    }
    const int64_t code = -static_cast<int64_t>(requested);
    const int64_t k = code % 100;
    const int64_t h = code / 100;
    if (k < 1) {
        return field;
    }
    return static_cast<int32_t>(k * (field / k) + h);
}

// The window's start is written as a positive count of minutes before the
// reference; its negation saturates instead of overflowing.
int minus(int v) {
    return v == INT32_MIN ? INT32_MAX : -v;
}

// What the decode_hour resource asks for, read before anything is applied.
// `time` says where the requested hour and minute come from; `pre` and
// `post` are the window's limits in minutes when the text gives them.
struct HourRequest {
    enum class Time {
        None,     // no form matched: nothing is requested
        Selected, // the time selected for the files (FILE_set_time)
        Given,    // `hour` and `minute`
        FileTime, // the hour and minute of the date being set
        FileHour, // its hour, and `minute`
        Back,     // the date being set, `back_hours` earlier
    };
    Time time = Time::None;
    int hour = 0;
    int minute = 0;
    int back_hours = 0;
    std::optional<int> pre;
    std::optional<int> post;
};

// The forms: "HH:MM[-PRE[+POST]]", "HH[-PRE[+POST]]", ":-PRE+POST",
// "cu:cu[-PRE+POST]", "cu-BACK[-PRE+POST]", "cu-PRE+POST",
// "cu:MM[-PRE[+POST]]" and "cu". Every number is read as the scan format's
// %d reads it, held to the int range.
HourRequest parse_decode_hour(std::string_view t) {
    using qmx::text::scan_ints;
    HourRequest r;
    if (t.empty()) {
        return r;
    }
    using Time = HourRequest::Time;
    int a = 0;
    int b = 0;
    int c = 0;
    int e = 0;
    int n = 0;
    if ((n = scan_ints(t, "%d:%d-%d+%d", {&a, &b, &c, &e})) >= 2) {
        r.time = Time::Given;
        r.hour = a;
        r.minute = b;
        if (n >= 3) {
            r.pre = minus(c);
        }
        if (n == 4) {
            r.post = e;
        }
    } else if ((n = scan_ints(t, "%d-%d+%d", {&a, &b, &c})) >= 1) {
        r.time = Time::Given;
        r.hour = a;
        r.minute = 0;
        if (n >= 2) {
            r.pre = minus(b);
        }
        if (n == 3) {
            r.post = c;
        }
    } else if (scan_ints(t, ":-%d+%d", {&a, &b}) == 2) {
        r.time = Time::Selected;
        r.pre = minus(a);
        r.post = b;
    } else if (t.substr(0, 5) == "cu:cu") {
        r.time = Time::FileTime;
        if (scan_ints(t.substr(5), "-%d+%d", {&a, &b}) == 2) {
            r.pre = minus(a);
            r.post = b;
        }
    } else if (t.substr(0, 2) == "cu") {
        const std::string_view rest = t.substr(2);
        const int n5 = scan_ints(rest, "-%d-%d+%d", {&a, &b, &c});
        if (n5 == 3) {
            r.time = Time::Back;
            r.back_hours = a;
            r.pre = minus(b);
            r.post = c;
        } else if (scan_ints(rest, "-%d+%d", {&b, &c}) == 2) {
            r.time = Time::FileHour;
            r.minute = 0;
            r.pre = minus(b);
            r.post = c;
        } else if (n5 >= 1) {
            r.time = Time::Back;
            r.back_hours = a;
        } else if ((n = scan_ints(rest, ":%d-%d+%d", {&a, &b, &c})) >= 1) {
            r.time = Time::FileHour;
            r.minute = a;
            if (n >= 2) {
                r.pre = minus(b);
            }
            if (n == 3) {
                r.post = c;
            }
        } else {
            r.time = Time::FileHour;
            r.minute = 0;
        }
    }
    return r;
}

// The message lines of the window, as the message output prints them.
[[gnu::format(printf, 1, 2)]] std::string formatted(const char *fmt, ...) {
    char buf[96];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return buf;
}

} // namespace

WindowSetting set_window(const WindowRequest &in) {
    // The request is read in full before anything changes.
    const HourRequest req = parse_decode_hour(in.decode_hour);

    WindowSetting out;
    Window &w = out.window;
    w.reference = in.date;
    w.min_pre = in.min_pre;
    w.min_post = in.min_post;
    DateRecord &ref = w.reference;
    int req_hour = in.selected.hour;
    int req_min = in.selected.minute;
    const bool matched = req.time != HourRequest::Time::None;
    const bool window = req.pre.has_value();
    const int pre = req.pre.value_or(in.min_pre);
    const int post = req.post.value_or(in.min_post);

    switch (req.time) {
    case HourRequest::Time::None:
    case HourRequest::Time::Selected:
        break;
    case HourRequest::Time::Given:
        req_hour = req.hour;
        req_min = req.minute;
        break;
    case HourRequest::Time::FileTime:
        req_hour = ref.hour;
        req_min = ref.minute;
        break;
    case HourRequest::Time::FileHour:
        req_hour = ref.hour;
        req_min = req.minute;
        break;
    case HourRequest::Time::Back: {
        // The date moves back a whole number of hours, and its hour and
        // minute become the requested ones.
        int secs = DATE_num_sec(&ref);
        secs = static_cast<int32_t>(static_cast<int64_t>(secs) - 3600LL * req.back_hours);
        DATE_get_gmdate(&secs, &ref);
        req_hour = ref.hour;
        req_min = ref.minute;
        break;
    }
    }

    if (matched) {
        // A form that leaves the hour unrequested (":-PRE+POST" without a
        // selected hour) has no time to report; printing the missing value
        // as a time would only mislead.
        if (req_hour != kMissing) {
            int shown_min = req_min;
            if (shown_min == kMissing) {
                shown_min = ref.minute == kMissing ? 0 : ref.minute;
            }
            out.messages.push_back(formatted("Decoding for: %2.2d:%2.2dZ\n", req_hour, shown_min));
        }
        if (window) {
            w.min_pre = pre;
            w.min_post = post;
            out.messages.push_back(formatted("Decoding range: %d +%d mins\n", pre, post));
        }
    }

    if (req_hour != kMissing) {
        ref.hour = apply_requested(ref.hour, req_hour);
    }
    if (req_min != kMissing) {
        ref.minute = apply_requested(ref.minute, req_min);
    } else if (ref.minute == kMissing) {
        ref.minute = 0;
    }

    w.base = DATE_num_sec(&ref);
    w.begin = w.base + 60LL * w.min_pre;
    w.end = w.base + 60LL * w.min_post;
    return out;
}

RangeCheck check_range(const Window &w, int hhmm) {
    RangeCheck c;
    if (hhmm == kMissing) {
        return c;
    }
    const int h = hhmm / 100;
    const int m = hhmm % 100;
    const int hh = w.reference.hour;
    const int mm = w.reference.minute;
    int64_t e = 0;
    if (h == hh) {
        e = w.base + 60LL * (m - mm);
    } else if (h == hh - 1 || (h == 23 && hh == 0)) {
        e = w.base + 60LL * (m - mm) - 3600;
    } else {
        const int64_t dh = static_cast<int64_t>(h) - hh;
        e = w.base + 3600 * dh + 60LL * (m - mm);
        if (dh >= 12) {
            e -= 86400;
        }
        if (dh <= -12) {
            e += 86400;
        }
    }
    c.result = w.begin <= e && e <= w.end ? 1 : 0;
    c.offset = e - w.base;
    c.trace =
        formatted("%d %d %d-%d = %d\n", hhmm, static_cast<int>(e - w.base),
                  static_cast<int>(w.begin - w.base), static_cast<int>(w.end - w.base), c.result);
    return c;
}

} // namespace qmx::date
