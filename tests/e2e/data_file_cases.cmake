# Files read as data: defaults files found along the search path are read
# only when they belong to the user (or root) and no one else can write
# them; defaults files, region and station databases are read only when they
# are regular files, and never run as commands. Every case that once hung
# (a FIFO or a device opened for reading) is bounded by the driver's
# timeout, so a hang fails the case instead of stopping the test run.
#
# The region "us" centre 39N 97W maps to x = 0, y = -56.706946 (see
# resrc_cases.cmake); it shows that the command went on after the refusal.
set(_df_us_centre "^0\\.000000,-56\\.7069[0-9][0-9]\n$")
# A defaults file that would run a command through the message option: when
# read, "PWNED" appears on standard output.
set(_df_pipe_cfg "*.message \"+fi=|echo PWNED\"\n")

# ---- Defaults files: owner and write permission -----------------------------

# The user's own file keeps the message pipe form (the control for the cases
# below: the same file read means the command runs).
qmx_e2e(NAME data_file.own_defaults_file_keeps_the_message_pipe
  ARGS -pd us earth2proj 39,-97
  FILES qmx.cfg "${_df_pipe_cfg}"
  SETUP "chmod 644 qmx.cfg"
  OUT_REGEX "PWNED\n")

qmx_e2e(NAME data_file.group_writable_defaults_file_skipped
  ARGS -pd us earth2proj 39,-97
  FILES qmx.cfg "${_df_pipe_cfg}"
  SETUP "chmod 664 qmx.cfg"
  OUT_REGEX "${_df_us_centre}"
  ERR_REGEX "^DEF_open: [^\n]*/qmx\\.cfg skipped: writable by group or others\n$")

qmx_e2e(NAME data_file.world_writable_defaults_file_skipped
  ARGS -pd us earth2proj 39,-97
  FILES qmx.cfg "${_df_pipe_cfg}"
  SETUP "chmod 646 qmx.cfg"
  OUT_REGEX "${_df_us_centre}"
  ERR_REGEX "^DEF_open: [^\n]*/qmx\\.cfg skipped: writable by group or others\n$")

# Only root can give a file away; elsewhere the case cannot be set up.
execute_process(COMMAND id -u OUTPUT_VARIABLE _df_uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(_df_uid STREQUAL "0")
  qmx_e2e(NAME data_file.foreign_owned_defaults_file_skipped
    ARGS -pd us earth2proj 39,-97
    FILES qmx.cfg "${_df_pipe_cfg}"
    SETUP "chmod 644 qmx.cfg" "chown nobody qmx.cfg"
    OUT_REGEX "${_df_us_centre}"
    ERR_REGEX "^DEF_open: [^\n]*/qmx\\.cfg skipped: owned by another user\n$")
endif()

# ---- Names that are not regular files: refused, never waited on -------------

qmx_e2e(NAME data_file.fifo_qmx_cfg_refused_without_waiting
  ARGS -pd us earth2proj 39,-97
  SETUP "mkfifo qmx.cfg"
  OUT_REGEX "${_df_us_centre}"
  ERR_REGEX "^DEF_open: [^\n]*/qmx\\.cfg skipped: a named pipe, not a regular file\n$")

qmx_e2e(NAME data_file.df_dev_zero_refused_without_waiting
  ARGS -df /dev/zero -pd us earth2proj 39,-97
  OUT_REGEX "${_df_us_centre}"
  ERR "DEF_open: /dev/zero skipped: a device, not a regular file\n")

qmx_e2e(NAME data_file.qmxdefault_dev_zero_refused_without_waiting
  ENV qmxdefault=/dev/zero
  ARGS -pd us earth2proj 39,-97
  OUT_REGEX "${_df_us_centre}"
  ERR "DEF_open: /dev/zero skipped: a device, not a regular file\n")

# The data directory is the case directory, named "." so that the full
# paths stay within the databases' 80 characters.
# A region database that is a FIFO is refused; the built-in "ne" (25 x 17
# points centred at 42N 76W) is taken instead, its centre at grid 12,8.
qmx_e2e(NAME data_file.fifo_qmx_reg_refused_without_waiting
  ARGS -fp . -pd ne earth2grid 42,-76
  SETUP "mkfifo qmx.reg"
  OUT_REGEX "^(11\\.99999[0-9]|12\\.00000[0-9]),(7\\.99999[0-9]|8\\.00000[0-9])\n$"
  ERR "DOM_search_file: ./qmx.reg refused: a named pipe, not a regular file\n")

# A station database that is a FIFO or a device: the place is not found and
# the domain is invalid; the command ends at once.
qmx_e2e(NAME data_file.fifo_sao_cty_refused_without_waiting
  ARGS -fp . -pd ps,id:DEN,25,17,1,1 earth2grid 39.77,-104.87
  SETUP "mkfifo sao.cty"
  OUT_REGEX "^[-0-9.]+,[-0-9.]+\n$"
  ERR "CTY_open: ./sao.cty refused: a named pipe, not a regular file\nCTY_open_file: Database file not found: ./sao.cty\nDOM_decode: Invalid plot domain\ndezevir: No valid plot domain\n"
  RC 3)

qmx_e2e(NAME data_file.city_file_dev_zero_refused_without_waiting
  ARGS -city_file /dev/zero -pd ps,id:DEN,25,17,1,1 earth2grid 39.77,-104.87
  OUT_REGEX "^[-0-9.]+,[-0-9.]+\n$"
  ERR "CTY_open: /dev/zero refused: a device, not a regular file\nCTY_open_file: Database file not found: /dev/zero\nDOM_decode: Invalid plot domain\ndezevir: No valid plot domain\n"
  RC 3)

# ---- Databases are never commands -------------------------------------------

# With an empty file_path the name reaches the opening as it was given.
qmx_e2e(NAME data_file.city_file_command_not_run
  ARGS -fp= "-city_file=|echo PWNED" -pd ps,id:DEN,25,17,1,1 earth2grid 39.77,-104.87
  OUT_REGEX "^[-0-9.]+,[-0-9.]+\n$"
  ERR "CTY_open: |echo PWNED refused: a command is never read as data\nCTY_open_file: Database file not found: |echo PWNED\nDOM_decode: Invalid plot domain\ndezevir: No valid plot domain\n"
  RC 3)

qmx_e2e(NAME data_file.city_file_command_from_defaults_file_not_run
  ARGS -fp= -pd ps,id:DEN,25,17,1,1 earth2grid 39.77,-104.87
  FILES qmx.cfg "*.city_file \"|echo PWNED\"\n"
  OUT_REGEX "^[-0-9.]+,[-0-9.]+\n$"
  ERR "CTY_open: |echo PWNED refused: a command is never read as data\nCTY_open_file: Database file not found: |echo PWNED\nDOM_decode: Invalid plot domain\ndezevir: No valid plot domain\n"
  RC 3)
