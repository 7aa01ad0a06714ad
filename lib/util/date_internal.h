// What the date labels read of the time-zone state besides the public
// offset and zone text (internal, not installed).
#pragma once

namespace qmx::date {

// The sign written before the zone text by DATE_set_TZ: 0 (none), 1 or -1.
// Labels use the 12-hour clock when it is not 0 and add the universal time
// in brackets when it is negative.
int tz_pm();

} // namespace qmx::date

namespace qmx::date {

// The length a forecast code M*1000000 + P*1000 + H shows: P when M is 6 or
// more, else H, with 900 and 800 read as 0; -9999 for no code (-9999).
int forecast_length(int fcode);

} // namespace qmx::date
