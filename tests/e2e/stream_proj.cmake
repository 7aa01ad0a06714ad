# One stream file of mixed lines through PROJ's `proj` (the independent
# engine, when it is installed) and through dezevir: both give one output
# line per input line, copy the comment lines, and pass the rest of each
# data line through as it stands after the two numbers. proj separates its
# numbers by a tab and dezevir by a comma, so each line is compared with its
# leading number pair taken off, and the numbers within 2e-4 units.
# proj reads a blank line as the point (0, 0); dezevir copies it, so there
# only the rest (empty on both sides) is compared.
#   cmake -DDEZEVIR=exe -DWORK=dir -P stream_proj.cmake
cmake_minimum_required(VERSION 3.20) # empty list elements are lines
find_program(PROJ_EXE proj)
if(NOT PROJ_EXE)
  message("PROJ is not installed")
  return()
endif()
file(MAKE_DIRECTORY "${WORK}")
set(input "${WORK}/mixed.txt")
# lat lon order (proj -r): comments, a blank line, blank and tab
# separators, extra columns with their own spacing.
file(WRITE "${input}" "# stations of the test\n40 -100\n40\t-100\tDEN  main\n\n41 -101 two words  \n#\n45   -100\t7\n35 -110 # note\n")
set(ps "+proj=stere +lat_0=90 +lat_ts=60 +lon_0=-100 +R=6371220 +to_meter=100000")
separate_arguments(ps_args UNIX_COMMAND "${ps}")
execute_process(COMMAND ${PROJ_EXE} -r -f %.6f ${ps_args} "${input}"
  OUTPUT_VARIABLE proj_out RESULT_VARIABLE proj_rc TIMEOUT 20)
execute_process(COMMAND /usr/bin/env -i LC_ALL=C TZ=UTC HOME=${WORK} qmxdefault=${WORK}
    ${DEZEVIR} -pd ps,40,-100,25,17,1.2,1.2 earth2proj @${input}
  OUTPUT_VARIABLE our_out ERROR_VARIABLE our_err RESULT_VARIABLE our_rc TIMEOUT 20)
if(NOT proj_rc EQUAL 0 OR NOT our_rc EQUAL 0 OR NOT our_err STREQUAL "")
  message(FATAL_ERROR "proj status ${proj_rc}, dezevir status ${our_rc}: ${our_err}")
endif()

# The lines of a text ending in a newline, empty lines kept.
function(lines_of text out)
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE "\n" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
lines_of("${proj_out}" proj_lines)
lines_of("${our_out}" our_lines)
file(READ "${input}" in_text)
lines_of("${in_text}" in_lines)
list(LENGTH in_lines n_in)
list(LENGTH proj_lines n_proj)
list(LENGTH our_lines n_our)
if(NOT n_proj EQUAL n_in OR NOT n_our EQUAL n_in)
  message(FATAL_ERROR "lines: input ${n_in}, proj ${n_proj}, dezevir ${n_our}\n[${proj_out}]\n[${our_out}]")
endif()

# "-12.345678" as the integer -12345678.
function(micro text out)
  string(REGEX REPLACE "\\." "" v "${text}")
  string(REGEX REPLACE "^(-?)0+([0-9])" "\\1\\2" v "${v}")
  set(${out} ${v} PARENT_SCOPE)
endfunction()

set(pair "^(-?[0-9]+\\.[0-9]+)[\t,](-?[0-9]+\\.[0-9]+)")
math(EXPR last "${n_in} - 1")
foreach(i RANGE ${last})
  list(GET in_lines ${i} in)
  list(GET proj_lines ${i} theirs)
  list(GET our_lines ${i} ours)
  string(REGEX REPLACE "${pair}" "" their_rest "${theirs}")
  if(in STREQUAL "")
    if(NOT ours STREQUAL "" OR NOT their_rest STREQUAL "")
      message(FATAL_ERROR "blank line ${i}: proj [${theirs}], dezevir [${ours}]")
    endif()
    continue()
  endif()
  string(REGEX REPLACE "${pair}" "" our_rest "${ours}")
  if(NOT our_rest STREQUAL their_rest)
    message(FATAL_ERROR "line ${i} [${in}]: proj [${theirs}], dezevir [${ours}]")
  endif()
  if(theirs MATCHES "${pair}")
    set(tx ${CMAKE_MATCH_1})
    set(ty ${CMAKE_MATCH_2})
    if(NOT ours MATCHES "${pair}")
      message(FATAL_ERROR "line ${i} [${in}]: proj [${theirs}], dezevir [${ours}]")
    endif()
    foreach(k 1 2)
      micro(${CMAKE_MATCH_${k}} o)
      if(k EQUAL 1)
        micro(${tx} t)
      else()
        micro(${ty} t)
      endif()
      math(EXPR d "${o} - ${t}")
      if(d GREATER 200 OR d LESS -200)
        message(FATAL_ERROR "line ${i} [${in}]: proj [${theirs}], dezevir [${ours}]")
      endif()
    endforeach()
  endif()
endforeach()
message("${n_in} lines of the same structure")
