// The date-record builder shared by the date tests.
#pragma once

#include "util/date.h"

namespace datetest {

// A record of the given calendar time; the day of year and weekday unset.
inline DateRecord make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    DateRecord d;
    DATE_init(&d);
    d.year = year;
    d.month = month;
    d.day = day;
    d.hour = hour;
    d.minute = minute;
    d.second = second;
    return d;
}

} // namespace datetest
