# Exit statuses: 0 done, 1 output not written, 2 unknown conversion or
# coordinates that are not two numbers, 3 no usable plot domain. Every line
# the command printed before these statuses existed is still printed.
set(_es_ps ps,40,-100,25,17,1.2,1.2)
set(_es_nodomain "dezevir: No valid plot domain\n")

# Without a domain the input came back as if it were a result, with 0.
qmx_e2e(NAME status.no_domain_fails_with_3
  ARGS earth2proj 40,-100
  OUT "40.000000,-100.000000\n"
  ERR "${_es_nodomain}"
  RC 3)

# A region name the database does not hold: missing values, once with 0.
qmx_e2e(NAME status.unknown_region_fails_with_3
  ARGS -fp @DATA@ -pd nope earth2proj 40,-100
  OUT "-9999.000000,-9999.000000\n"
  ERR "${_es_nodomain}"
  RC 3)

# A region file that does not exist left the record empty: the input echoed.
qmx_e2e(NAME status.missing_region_file_fails_with_3
  ARGS -fp @DATA@ -pd nope:region earth2proj 40,-100
  OUT "40.000000,-100.000000\n"
  ERR "${_es_nodomain}"
  RC 3)

qmx_e2e(NAME status.invalid_domain_text_fails_with_3_after_the_decoder_warning
  ARGS -pd ps,40 earth2proj 40,-100
  OUT "40.000000,-100.000000\n"
  ERR "DOM_decode: Invalid plot domain\n${_es_nodomain}"
  RC 3)

qmx_e2e(NAME status.corners_without_a_domain_fail_with_3
  ARGS -pd miss corners2proj 0,0
  OUT_REGEX "^UL: [^\n]*\nUR: [^\n]*\nLL: [^\n]*\nLR: [^\n]*\n$"
  ERR "${_es_nodomain}"
  RC 3)

# The more basic failure decides: no domain before bad coordinates, an
# unwritable output before everything.
qmx_e2e(NAME status.no_domain_wins_over_bad_coordinates
  ARGS earth2proj abc
  OUT "-9999.000000,-9999.000000\n"
  ERR "${_es_nodomain}dezevir: Invalid coordinates: abc\n"
  RC 3)

qmx_e2e(NAME status.unwritable_output_wins_over_no_domain
  ARGS earth2proj abc
  STDOUT_TO /dev/full
  ERR "${_es_nodomain}dezevir: Invalid coordinates: abc\ndezevir: Unable to write the results\n"
  RC 1)

# An unknown conversion writes nothing, so only its own status remains.
qmx_e2e(NAME status.unknown_conversion_fails_with_2_even_into_a_full_device
  ARGS -pd ${_es_ps} nothing 1,2
  STDOUT_TO /dev/full
  ERR "dezevir: Unknown conversion: nothing\n"
  RC 2)

qmx_e2e(NAME status.region_of_the_shipped_database_succeeds
  ARGS -fp @DATA@ -pd us earth2grid 39,-97
  OUT_REGEX "^(12\\.0000[0-9][0-9]|11\\.9999[0-9][0-9]),(8\\.0000[0-9][0-9]|7\\.9999[0-9][0-9])\n$")

# Help still exits 0; help that cannot be written fails like results.
qmx_e2e(NAME status.help_succeeds
  ARGS -h
  OUT_REGEX "^dezevir: This program performs domain transformations\n")

qmx_e2e(NAME status.help_into_a_full_device_fails
  ARGS -h
  STDOUT_TO /dev/full
  ERR "dezevir: Unable to write the results\n"
  RC 1)

# No answer at the prompts ends the dialogue as the user chose.
qmx_e2e(NAME status.no_answer_at_the_prompts_succeeds
  ARGS -pd ${_es_ps}
  STDIN "\n\n"
  OUT "      DOMAIN TRANSFORMATION (Ver 5.58.3-CYGWIN-X11)\n\nEnter the conversion: Enter the coordinates: ")

# "none" decodes to the default grid without a centre: no map to convert
# on, so the results are no answer and the status says so (it was 0, with
# the centre latitude taken as -9999).
qmx_e2e(NAME status.a_map_without_a_centre_fails_with_3
  ARGS -pd none earth2proj 40,-100
  OUT_REGEX "^[-0-9.]+,[-0-9.]+\n$"
  ERR "dezevir: No valid plot domain: clat is missing\n"
  RC 3)
