# No prompt reads a stream: the paging pause waits only for a user at a
# terminal, never on the coordinate stream; batch mode asks nothing, and what
# is missing is a failed request. The point (45 N, 100 W) on
# ps,40,-100,25,17,1.2,1.2 is x = 0, y = -49.245262 (see
# stream_syntax_cases.cmake).
set(_nq_ps ps,40,-100,25,17,1.2,1.2)
set(_nq_banner "      DOMAIN TRANSFORMATION (Ver 5.58.3-CYGWIN-X11)\n\n")
string(REPEAT "45,-100\n" 60 _nq_in)
# "page" is an explicit message setting: the banner and labels stay.
string(REPEAT "x,y = 0.000000,-49.245262\n" 60 _nq_out)
set(_nq_out "${_nq_banner}${_nq_out}")

# With paging on, the pause read a character of the stream: two results of
# 60 went wrong, with status 0.
qmx_e2e(NAME no_question.page_option_never_reads_the_stream
  ARGS -me page -pd ${_nq_ps} earth2proj -
  STDIN "${_nq_in}"
  OUT "${_nq_out}")

qmx_e2e(NAME no_question.page_from_a_defaults_file_never_reads_the_stream
  ARGS -pd ${_nq_ps} earth2proj -
  FILES qmx.cfg "*.message \"page\"\n"
  SETUP "chmod 644 qmx.cfg"
  STDIN "${_nq_in}"
  OUT "${_nq_out}")

# Standard input that is not a terminal gets no pause either, also when the
# points come from a file.
qmx_e2e(NAME no_question.no_pause_without_a_terminal
  ARGS -me page -pd ${_nq_ps} earth2proj @points.txt
  FILES points.txt "${_nq_in}"
  STDIN "\n\n\n\n"
  OUT "${_nq_out}")

# Batch mode: the answers waiting on standard input are not read.
qmx_e2e(NAME no_question.batch_without_a_conversion_fails_with_2
  ARGS -ba -pd ${_nq_ps}
  STDIN "earth2proj\n45,-100\n"
  ERR "dezevir: No conversion given (batch mode asks nothing)\n"
  RC 2)

qmx_e2e(NAME no_question.batch_without_coordinates_fails_with_2
  ARGS -ba -pd ${_nq_ps} earth2proj
  STDIN "45,-100\n"
  ERR "dezevir: No coordinates given (batch mode asks nothing)\n"
  RC 2)

# The same through the environment, and a missing domain still wins.
qmx_e2e(NAME no_question.batch_from_the_environment_without_a_domain_fails_with_3
  ARGS earth2proj
  ENV qmxbatch=1
  STDIN "45,-100\n"
  ERR "dezevir: No valid plot domain\ndezevir: No coordinates given (batch mode asks nothing)\n"
  RC 3)

# A single value that is no conversion asks nothing.
qmx_e2e(NAME no_question.single_unknown_value_fails_without_prompts
  ARGS -pd ${_nq_ps} 45,-100
  STDIN "earth2proj\n45,-100\n"
  OUT "${_nq_banner}"
  ERR "dezevir: Unknown conversion: 45,-100\n"
  RC 2)
