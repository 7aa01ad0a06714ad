# Streams as coordinate filters read them: two numbers separated by a comma
# or by blanks or tabs, the rest of the line passed through; comment ("#" in
# the first column) and blank lines copied; one bad or over-long line never
# costs the lines after it; an input that cannot be read fails the run.
# The point (40 N, 100 W) on ps,40,-100,25,17,1.2,1.2 is x = 0,
# y = -55.438657 (see stream_cases.cmake); (41 N, 101 W) is
# x = -0.945583, y = -54.172394 and (45 N, 100 W) x = 0, y = -49.245262
# (R (1 + sin 60) cos lat / (1 + sin lat) with R = 63.7122, rotated by the
# longitude difference).
set(_ss_ps ps,40,-100,25,17,1.2,1.2)
set(_ss_40 "0.000000,-55.438656")
set(_ss_41 "-0.945583,-54.172394")
set(_ss_45 "0.000000,-49.245262")
set(_ss_missing "-9999.000000,-9999.000000\n")

# Every separator, the rest of each line kept as it stands (blanks, tabs,
# a third column), comments and blank lines copied; nothing is bad.
qmx_e2e(NAME stream_syntax.separators_rest_comments_and_blank_lines
  ARGS -pd ${_ss_ps} earth2proj @points.txt
  FILES points.txt "# station list\n40 -100\n\n40\t-100\tDEN  main\n40,-100,5\n  40 ,  -100  \n#\n40,-100\r\n"
  OUT "# station list\n${_ss_40}\n\n${_ss_40}\tDEN  main\n${_ss_40},5\n${_ss_40}  \n#\n${_ss_40}\n")

# What is not two numbers and a separated rest is bad: a typing error glued
# to the second number, a comment that does not begin the line, one number.
# A long bad line is quoted only in part.
qmx_e2e(NAME stream_syntax.bad_lines_are_named_and_cut_short
  ARGS -pd ${_ss_ps} earth2proj -
  STDIN "40 -100abc\n  # indented\n40\n40,-100 0123456789012345678901234567890123456789tail\nx123456789012345678901234567890123456789tail\n40 -100\n"
  OUT "${_ss_missing}${_ss_missing}${_ss_missing}${_ss_40} 0123456789012345678901234567890123456789tail\n${_ss_missing}${_ss_40}\n"
  ERR "dezevir: Invalid coordinates on line 1 of standard input: 40 -100abc\ndezevir: Invalid coordinates on line 2 of standard input:   # indented\ndezevir: Invalid coordinates on line 3 of standard input: 40\ndezevir: Invalid coordinates on line 5 of standard input: x123456789012345678901234567890123456789...\n"
  RC 2)

# A line beyond 64 KiB is one bad line with a short warning; the lines
# around it are converted.
qmx_e2e(NAME stream_syntax.overlong_line_is_one_bad_line
  ARGS -pd ${_ss_ps} earth2proj @long.txt
  SETUP "printf '40,-100\\n' > long.txt && head -c 70000 /dev/zero | tr '\\0' 7 >> long.txt && printf '\\n41,-101\\n' >> long.txt"
  OUT "${_ss_40}\n${_ss_missing}${_ss_41}\n"
  ERR "dezevir: Line 2 of long.txt is longer than 65536 bytes: 7777777777777777777777777777777777777777...\n"
  RC 2)

# A 50 MB line under a memory limit once dropped itself and every later
# line, with status 0: the reader keeps at most 64 KiB of a line. (No limit
# under the sanitizers, whose shadow memory needs more address space.)
set(_ss_limit "ulimit -v 60000 && ")
if(QMX_SANITIZE)
  set(_ss_limit "")
endif()
qmx_e2e(NAME stream_syntax.huge_line_under_a_memory_limit_keeps_later_lines
  ARGS -pd ${_ss_ps} earth2proj -
  WRAP "(head -c 50000000 /dev/zero | tr '\\0' 1 && printf '\\n40,-100\\n') | (${_ss_limit}exec \"$@\")"
  OUT "${_ss_missing}${_ss_40}\n"
  ERR "dezevir: Line 1 of standard input is longer than 65536 bytes: 1111111111111111111111111111111111111111...\n"
  RC 2)

# Inputs that cannot be read printed nothing and ended with 0.
qmx_e2e(NAME stream_syntax.read_error_fails_with_2
  ARGS -pd ${_ss_ps} earth2proj @/proc/self/mem
  ERR "dezevir: Unable to read /proc/self/mem: Input/output error\n"
  RC 2)

qmx_e2e(NAME stream_syntax.directory_as_standard_input_fails_with_2
  ARGS -pd ${_ss_ps} earth2proj -
  WRAP "exec \"$@\" </"
  ERR "dezevir: Unable to read standard input: Is a directory\n"
  RC 2)

qmx_e2e(NAME stream_syntax.closed_standard_input_fails_with_2
  ARGS -pd ${_ss_ps} earth2proj -
  WRAP "exec \"$@\" <&-"
  ERR "dezevir: Unable to read standard input: Bad file descriptor\n"
  RC 2)

# Standard input closed while a defaults file is read: the file must not
# take descriptor 0 and be read as the stream.
qmx_e2e(NAME stream_syntax.closed_standard_input_never_reads_a_defaults_file
  ARGS -pd ${_ss_ps} earth2proj -
  FILES qmx.cfg "40,-100\n"
  SETUP "chmod 644 qmx.cfg"
  WRAP "exec \"$@\" <&-"
  ERR "dezevir: Unable to read standard input: Bad file descriptor\n"
  RC 2)

# Several stream words are read in order, as bare numbers like one; an
# input that cannot be read does not stop the words after it.
qmx_e2e(NAME stream_syntax.stream_words_read_in_order
  ARGS -pd ${_ss_ps} earth2proj @a.txt @nothere.txt @b.txt -
  FILES a.txt "40,-100\n" b.txt "41,-101\n"
  STDIN "45,-100\n"
  OUT "${_ss_40}\n${_ss_41}\n${_ss_45}\n"
  ERR "dezevir: Unable to read nothere.txt: No such file or directory\n"
  RC 2)

# A second point on the command line was dropped without a word.
qmx_e2e(NAME stream_syntax.values_after_the_coordinates_are_named
  ARGS -pd ${_ss_ps} earth2proj 40,-100 41,-101
  OUT "      DOMAIN TRANSFORMATION (Ver 5.58.3-CYGWIN-X11)\n\nx,y = ${_ss_40}\n"
  ERR "dezevir: Ignored after the coordinates: 41,-101\n")

qmx_e2e(NAME stream_syntax.values_after_stream_words_are_named
  ARGS -pd ${_ss_ps} earth2proj @a.txt 41,-101 @a.txt
  FILES a.txt "40,-100\n"
  OUT "      DOMAIN TRANSFORMATION (Ver 5.58.3-CYGWIN-X11)\n\nx,y = ${_ss_40}\n"
  ERR "dezevir: Ignored after the coordinates: 41,-101 @a.txt\n")
