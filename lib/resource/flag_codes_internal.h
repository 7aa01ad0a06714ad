// Indices of the process-wide program flags and plot switches (internal, not
// installed). Every module reads and sets flags through these names.
#pragma once

namespace qmx::flag {

inline constexpr int kDevice = 2;       // output device code
inline constexpr int kDomainResult = 5; // result of the last domain decoding
inline constexpr int kPlotType = 11;    // plot type number
inline constexpr int kFilePolicy = 15;  // policy for an output file that exists
inline constexpr int kBatch = 19;       // batch mode when greater than 0
inline constexpr int kHelp = 20;        // help requested when greater than 0

// Plot switches: 0 counts the text positions that are on, 1 to 6 are the
// text positions (upper left, centre, right; lower left, centre, right).
inline constexpr int kPlotText = 0;
inline constexpr int kPlotTextFirst = 1;
inline constexpr int kPlotTextLast = 6;
inline constexpr int kPlotData = 7;
inline constexpr int kPlotMap = 8;
inline constexpr int kPlotGrid = 9;
inline constexpr int kPlotSum = 10;
inline constexpr int kPlotBorder = 11;
inline constexpr int kPlotAll = 12;

} // namespace qmx::flag
