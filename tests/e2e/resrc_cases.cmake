# Option sources and command-line word forms, seen through the command.
#
# The region "us" is polar stereographic, true at 60N, centred on 39N 97W,
# with the projection origin at the centre. Its centre therefore maps to
# x = 0 and y = -R (1 + sin 60) tan((90 - 39) / 2) = -56.706946 (R = 63.7122,
# hand calculation). Any other plot domain, or none, prints something else,
# so each word form that sets plot_domain to us gives this line (up to the
# last float digits, hence the tolerance).
set(_rs_us_centre "0,-56.706946\n")
set(_rs_near 0.00002)
set(_rs_ps40 "ps,40,-100,25,17,1.2,1.2")

qmx_e2e(NAME resrc.environment_variable_of_the_option
  ENV qmxdomain=us
  ARGS earth2proj 39,-97
  OUT "${_rs_us_centre}" NEAR ${_rs_near})

qmx_e2e(NAME resrc.value_after_equals_sign
  ARGS -pd=us earth2proj 39,-97
  OUT "${_rs_us_centre}" NEAR ${_rs_near})

qmx_e2e(NAME resrc.double_dash_key
  ARGS --pd us earth2proj 39,-97
  OUT "${_rs_us_centre}" NEAR ${_rs_near})

qmx_e2e(NAME resrc.key_in_capitals
  ARGS -PD us earth2proj 39,-97
  OUT "${_rs_us_centre}" NEAR ${_rs_near})

# "p" is neither an abbreviation nor a name; plot_domain is the first keyed
# option of the command whose name begins with it.
qmx_e2e(NAME resrc.single_letter_name_prefix
  ARGS -p us earth2proj 39,-97
  OUT "${_rs_us_centre}" NEAR ${_rs_near})

qmx_e2e(NAME resrc.command_line_beats_environment
  ENV qmxdomain=${_rs_ps40}
  ARGS -pd us earth2proj 39,-97
  OUT "${_rs_us_centre}" NEAR ${_rs_near})

qmx_e2e(NAME resrc.lone_double_dash_is_ignored
  ARGS -pd us -- earth2proj -- 39,-97
  OUT "${_rs_us_centre}" NEAR ${_rs_near})

# A word starting with a dash and a digit is a positional value, not an
# option: -40,100 is the coordinate pair. With the pole at the origin and
# 100W down the negative y axis, the point 40S 100E lies 200 degrees of
# longitude round: r = R (1 + sin 60) tan(65) = 254.95, x = r sin 200 =
# -87.200563, y = -r cos 200 = 239.581579 (hand calculation).
qmx_e2e(NAME resrc.negative_coordinate_word
  ARGS -pd ${_rs_ps40} earth2proj -40,100
  OUT "-87.200563,239.581579\n" NEAR 0.00005)

# The library's option help is one golden file, shared with the unit test of
# the help; the command adds its first line and its own three lines.
set(_rs_help_file ${CMAKE_SOURCE_DIR}/tests/golden/dezevir_help.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_rs_help_file})
file(READ ${_rs_help_file} _rs_library_help)
set(_rs_help "dezevir: This program performs domain transformations\n${_rs_library_help}")
string(APPEND _rs_help [=[ trans       Specifies the transform type:
               earth2proj, proj2earth, earth2grid, grid2earth
 coordin     Specifies the input coordinates: lat,lon or x,y or gx,gy
]=])

# Help: the whole text, no banner, status 0.
qmx_e2e(NAME resrc.help
  ARGS -h
  OUT "${_rs_help}")

# The help switch never takes the next word; the word becomes a positional
# value and the help is the same.
qmx_e2e(NAME resrc.help_leaves_next_word_positional
  ARGS -h extra
  OUT "${_rs_help}")

qmx_e2e(NAME resrc.help_from_the_environment
  ENV qmxhelp=1
  ARGS earth2proj 39,-97
  OUT "${_rs_help}")

# Positional values are appended to the joined value in place: the words
# after the first two stay in the list (the command uses the first two), and
# a command line of 150000 words is read in linear time, where rebuilding
# the joined value for every word cost the square of the count.
string(REPEAT "7;" 150000 _rs_many_words)
qmx_e2e(NAME resrc.many_positional_words
  ARGS -pd us earth2proj 39,-97 ${_rs_many_words}
  OUT_REGEX "x,y = 0\\.000000,-56\\.7069[0-9][0-9]\n$"
  ERR "dezevir: Ignored after the coordinates: 7 7 7 and 149997 more\n")
