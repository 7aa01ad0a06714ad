# The command's own behaviour: conversions, output shapes, default level.
# Expected numbers are hand calculations on the sphere R = 63.7122 (100 km):
# polar stereographic true at 60 N, r = R (1 + sin 60) cos lat / (1 + sin lat),
# so (40 N, 100 W) on a domain oriented at 100 W lies at x = 0, y = -55.438657,
# printed after rounding to single precision.
set(PS ps,40,-100,25,17,1.2,1.2)
set(BANNER "      DOMAIN TRANSFORMATION (Ver 5.58.3-CYGWIN-X11)\n\n")

qmx_e2e(NAME dezevir.two_values_print_one_bare_line
  ARGS -pd ${PS} earth2proj 40,-100
  OUT "0.000000,-55.438656\n")

qmx_e2e(NAME dezevir.explicit_level_keeps_banner_and_label
  ARGS -me mess -pd ${PS} earth2proj 40,-100
  OUT "${BANNER}x,y = 0.000000,-55.438656\n")

qmx_e2e(NAME dezevir.conversion_name_ignores_case
  ARGS -pd ${PS} EARTH2PROJ 40,-100
  OUT "0.000000,-55.438656\n")

qmx_e2e(NAME dezevir.proj2earth_inverts_the_point
  ARGS -pd ${PS} proj2earth 0,-55.438656
  OUT "40,-100\n" NEAR 0.0001)

# Corners: half extents 12 x 1.2 = 14.4 and 8 x 1.2 = 9.6 around the centre;
# back on the earth through lat = 90 - 2 atan(r / (R (1 + sin 60))) and
# lon = -100 + atan2(x, -y) (hand calculation).
qmx_e2e(NAME dezevir.single_corners_value_prints_labelled_corners_without_prompt
  ARGS -pd ${PS} corners2proj
  OUT "${BANNER}UL: x,y = -14.400001,-45.838654\nUR: x,y = 14.400001,-45.838654\nLL: x,y = -14.400001,-65.038651\nLR: x,y = 14.400001,-65.038651\n")

qmx_e2e(NAME dezevir.corners_with_two_values_drop_the_labels
  ARGS -pd ${PS} corners2earth 0,0
  OUT "UL: 45.989073,-117.439868\nUR: 45.989073,-82.560132\nLL: 31.475857,-112.484278\nLR: 31.475857,-87.515722\n"
  NEAR 0.00002)

# The conversion is given: only the coordinates are asked for (it once
# asked for the conversion again).
qmx_e2e(NAME dezevir.single_conversion_value_prompts_for_the_coordinates
  ARGS -pd ${PS} earth2proj
  STDIN "40,-100\n"
  OUT "${BANNER}Enter the coordinates: x,y = 0.000000,-55.438656\n")

qmx_e2e(NAME dezevir.no_values_prompt_then_convert
  ARGS -pd ${PS}
  STDIN "grid2proj\n12,8\n"
  OUT "${BANNER}Enter the conversion: Enter the coordinates: x,y = 0,-55.438657\n" NEAR 0.0001)

# The third value is named as ignored.
qmx_e2e(NAME dezevir.three_values_keep_banner_and_labels
  ARGS -pd ${PS} earth2proj 40,-100 extra
  OUT "${BANNER}x,y = 0.000000,-55.438656\n"
  ERR "dezevir: Ignored after the coordinates: extra\n")

qmx_e2e(NAME dezevir.negative_coordinate_word_is_a_value
  ARGS -pd ll,0,0,11,11,1,1 earth2proj -40,100
  OUT "100.000000,-40.000000\n")

qmx_e2e(NAME dezevir.unknown_conversion_prints_nothing
  ARGS -pd ${PS} nothing 1,2
  ERR "dezevir: Unknown conversion: nothing\n"
  RC 2)

qmx_e2e(NAME dezevir.unreadable_coordinates_give_missing_values_and_a_warning
  ARGS -pd ${PS} earth2proj abc
  OUT "-9999.000000,-9999.000000\n"
  ERR "dezevir: Invalid coordinates: abc\n"
  RC 2)

qmx_e2e(NAME dezevir.end_of_input_at_the_prompts_ends_cleanly
  ARGS -pd ${PS}
  OUT "${BANNER}Enter the conversion: Enter the coordinates: ")

qmx_e2e(NAME dezevir.earth2grid_and_grid2earth_round_trip
  ARGS -pd ${PS} earth2grid 40,-100
  OUT "12,8\n" NEAR 0.0001)

qmx_e2e(NAME dezevir.grid2earth_of_the_centre
  ARGS -pd ${PS} grid2earth 12,8
  OUT "40,-100\n" NEAR 0.0001)

qmx_e2e(NAME dezevir.proj2grid_and_grid2proj
  ARGS -pd ${PS} proj2grid -14.400001,-45.838654
  OUT "0,0\n" NEAR 0.0001)

# A number beyond the single-precision range reads as an infinity, which no
# map point has: the result is missing, never "nan".
qmx_e2e(NAME dezevir.coordinates_beyond_float_range_give_missing_values
  ARGS -pd ${PS} earth2proj 1e60,3
  OUT "-9999.000000,-9999.000000\n")

qmx_e2e(NAME dezevir.nan_coordinates_give_missing_values
  ARGS -pd ${PS} proj2earth nan,1
  OUT "-9999.000000,-9999.000000\n")

qmx_e2e(NAME dezevir.coordinates_need_the_comma_right_after_the_first_number
  ARGS -pd ${PS} earth2proj "40 ,-100"
  OUT "-9999.000000,-9999.000000\n"
  ERR "dezevir: Invalid coordinates: 40 ,-100\n"
  RC 2)

# Results that cannot be written are a failure, not a success.
qmx_e2e(NAME dezevir.unwritable_results_fail_the_run
  ARGS -pd ${PS} earth2proj 40,-100
  STDOUT_TO /dev/full
  ERR "dezevir: Unable to write the results\n"
  RC 1)

qmx_e2e(NAME dezevir.unwritable_corners_fail_the_run
  ARGS -pd ${PS} corners2earth 0,0
  STDOUT_TO /dev/full
  ERR "dezevir: Unable to write the results\n"
  RC 1)
