# Many points in one run: the coordinates word "-" reads standard input and
# "@FILE" reads FILE, one "a,b" pair per line, one result line per input line
# in the same order. Expected numbers as in the command's own cases: on
# ps,40,-100,25,17,1.2,1.2 the point (40 N, 100 W) lies at x = 0,
# y = -55.438657 (R (1 + sin 60) cos 40 / (1 + sin 40), R = 63.7122) and at
# the grid centre (12, 8).
set(_st_ps ps,40,-100,25,17,1.2,1.2)
set(_st_point "0.000000,-55.438656\n")
set(_st_missing "-9999.000000,-9999.000000\n")

# A bad line gives the missing values and a warning with its number; the run
# goes on, converts the last line even without its newline, and ends with 2.
# A blank line is no bad line: it is copied.
qmx_e2e(NAME stream.mixed_good_and_bad_lines_from_standard_input
  ARGS -pd ${_st_ps} earth2proj -
  STDIN "40,-100\nabc\n\n40\n40,-100"
  OUT "${_st_point}${_st_missing}\n${_st_missing}${_st_point}"
  ERR "dezevir: Invalid coordinates on line 2 of standard input: abc\ndezevir: Invalid coordinates on line 4 of standard input: 40\n"
  RC 2)

qmx_e2e(NAME stream.empty_input_converts_nothing_and_succeeds
  ARGS -pd ${_st_ps} earth2proj -)

# Lines ending in CR LF read like lines ending in LF.
qmx_e2e(NAME stream.file_of_points
  ARGS -pd ${_st_ps} earth2grid @points.txt
  FILES points.txt "40,-100\r\n40,-100\n"
  OUT_REGEX "^(12\\.0000[0-9][0-9]|11\\.9999[0-9][0-9]),(8\\.0000[0-9][0-9]|7\\.9999[0-9][0-9])\n(12\\.0000[0-9][0-9]|11\\.9999[0-9][0-9]),(8\\.0000[0-9][0-9]|7\\.9999[0-9][0-9])\n$")

qmx_e2e(NAME stream.bad_line_of_a_file_names_the_file
  ARGS -pd ${_st_ps} earth2proj @points.txt
  FILES points.txt "40,-100\n40:-100\n"
  OUT "${_st_point}${_st_missing}"
  ERR "dezevir: Invalid coordinates on line 2 of points.txt: 40:-100\n"
  RC 2)

qmx_e2e(NAME stream.missing_file_fails
  ARGS -pd ${_st_ps} earth2proj @nothere.txt
  ERR "dezevir: Unable to read nothere.txt: No such file or directory\n"
  RC 2)

# Coordinates are data: only a regular file is read (a directory, FIFO or
# device is refused before any read could wait).
qmx_e2e(NAME stream.file_that_is_not_regular_is_refused
  ARGS -pd ${_st_ps} earth2proj @.
  ERR "dezevir: Unable to read .: not a regular file\n"
  RC 2)

# The labels follow the usual level rule: three values keep them.
qmx_e2e(NAME stream.labels_on_every_line_when_labels_are_shown
  ARGS -me mess -pd ${_st_ps} earth2proj -
  STDIN "40,-100\n40,-100\n"
  OUT "      DOMAIN TRANSFORMATION (Ver 5.58.3-CYGWIN-X11)\n\nx,y = ${_st_point}x,y = ${_st_point}")

qmx_e2e(NAME stream.closed_output_fails_the_run
  ARGS -pd ${_st_ps} earth2proj -
  STDIN "40,-100\n40,-100\n"
  STDOUT_TO closed
  ERR "dezevir: Unable to write the results\n"
  RC 1)

qmx_e2e(NAME stream.full_output_fails_the_run
  ARGS -pd ${_st_ps} earth2proj -
  STDIN "40,-100\n40,-100\n"
  STDOUT_TO /dev/full
  ERR "dezevir: Unable to write the results\n"
  RC 1)

# The conversion typed at the prompt, the points streamed after it.
qmx_e2e(NAME stream.prompted_conversion_then_standard_input
  ARGS -pd ${_st_ps}
  STDIN "earth2proj\n-\n40,-100\n40,-100\n"
  OUT "      DOMAIN TRANSFORMATION (Ver 5.58.3-CYGWIN-X11)\n\nEnter the conversion: Enter the coordinates: x,y = ${_st_point}x,y = ${_st_point}")
