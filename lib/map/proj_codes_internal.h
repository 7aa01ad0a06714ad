// Projection codes of the domain record's `proj` field (internal, not
// installed). One name per code, used by the decoder, the projection module
// and the commands alike; the numbers are stored in region files and domain
// texts, so they never change.
#pragma once

namespace qmx::proj {

// Map projections of the earth.
inline constexpr int kPolarStereographic = 1;
inline constexpr int kLatLon = 2;
inline constexpr int kMercator = 3;
inline constexpr int kLambertConformal = 4;
inline constexpr int kOrthographic = 5;
inline constexpr int kGnomonic = 6;
inline constexpr int kMollweide = 7;
inline constexpr int kLambertAzimuthal = 8;
inline constexpr int kSatellite = 9;

// Plotting frames of charts and thermodynamic diagrams.
inline constexpr int kXY = 20;
inline constexpr int kXZ = 21;
inline constexpr int kXLogY = 22;
inline constexpr int kHodograph = 23;
inline constexpr int kCat = 24;
inline constexpr int kXP = 25;
inline constexpr int kSkewT = 40;
inline constexpr int kStuve = 41;
inline constexpr int kEmagram = 42;
inline constexpr int kTephigram = 43;
inline constexpr int kUnrotatedTephigram = 44;
inline constexpr int kZoom = 50;
inline constexpr int kSize = 51;
inline constexpr int kPixel = 99;

// Codes below this one project the earth; the rest are plotting frames.
inline constexpr int kFirstFrame = kXY;

} // namespace qmx::proj
