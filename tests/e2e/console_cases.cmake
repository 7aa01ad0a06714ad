# Message levels, message files and console prompts seen through the command.
# The numbers: polar stereographic true at 60 N on the sphere of radius
# 63.7122, the point 40 N on the central meridian -100 lies at x = 0,
# y = -63.7122 (1 + sin 60) tan 25 = -55.4386571 (hand calculation).
set(_pd -pd ps,40,-100,25,17,1.2,1.2)
set(_xy "0,-55.4386571")
set(_near 0.00001)
set(_banner "      DOMAIN TRANSFORMATION (Ver 5.58.3-CYGWIN-X11)\n\n")
# The same, as patterns, for the one case whose time stamps need them.
set(_xy_re "0\\.000000,-55\\.43865[0-9]")
set(_banner_re "      DOMAIN TRANSFORMATION \\(Ver 5\\.58\\.3-CYGWIN-X11\\)\n\n")

qmx_e2e(NAME console_level_none_silences_everything
  ARGS -me none ${_pd} earth2proj 40,-100
  OUT "")

qmx_e2e(NAME console_level_print_shows_only_results
  ARGS -me print ${_pd} earth2proj 40,-100
  OUT "${_xy}\n" NEAR ${_near})

qmx_e2e(NAME console_explicit_level_mess_keeps_banner_and_label
  ARGS -me mess ${_pd} earth2proj 40,-100
  OUT "${_banner}x,y = ${_xy}\n" NEAR ${_near})

qmx_e2e(NAME console_level_word_in_capitals_with_sign
  ARGS -me print,+MESSA ${_pd} earth2proj 40,-100
  OUT "${_banner}x,y = ${_xy}\n" NEAR ${_near})

# The message file as a pipe into a command: a copy of each message on
# standard error besides the terminal output.
qmx_e2e(NAME console_message_file_pipe_copies_messages
  ARGS "-me" "print,+fi=|cat >&2" ${_pd} earth2proj 40,-100
  OUT "${_xy}\n" NEAR ${_near}
  ERR "${_xy}\n")

# File-only mode: the terminal gets nothing; the file (here a pipe to the
# command's standard output) gets everything, banner and label included,
# because the explicit setting overrides the command's default level.
qmx_e2e(NAME console_message_file_only
  ARGS "-me" "fi=|cat" ${_pd} earth2proj 40,-100
  OUT "${_banner}x,y = ${_xy}\n" NEAR ${_near})

# A message file that is a real path (here the command's own standard error,
# opened by name): with "@fi" every message written to it is preceded by the
# universal time "YY Mon DD  hh:mm:ssZ" and " -- ", the terminal copy is not.
set(_d "[0-9][0-9]")
set(_stamp "${_d} [A-Za-z][A-Za-z][A-Za-z] ${_d}  ${_d}:${_d}:${_d}Z -- ")
qmx_e2e(NAME console_time_stamped_message_file
  ARGS -me mess,@fi=/dev/stderr ${_pd} earth2proj 40,-100
  OUT "${_banner}x,y = ${_xy}\n" NEAR ${_near}
  ERR_REGEX "^${_stamp}${_banner_re}${_stamp}x,y = ${_stamp}${_xy_re}\n$")

# "dfi": the named file is opened for appending around each message, so every
# message reaches it, in order.
qmx_e2e(NAME console_message_file_opened_around_each_message
  ARGS -me mess,dfi=/dev/stderr ${_pd} earth2proj 40,-100
  OUT "${_banner}x,y = ${_xy}\n" NEAR ${_near}
  ERR "${_banner}x,y = ${_xy}\n")

qmx_e2e(NAME console_prompts_for_missing_values
  ARGS ${_pd}
  STDIN "earth2proj\n40,-100\n"
  OUT "${_banner}Enter the conversion: Enter the coordinates: x,y = ${_xy}\n" NEAR ${_near})

qmx_e2e(NAME console_set_at_prompt_stores_and_lists
  ARGS ${_pd}
  STDIN "set qmx_note = two words\nSET\nearth2proj\n40,-100\n"
  OUT_REGEX "^${_banner_re}Enter the conversion: Enter the conversion: Set resources\n([^\n]*\n)*plot_domain: ps,40,-100,25,17,1\\.2,1\\.2\n([^\n]*\n)*qmx_note: two words\n\nEnter the conversion: Enter the coordinates: x,y = ${_xy_re}\n$")

qmx_e2e(NAME console_exit_at_conversion_prompt
  ARGS ${_pd}
  STDIN "exit\nearth2proj\n40,-100\n"
  OUT "      DOMAIN TRANSFORMATION (Ver 5.58.3-CYGWIN-X11)\n\nEnter the conversion: ")

qmx_e2e(NAME console_exit_in_capitals_at_coordinate_prompt
  ARGS ${_pd}
  STDIN "earth2proj\nEXIT now\n"
  OUT "      DOMAIN TRANSFORMATION (Ver 5.58.3-CYGWIN-X11)\n\nEnter the conversion: Enter the coordinates: ")

qmx_e2e(NAME console_end_of_input_ends_cleanly
  ARGS ${_pd}
  OUT "      DOMAIN TRANSFORMATION (Ver 5.58.3-CYGWIN-X11)\n\nEnter the conversion: Enter the coordinates: ")

qmx_e2e(NAME console_prompts_invisible_with_level_none
  ARGS -me none ${_pd}
  STDIN "earth2proj\n40,-100\n"
  OUT "")
