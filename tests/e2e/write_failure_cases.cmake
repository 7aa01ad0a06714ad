# Writing fails loudly: a file-size limit (ulimit -f, SIGXFSZ) on the results
# or the message file ended the command through the signal, with its output
# cut short and no message. Now the write fails, the command says so and
# ends with 1. The limit is one block (512 bytes for the POSIX shell); 200
# results of 20 bytes exceed it.
set(_wf_ps ps,40,-100,25,17,1.2,1.2)
set(_wf_many "yes 40,-100 | head -n 200 > many.txt")

qmx_e2e(NAME write_failure.file_size_limit_on_the_results_fails_with_1
  ARGS -pd ${_wf_ps} earth2proj @many.txt
  SETUP "${_wf_many}"
  WRAP "ulimit -f 1 && exec \"$@\""
  STDOUT_TO @WORK@/results.txt
  ERR "dezevir: Unable to write the results\n"
  RC 1)

qmx_e2e(NAME write_failure.file_size_limit_on_the_message_file_fails_with_1
  ARGS -me print,error,+fi=messages.txt -pd ${_wf_ps} earth2proj @many.txt
  SETUP "${_wf_many}"
  WRAP "ulimit -f 1 && exec \"$@\""
  STDOUT_TO /dev/null
  ERR "dezevir: Unable to write the message file: File too large\n"
  RC 1)

# File-only messages: the failure is still told on standard error.
qmx_e2e(NAME write_failure.file_size_limit_on_a_file_only_message_file_fails_with_1
  ARGS -me fi=messages.txt -pd ${_wf_ps} earth2proj @many.txt
  SETUP "${_wf_many}"
  WRAP "ulimit -f 1 && exec \"$@\""
  ERR "dezevir: Unable to write the message file: File too large\n"
  RC 1)

# A message file that takes everything is no failure (the control).
qmx_e2e(NAME write_failure.message_file_within_the_limit_succeeds
  ARGS -me print,+fi=messages.txt -pd ${_wf_ps} earth2proj 40,-100
  WRAP "ulimit -f 1 && exec \"$@\""
  OUT "0.000000,-55.438656\n")
