# Option sources and command-line word forms, seen through the command.
#
# The region "us" is polar stereographic, true at 60N, centred on 39N 97W,
# with the projection origin at the centre. Its centre therefore maps to
# x = 0 and y = -R (1 + sin 60) tan((90 - 39) / 2) = -56.706946 (R = 63.7122,
# hand calculation). Any other plot domain, or none, prints something else,
# so each word form that sets plot_domain to us gives this line (up to the
# last float digits, hence the regular expression).
set(_rs_us_centre "^0\\.000000,-56\\.7069[0-9][0-9]\n$")
set(_rs_ps40 "ps,40,-100,25,17,1.2,1.2")

qmx_e2e(NAME resrc.environment_variable_of_the_option
  ENV qmxdomain=us
  ARGS earth2proj 39,-97
  OUT_REGEX "${_rs_us_centre}")

qmx_e2e(NAME resrc.value_after_equals_sign
  ARGS -pd=us earth2proj 39,-97
  OUT_REGEX "${_rs_us_centre}")

qmx_e2e(NAME resrc.double_dash_key
  ARGS --pd us earth2proj 39,-97
  OUT_REGEX "${_rs_us_centre}")

qmx_e2e(NAME resrc.key_in_capitals
  ARGS -PD us earth2proj 39,-97
  OUT_REGEX "${_rs_us_centre}")

# "p" is neither an abbreviation nor a name; plot_domain is the first keyed
# option of the command whose name begins with it.
qmx_e2e(NAME resrc.single_letter_name_prefix
  ARGS -p us earth2proj 39,-97
  OUT_REGEX "${_rs_us_centre}")

qmx_e2e(NAME resrc.command_line_beats_environment
  ENV qmxdomain=${_rs_ps40}
  ARGS -pd us earth2proj 39,-97
  OUT_REGEX "${_rs_us_centre}")

qmx_e2e(NAME resrc.lone_double_dash_is_ignored
  ARGS -pd us -- earth2proj -- 39,-97
  OUT_REGEX "${_rs_us_centre}")

# A word starting with a dash and a digit is a positional value, not an
# option: -40,100 is the coordinate pair. With the pole at the origin and
# 100W down the negative y axis, the point 40S 100E lies 200 degrees of
# longitude round: r = R (1 + sin 60) tan(65) = 254.95, x = r sin 200 =
# -87.200563, y = -r cos 200 = 239.581579 (hand calculation).
qmx_e2e(NAME resrc.negative_coordinate_word
  ARGS -pd ${_rs_ps40} earth2proj -40,100
  OUT_REGEX "^-87\\.2005[0-9][0-9],239\\.581[0-9][0-9][0-9]\n$")

set(_rs_help [=[dezevir: This program performs domain transformations
dezevir syntax (version:5.58.3-CYGWIN-X11)
   dezevir [options...]
Keyed options...
 -df file    Resource/defaults file name
 -na name    Program name
 -h          Print this help
 -ba         Run program in batch mode
 -me level   Message level to be displayed:
               none,print,error,warn,mess,out1,*out2,out3,out4,debug
 -fp path    File path
 -pd region or [proj],clat,clon[,nx,ny][,dx,dy]
             Output plot domain
               region=predefined region:
                  us,ne,at,se,mw,sp,nw,sw,etc
               proj=projection, clat=central latitude, clon=central longitude,
               nx,ny=number of gridpoints and dx,dy=grid spacing
 -gd region or [proj],clat,clon[,nx,ny][,dx,dy]
             Grid domain
               region=predefined region:
                  us,ne,at,se,mw,sp,nw,sw,etc
               proj=projection, clat=central latitude, clon=central longitude,
               nx,ny=number of gridpoints and dx,dy=grid spacing
 -re region or [proj],clat,clon[,nx,ny][,dx,dy]
             Region to be used for plotting and gridding
               region=predefined region:
                  us,ne,at,se,mw,sp,nw,sw,etc
               proj=projection, clat=central latitude, clon=central longitude,
               nx,ny=number of gridpoints and dx,dy=grid spacing
               us,ne,at,se,mw,sp,nw,sw,var
 -pr prior   Priority of stations used in the plot
 -pa param[,...]  Program parameters
Positional options...
 val1 val2 ...  Input values:
 trans       Specifies the transform type:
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
  OUT_REGEX "x,y = 0\\.000000,-56\\.7069[0-9][0-9]\n$")
