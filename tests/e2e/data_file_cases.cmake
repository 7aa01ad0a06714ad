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

# ---- Files that never end: read up to the limit of their kind -----------------

# /proc/self/pagemap is a regular file that states a size of 0 and reads on
# (8 bytes for each page of the address space). Read without a bound, as a
# defaults, station or region file, it held the command until it was killed,
# its memory past 700 MB. Each kind is now refused at its limit (defaults
# 4 MiB, station 64 MiB, region 1 MiB), with the status a missing file
# gives; the address space is limited so that a reader without its bound
# fails the case instead of filling the machine.
if(EXISTS /proc/self/pagemap)
  set(_df_endless /proc/self/pagemap)

  qmx_e2e(NAME data_file.df_endless_file_refused_at_its_limit
    ARGS -df ${_df_endless} -pd us earth2proj 39,-97
    MEMORY_MB 512
    OUT_REGEX "${_df_us_centre}"
    ERR "DEF_open: ${_df_endless} skipped: longer than 4194304 bytes\n")

  qmx_e2e(NAME data_file.qmxdefault_endless_file_refused_at_its_limit
    ENV qmxdefault=${_df_endless}
    ARGS -pd us earth2proj 39,-97
    MEMORY_MB 512
    OUT_REGEX "${_df_us_centre}"
    ERR "DEF_open: ${_df_endless} skipped: longer than 4194304 bytes\n")

  # A station file: refused as a missing one is (compare the case below).
  set(_df_station_refused
    "CTY_open: ${_df_endless} refused: longer than 67108864 bytes\nCTY_open_file: Database file not found: ${_df_endless}\nDOM_decode: Invalid plot domain\ndezevir: No valid plot domain\n")
  qmx_e2e(NAME data_file.city_file_endless_refused_at_its_limit
    ARGS -city_file ${_df_endless} -pd ps,id:DEN,25,17,1,1 earth2grid 39.77,-104.87
    MEMORY_MB 512
    OUT_REGEX "^[-0-9.]+,[-0-9.]+\n$"
    ERR "${_df_station_refused}"
    RC 3)

  qmx_e2e(NAME data_file.id_file_endless_refused_at_its_limit
    ARGS -pd ps,id:${_df_endless}:DEN,25,17,1,1 earth2grid 39.77,-104.87
    MEMORY_MB 512
    OUT_REGEX "^[-0-9.]+,[-0-9.]+\n$"
    ERR "${_df_station_refused}"
    RC 3)

  qmx_e2e(NAME data_file.id_file_missing_for_comparison
    ARGS -pd ps,id:/nonexistent/sao.cty:DEN,25,17,1,1 earth2grid 39.77,-104.87
    OUT_REGEX "^[-0-9.]+,[-0-9.]+\n$"
    ERR "CTY_open_file: Database file not found: /nonexistent/sao.cty\nDOM_decode: Invalid plot domain\ndezevir: No valid plot domain\n"
    RC 3)

  # A region file named in the domain text ("FILE:abbr").
  qmx_e2e(NAME data_file.region_file_endless_refused_at_its_limit
    ARGS -pd ${_df_endless}:ne earth2grid 42,-76
    MEMORY_MB 512
    OUT_REGEX "^[-0-9.]+,[-0-9.]+\n$"
    ERR "DOM_search_file: ${_df_endless} refused: longer than 1048576 bytes\ndezevir: No valid plot domain\n"
    RC 3)

  qmx_e2e(NAME data_file.region_file_missing_for_comparison
    ARGS -pd /nonexistent/qmx.reg:ne earth2grid 42,-76
    OUT_REGEX "^[-0-9.]+,[-0-9.]+\n$"
    ERR "dezevir: No valid plot domain\n"
    RC 3)
endif()

# A defaults file on standard input is bounded as well.
qmx_e2e(NAME data_file.df_standard_input_read_whole
  ARGS -df - earth2proj 39,-97
  STDIN "*.plot_domain us\n"
  OUT_REGEX "${_df_us_centre}")
