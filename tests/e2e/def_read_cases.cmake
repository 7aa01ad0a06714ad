# Defaults files, the search path and the environment, seen through the
# command: which plot_domain wins decides the grid position of the domain
# centre 40N 100W. A polar stereographic domain centred there with nx by ny
# points has its centre at grid ((nx-1)/2, (ny-1)/2), so each domain below
# gives its own pair of numbers (up to the last float digit, hence the
# tolerance).

set(_dr_a "ps,40,-100,25,17,1.2,1.2")  # centre at grid 12,8
set(_dr_b "ps,40,-100,11,7,1.2,1.2")   # 5,3
set(_dr_c "ps,40,-100,21,5,1.2,1.2")   # 10,2
set(_dr_d "ps,40,-100,9,31,1.2,1.2")   # 4,15

# The printed line of earth2grid for each centre, and how far a printed
# number may be from it.
set(_dr_a_out "12,8\n")
set(_dr_b_out "5,3\n")
set(_dr_c_out "10,2\n")
set(_dr_d_out "4,15\n")
set(_dr_near 0.00001)

# ---- Which file of the directory -------------------------------------------

qmx_e2e(NAME def_read.qmx_cfg_of_the_directory
  ARGS earth2grid 40,-100
  FILES qmx.cfg "dezevir.plot_domain: ${_dr_a}\n" .qmxdef "dezevir.plot_domain ${_dr_b}\n"
  OUT "${_dr_a_out}" NEAR ${_dr_near})

qmx_e2e(NAME def_read.dot_qmxdef_when_no_qmx_cfg
  ARGS earth2grid 40,-100
  FILES .qmxdef "dezevir.plot_domain ${_dr_b}\n" Qmx.res "dezevir.plot_domain ${_dr_a}\n"
  OUT "${_dr_b_out}" NEAR ${_dr_near})

qmx_e2e(NAME def_read.qmx_res_last
  ARGS earth2grid 40,-100
  FILES Qmx.res "dezevir.plot_domain ${_dr_c}\n"
  OUT "${_dr_c_out}" NEAR ${_dr_near})

qmx_e2e(NAME def_read.quoted_value
  ARGS earth2grid 40,-100
  FILES qmx.cfg "# quoted, with a comment before\nDezevir.Plot_Domain \"${_dr_d}\"\n"
  OUT "${_dr_d_out}" NEAR ${_dr_near})

# An empty search path reads .qmxdef in the working directory only.
qmx_e2e(NAME def_read.empty_search_path_reads_dot_qmxdef
  ARGS earth2grid 40,-100
  ENV "qmxdefault="
  FILES .qmxdef "dezevir.plot_domain ${_dr_b}\n" sub/qmx.cfg "dezevir.plot_domain ${_dr_a}\n"
  OUT "${_dr_b_out}" NEAR ${_dr_near})

# ---- Search path -----------------------------------------------------------

qmx_e2e(NAME def_read.later_directory_wins
  ARGS earth2grid 40,-100
  ENV "qmxdefault=@WORK@/one:@WORK@/two"
  FILES one/qmx.cfg "dezevir.plot_domain ${_dr_a}\n*.parameter x\n"
        two/qmx.cfg "dezevir.plot_domain ${_dr_b}\n"
  OUT "${_dr_b_out}" NEAR ${_dr_near})

qmx_e2e(NAME def_read.df_replaces_qmxdefault
  ARGS -df @WORK@/two:@WORK@/one earth2grid 40,-100
  ENV "qmxdefault=@WORK@/one:@WORK@/two"
  FILES one/qmx.cfg "dezevir.plot_domain ${_dr_a}\n"
        two/qmx.cfg "dezevir.plot_domain ${_dr_b}\n"
  OUT "${_dr_a_out}" NEAR ${_dr_near})

qmx_e2e(NAME def_read.df_with_equals
  ARGS -df=@WORK@/one earth2grid 40,-100
  FILES one/qmx.cfg "dezevir.plot_domain ${_dr_c}\n"
  OUT "${_dr_c_out}" NEAR ${_dr_near})

qmx_e2e(NAME def_read.hash_item_is_skipped
  ARGS earth2grid 40,-100
  ENV "qmxdefault=@WORK@/one:#@WORK@/two"
  FILES one/qmx.cfg "dezevir.plot_domain ${_dr_a}\n"
        two/qmx.cfg "dezevir.plot_domain ${_dr_b}\n"
  OUT "${_dr_a_out}" NEAR ${_dr_near})

qmx_e2e(NAME def_read.missing_directory_is_silent
  ARGS earth2grid 40,-100
  ENV "qmxdefault=@WORK@/one:@WORK@/nowhere:@WORK@/file.txt"
  FILES one/qmx.cfg "dezevir.plot_domain ${_dr_a}\n"
  OUT "${_dr_a_out}" NEAR ${_dr_near})

qmx_e2e(NAME def_read.a_file_item_is_read_as_it_is
  ARGS earth2grid 40,-100
  ENV "qmxdefault=@WORK@/one:@WORK@/mine.txt"
  FILES one/qmx.cfg "dezevir.plot_domain ${_dr_a}\n" mine.txt "dezevir.plot_domain ${_dr_d}\n"
  OUT "${_dr_d_out}" NEAR ${_dr_near})

# ---- Tags and conditionals -------------------------------------------------

set(_dr_cond "IF fine\ndezevir.plot_domain ${_dr_c}\nELIF coarse\ndezevir.plot_domain ${_dr_b}\nELSE\ndezevir.plot_domain ${_dr_a}\nEND\n")

qmx_e2e(NAME def_read.plus_item_defines_a_tag
  ARGS earth2grid 40,-100
  ENV "qmxdefault=+fine:@WORK@"
  FILES qmx.cfg "${_dr_cond}"
  OUT "${_dr_c_out}" NEAR ${_dr_near})

qmx_e2e(NAME def_read.tag_holds_only_after_its_item
  ARGS earth2grid 40,-100
  ENV "qmxdefault=@WORK@:+fine"
  FILES qmx.cfg "${_dr_cond}"
  OUT "${_dr_a_out}" NEAR ${_dr_near})

qmx_e2e(NAME def_read.def_in_an_earlier_file
  ARGS -df @WORK@/one:@WORK@ earth2grid 40,-100
  FILES one/qmx.cfg "DEF Coarse\n" qmx.cfg "${_dr_cond}"
  OUT "${_dr_b_out}" NEAR ${_dr_near})

qmx_e2e(NAME def_read.unbalanced_directives_warn
  ARGS earth2grid 40,-100
  FILES qmx.cfg "ELSE\nEND\ndezevir.plot_domain ${_dr_d}\nELIF x\n"
  OUT "${_dr_d_out}" NEAR ${_dr_near}
  ERR "DEF_get: else without an if\nDEF_get: end without an if\nDEF_get: elif without an if\n")

# ---- Program names and keys ------------------------------------------------

set(_dr_names "other.plot_domain ${_dr_b}\ndezevir.fine.plot_domain ${_dr_c}\ndezevir.plot_domain ${_dr_a}\n")

qmx_e2e(NAME def_read.key_of_this_program
  ARGS earth2grid 40,-100
  FILES qmx.cfg "${_dr_names}"
  OUT "${_dr_a_out}" NEAR ${_dr_near})

qmx_e2e(NAME def_read.na_reads_as_another_program
  ARGS -na other earth2grid 40,-100
  FILES qmx.cfg "${_dr_names}"
  OUT "${_dr_b_out}" NEAR ${_dr_near})

qmx_e2e(NAME def_read.na_plus_selects_a_sub_section
  ARGS -na +fine earth2grid 40,-100
  FILES qmx.cfg "${_dr_names}"
  OUT "${_dr_c_out}" NEAR ${_dr_near})

qmx_e2e(NAME def_read.star_key_for_every_program
  ARGS -na other earth2grid 40,-100
  FILES qmx.cfg "*plot_domain ${_dr_d}\n"
  OUT "${_dr_d_out}" NEAR ${_dr_near})

# The first "d" of dezevir.plot_domain is the one at its start: no match.
qmx_e2e(NAME def_read.star_does_not_backtrack
  ARGS earth2grid 40,-100
  FILES qmx.cfg "dezevir.plot_domain ${_dr_a}\n*d ${_dr_b}\n"
  OUT "${_dr_a_out}" NEAR ${_dr_near})

# ---- Precedence ------------------------------------------------------------

qmx_e2e(NAME def_read.environment_over_file
  ARGS earth2grid 40,-100
  ENV "qmxdomain=${_dr_b}"
  FILES qmx.cfg "dezevir.plot_domain ${_dr_a}\n"
  OUT "${_dr_b_out}" NEAR ${_dr_near})

qmx_e2e(NAME def_read.command_line_over_environment
  ARGS -pd ${_dr_c} earth2grid 40,-100
  ENV "qmxdomain=${_dr_b}"
  FILES qmx.cfg "dezevir.plot_domain ${_dr_a}\n"
  OUT "${_dr_c_out}" NEAR ${_dr_near})

qmx_e2e(NAME def_read.qualified_variable_first
  ARGS earth2grid 40,-100
  ENV "qmxdezevir.plot_domain=${_dr_d}" "qmxdomain=${_dr_b}" "qmxplot_domain=${_dr_c}"
  OUT "${_dr_d_out}" NEAR ${_dr_near})

qmx_e2e(NAME def_read.own_variable_before_plain
  ARGS earth2grid 40,-100
  ENV "qmxdomain=${_dr_b}" "qmxplot_domain=${_dr_c}"
  OUT "${_dr_b_out}" NEAR ${_dr_near})

qmx_e2e(NAME def_read.plain_variable_last
  ARGS earth2grid 40,-100
  ENV "qmxplot_domain=${_dr_c}"
  OUT "${_dr_c_out}" NEAR ${_dr_near})

qmx_e2e(NAME def_read.variable_follows_the_program_name
  ARGS -na other earth2grid 40,-100
  ENV "qmxdezevir.plot_domain=${_dr_d}" "qmxother.plot_domain=${_dr_b}"
  OUT "${_dr_b_out}" NEAR ${_dr_near})
