// The decode window of observation times as plain functions: setting the
// window around a date from a "decode_hour" text and the selected time, and
// testing an observation time against it. The inputs come as values (no
// resource or file-selection state is read), and the lines the date
// functions print come back as texts. Internal, not installed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "util/date.h"

namespace qmx::date {

// A decode window: the reference date, the window's width in minutes
// (start relative to the reference, usually negative, and end), and the
// reference and limits in seconds since 1970 (64 bits, so that a wide window
// near the end of the 32-bit range cannot overflow).
struct Window {
    DateRecord reference = {0, 0, 0, 0, 0, 0, 0, 0};
    int min_pre = -15;
    int min_post = 10;
    int64_t base = 0;
    int64_t begin = 0;
    int64_t end = 0;
};

struct WindowRequest {
    DateRecord date{};            // the date the window is set around
    DateRecord selected{};        // the selected time (its hour and minute are asked for)
    std::string_view decode_hour; // the "decode_hour" text; empty: none
    int min_pre = -15;            // the width in force
    int min_post = 10;
};

struct WindowSetting {
    Window window;
    // "Decoding for: HH:MMZ" and "Decoding range: PRE +POST mins", each with
    // its line feed, when the text asks for them (the message class's).
    std::vector<std::string> messages;
};

// Sets the window: the "decode_hour" forms HH:MM[-PRE[+POST]],
// HH[-PRE[+POST]], :-PRE+POST, cu:cu[-PRE+POST], cu-A[-PRE+POST],
// cu-PRE+POST, cu:MM[-PRE[+POST]] and cu ask for an hour and minute and a
// width; what they leave comes from the selected time and the width in
// force. A requested hour or minute of 0 or more replaces the date's; a
// negative one -(100*H + K) is the last K-step cycle plus H.
WindowSetting set_window(const WindowRequest &request);

struct RangeCheck {
    int result = 0;     // 1: in the window
    int64_t offset = 0; // the observation's time less the reference, seconds
    std::string trace;  // "hhmm offset start-end = result" with its line feed
};

// Tests an observation time given as hours*100 + minutes (-9999: none,
// never in the window) against the window. The observation lies within a
// day of the reference: an hour earlier than the reference's by 12 or more
// is taken on the next day, later by 12 or more on the day before.
RangeCheck check_range(const Window &window, int hhmm);

} // namespace qmx::date
