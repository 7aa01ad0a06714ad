// Projection codes of the domain record's `proj` field (internal, not
// installed): the C++ names of the public DOM_PROJ_ codes (domain/region.h),
// which hold the numbers. One name per code, used by the decoder, the
// projection module and the commands alike.
#pragma once

#include "domain/region.h"

namespace qmx::proj {

// Not a projection (an unknown keyword).
inline constexpr int kNone = DOM_PROJ_NONE;

// Map projections of the earth.
inline constexpr int kPolarStereographic = DOM_PROJ_PS;
inline constexpr int kLatLon = DOM_PROJ_LATLON;
inline constexpr int kMercator = DOM_PROJ_MERCATOR;
inline constexpr int kLambertConformal = DOM_PROJ_LAMBERT;
inline constexpr int kOrthographic = DOM_PROJ_ORTHOGRAPHIC;
inline constexpr int kGnomonic = DOM_PROJ_GNOMONIC;
inline constexpr int kMollweide = DOM_PROJ_MOLLWEIDE;
inline constexpr int kLambertAzimuthal = DOM_PROJ_LAMBERT_AZIMUTHAL;
inline constexpr int kSatellite = DOM_PROJ_SATELLITE;

// Plotting frames of charts and thermodynamic diagrams.
inline constexpr int kXY = DOM_PROJ_XY;
inline constexpr int kXZ = DOM_PROJ_XZ;
inline constexpr int kXLogY = DOM_PROJ_XLOGY;
inline constexpr int kHodograph = DOM_PROJ_HODOGRAPH;
inline constexpr int kCat = DOM_PROJ_CAT;
inline constexpr int kXP = DOM_PROJ_XP;
inline constexpr int kSkewT = DOM_PROJ_SKEWT;
inline constexpr int kStuve = DOM_PROJ_STUVE;
inline constexpr int kEmagram = DOM_PROJ_EMAGRAM;
inline constexpr int kTephigram = DOM_PROJ_TEPHIGRAM;
inline constexpr int kUnrotatedTephigram = DOM_PROJ_UNROTATED_TEPHIGRAM;
inline constexpr int kZoom = DOM_PROJ_ZOOM;
inline constexpr int kSize = DOM_PROJ_SIZE;
inline constexpr int kPixel = DOM_PROJ_PIXEL;

// Codes below this one project the earth; the rest are plotting frames.
inline constexpr int kFirstFrame = DOM_PROJ_FIRST_FRAME;

} // namespace qmx::proj
