// Indices of the process-wide program flags and plot switches (internal, not
// installed): the C++ names of the public FLAG_ indices (resource/flag.h),
// which hold the numbers. Every module reads and sets flags through these
// names.
#pragma once

#include "resource/flag.h"

namespace qmx::flag {

inline constexpr int kDevice = FLAG_DEVICE;              // output device code
inline constexpr int kDomainResult = FLAG_DOMAIN_RESULT; // result of the last domain decoding
inline constexpr int kPlotType = FLAG_PLOT_TYPE;         // plot type number
inline constexpr int kFilePolicy = FLAG_FILE_POLICY;     // policy for an output file that exists
inline constexpr int kBatch = FLAG_BATCH;                // batch mode when greater than 0
inline constexpr int kHelp = FLAG_HELP;                  // help requested when greater than 0

// Plot switches: 0 counts the text positions that are on, 1 to 6 are the
// text positions (upper left, centre, right; lower left, centre, right).
inline constexpr int kPlotText = FLAG_SWITCH_TEXT;
inline constexpr int kPlotTextFirst = FLAG_SWITCH_TEXT_FIRST;
inline constexpr int kPlotTextLast = FLAG_SWITCH_TEXT_LAST;
inline constexpr int kPlotData = FLAG_SWITCH_DATA;
inline constexpr int kPlotMap = FLAG_SWITCH_MAP;
inline constexpr int kPlotGrid = FLAG_SWITCH_GRID;
inline constexpr int kPlotSum = FLAG_SWITCH_SUM;
inline constexpr int kPlotBorder = FLAG_SWITCH_BORDER;
inline constexpr int kPlotAll = FLAG_SWITCH_ALL;

} // namespace qmx::flag
