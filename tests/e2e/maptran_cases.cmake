# Each map projection and plotting frame through the command, both ways.
# Map projections: reference values from Snyder 1987's sphere formulas
# (R = 63.7122, 100-km units), computed independently; the printed numbers
# come from single-precision results, so each case states its tolerance: 2e-5
# by default (a few units in the last float digit at these magnitudes), 1e-4
# where an inverse returns through two single-precision steps. Frames: hand
# calculations. The command sets no plot view.
set(GRID 25,17,1.2,1.2)

# maptran_case(name domain conversion point expected [tolerance])
function(maptran_case name domain conversion point expected)
  set(tol 0.00002)
  if(ARGC GREATER 5)
    set(tol ${ARGV5})
  endif()
  qmx_e2e(NAME maptran.${name} ARGS -pd ${domain} ${conversion} ${point}
    OUT "${expected}\n" NEAR ${tol})
endfunction()

# Polar stereographic true at 60 N about 105 W (Snyder eq. 21-33).
maptran_case(polar_forward ps,60,-105,${GRID} earth2proj 40,-100
  "4.831797,-55.227696")
maptran_case(polar_inverse ps,60,-105,${GRID} proj2earth 4.831797,-55.227696
  "40,-100" 0.0001)

# Latitude-longitude about 170 E: -175 is 15 degrees east.
maptran_case(latlon_forward ll,0,170,${GRID} earth2proj 10,-175 "15,10")
maptran_case(latlon_inverse ll,0,170,${GRID} proj2earth 15,10 "10,-175")

# Mercator (Snyder eqs. 7-1, 7-2).
maptran_case(mercator_forward me,0,0,${GRID} earth2proj 45,-60
  "-66.71926,56.15425")
maptran_case(mercator_inverse me,0,0,${GRID} proj2earth -66.71926,56.15425
  "45,-60" 0.0001)

# Lambert conformal conic, standard parallels 30 and 60 (Snyder 15-1..15-3).
maptran_case(lambert_forward lc,40,-100,${GRID} earth2proj 20,-130
  "-32.396531,-82.382478")
maptran_case(lambert_inverse lc,40,-100,${GRID} proj2earth -32.396531,-82.382478
  "20,-130" 0.0001)

# Orthographic about (40 N, 100 W) (Snyder eqs. 20-3, 20-4).
maptran_case(orthographic_forward or,40,-100,${GRID} earth2proj 10,-170
  "-58.960326,-5.318958")
maptran_case(orthographic_inverse or,40,-100,${GRID} proj2earth -58.960326,-5.318958
  "10,-170" 0.0001)
maptran_case(orthographic_far_side or,40,-100,${GRID} earth2proj -40,80
  "-9999,-9999" 0)

# Gnomonic about (40 N, 100 W) (Snyder eqs. 22-4, 22-5 and 20-14, 20-15).
maptran_case(gnomonic_forward gn,40,-100,${GRID} earth2proj 25.8,-80.2
  "20.922833,-14.482276")
maptran_case(gnomonic_inverse gn,40,-100,${GRID} proj2earth 20.922833,-14.482276
  "25.8,-80.2" 0.0001)
maptran_case(gnomonic_ninety_degrees_away gn,40,-100,${GRID} earth2proj -50,-100
  "-9999,-9999" 0)

# Mollweide scaled by 1/sqrt 2 (Snyder 1987, ch. 31).
maptran_case(mollweide_forward mo,0,0,${GRID} earth2proj 45,100
  "57.051252,37.720282")
maptran_case(mollweide_inverse mo,0,0,${GRID} proj2earth 57.051252,37.720282
  "45,100" 0.0001)

# Lambert azimuthal equal-area about (40 N, 100 W) (Snyder eqs. 24-2..24-4).
maptran_case(lambaz_forward la,40,-100,${GRID} earth2proj 50,10
  "47.298597,57.017607")
maptran_case(lambaz_inverse la,40,-100,${GRID} proj2earth 47.298597,57.017607
  "50,10" 0.0001)

# Satellite at 421.61 over 75 W: the line of sight's scan-angle tangents.
maptran_case(satellite_forward sat,0,-75,${GRID} earth2proj 40,-40
  "30.926879,45.122486")
maptran_case(satellite_inverse sat,0,-75,${GRID} proj2earth 30.926879,45.122486
  "40,-40" 0.0001)
maptran_case(satellite_beyond_horizon sat,0,-75,${GRID} earth2proj 0,15
  "-9999,-9999" 0)

# x-y and cat frames: 100 by 50 units filled by data ranges 10 and 5.
maptran_case(xy_forward xy,0,0,100,50,10,5 earth2proj 10,5 "100,50")
maptran_case(xy_inverse xy,0,0,100,50,10,5 proj2earth 100,50 "10,5")
maptran_case(cat_forward cat,0,0,100,50,10,5 earth2proj 5,2.5 "50,25")
maptran_case(cat_inverse cat,0,0,100,50,10,5 proj2earth 50,25 "5,2.5")

# x-p frame: the second value is plotted downwards.
maptran_case(xp_forward xp,0,0,100,50,10,5 earth2proj 10,5 "100,-50")
maptran_case(xp_inverse xp,0,0,100,50,10,5 proj2earth 100,-50 "10,5")

# x-log-y: y = -ln 100 = -4.6051702.
maptran_case(xlogy_forward xlogp,0,10,25,17,5,90 earth2proj 3,100 "3,-4.6051702")
maptran_case(xlogy_inverse xlogp,0,10,25,17,5,90 proj2earth 3,-4.6051702
  "3,100" 0.0001)

# Hodograph: an east wind of 10 lies on the positive x axis (y = 10 cos 90,
# which prints as a signed zero).
maptran_case(hodograph_forward hodo,-20,-20,25,17,40,40 earth2proj 90,10
  "10,0")
maptran_case(hodograph_inverse hodo,-20,-20,25,17,40,40 proj2earth -10,0
  "270,10")

# Stuve: y = -(500^0.285714) = -5.9038255; back (5.9038255)^3.5 = 499.99689.
maptran_case(stuve_forward stuve,-40,1050,25,17,80,-950 earth2proj -20,500
  "-20,-5.9038255")
maptran_case(stuve_inverse stuve,-40,1050,25,17,80,-950 proj2earth -20,-5.9038255
  "-20,499.99689" 0.001)

# Emagram: y = -ln 1000 = -6.9077553.
maptran_case(emagram_forward ema,-40,1050,25,17,80,-950 earth2proj 15,1000
  "15,-6.9077553")
maptran_case(emagram_inverse ema,-40,1050,25,17,80,-950 proj2earth 15,-6.9077553
  "15,1000" 0.002)

# Unrotated tephigram: y = ln(273.15 * 2^0.286) = 5.8082612; the pressure
# comes back as 1000 (273.15 / 333.04)^3.5 = 499.654 (exponents 0.286, 3.5).
maptran_case(tephigram_unrotated_forward rteph,-40,1050,25,17,80,-950 earth2proj 0,500
  "0,5.8082612")
maptran_case(tephigram_unrotated_inverse rteph,-40,1050,25,17,80,-950 proj2earth 0,5.8082612
  "0,499.654" 0.005)

# Pixel frame: rows grow downwards.
maptran_case(pixel_forward pix,0,0,25,17,640,480 earth2proj 12,7 "12,-7")
maptran_case(pixel_inverse pix,0,0,25,17,640,480 proj2earth 12,-7 "12,7")

# A skew-T needs a plot view, which the command never sets: missing values
# rather than the not-a-number of a zero-by-zero skew factor.
maptran_case(skewt_without_view_is_missing skewt,-40,1050,25,17,80,-950 earth2proj 0,500
  "-9999,-9999" 0)
