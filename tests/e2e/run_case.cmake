# Runs one end-to-end case written by qmx_e2e (tests/e2e/CMakeLists.txt).
include(${CASE})

file(REMOVE_RECURSE ${CASE_WORK})
file(MAKE_DIRECTORY ${CASE_WORK})

# FILES is a flat list of name;text pairs.
list(LENGTH CASE_FILES nfiles)
set(i 0)
while(i LESS nfiles)
  list(GET CASE_FILES ${i} fname)
  math(EXPR j "${i} + 1")
  list(GET CASE_FILES ${j} ftext)
  string(REPLACE "@WORK@" "${CASE_WORK}" ftext "${ftext}")
  string(REPLACE "@DATA@" "${CASE_DATA}" ftext "${ftext}")
  get_filename_component(fdir ${CASE_WORK}/${fname} DIRECTORY)
  file(MAKE_DIRECTORY ${fdir})
  file(WRITE ${CASE_WORK}/${fname} "${ftext}")
  math(EXPR i "${i} + 2")
endwhile()

foreach(cmd ${CASE_SETUP})
  string(REPLACE "@WORK@" "${CASE_WORK}" cmd "${cmd}")
  execute_process(COMMAND /bin/sh -c "${cmd}" WORKING_DIRECTORY ${CASE_WORK} RESULT_VARIABLE setup_rc)
  if(NOT setup_rc EQUAL 0)
    message(FATAL_ERROR "set-up command failed (${setup_rc}): ${cmd}")
  endif()
endforeach()

set(envs "PATH=/usr/local/bin:/usr/bin:/bin" "HOME=${CASE_WORK}" "LC_ALL=C" "TZ=UTC"
         "qmxdefault=${CASE_WORK}")
foreach(e ${CASE_ENV})
  string(REPLACE "@WORK@" "${CASE_WORK}" e "${e}")
  string(REPLACE "@DATA@" "${CASE_DATA}" e "${e}")
  list(APPEND envs "${e}")
endforeach()

set(args "")
foreach(a ${CASE_ARGS})
  string(REPLACE "@WORK@" "${CASE_WORK}" a "${a}")
  string(REPLACE "@DATA@" "${CASE_DATA}" a "${a}")
  list(APPEND args "${a}")
endforeach()

set(stdin_file /dev/null)
if(DEFINED CASE_STDIN)
  set(stdin_file ${CASE_WORK}/.stdin)
  file(WRITE ${stdin_file} "${CASE_STDIN}")
endif()

# STDOUT_TO "closed": the program starts with descriptor 1 closed.
set(launch "")
if(DEFINED CASE_STDOUT_TO AND CASE_STDOUT_TO STREQUAL "closed")
  set(launch /bin/sh -c "exec \"$@\" >&-" sh)
  set(CASE_STDOUT_TO /dev/null)
endif()
# WRAP: the program runs as "$@" of a shell script (limits, redirections).
if(DEFINED CASE_WRAP)
  string(REPLACE "@WORK@" "${CASE_WORK}" wrap "${CASE_WRAP}")
  string(REPLACE "@DATA@" "${CASE_DATA}" wrap "${wrap}")
  set(launch /bin/sh -c "${wrap}" sh)
endif()
if(DEFINED CASE_STDOUT_TO)
  string(REPLACE "@WORK@" "${CASE_WORK}" CASE_STDOUT_TO "${CASE_STDOUT_TO}")
endif()

if(DEFINED CASE_STDOUT_TO)
  execute_process(
    COMMAND /usr/bin/env -i ${envs} ${launch} ${CASE_EXE} ${args}
    WORKING_DIRECTORY ${CASE_WORK}
    INPUT_FILE ${stdin_file}
    OUTPUT_FILE ${CASE_STDOUT_TO}
    ERROR_VARIABLE err
    RESULT_VARIABLE rc
    TIMEOUT 20)
  set(out "")
else()
  execute_process(
    COMMAND /usr/bin/env -i ${envs} ${launch} ${CASE_EXE} ${args}
    WORKING_DIRECTORY ${CASE_WORK}
    INPUT_FILE ${stdin_file}
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    RESULT_VARIABLE rc
    TIMEOUT 20)
endif()

# Numbers of a text in millionths (the six decimals of "%f"), as integers:
# CMake's arithmetic knows no reals. Digits past the sixth are dropped; the
# tolerance of a comparison covers them.
function(_to_millionths num out)
  string(REGEX MATCH "^(-?)0*([0-9]*)(\\.([0-9]*))?$" m "${num}")
  set(sign "${CMAKE_MATCH_1}")
  set(int "${CMAKE_MATCH_2}")
  string(SUBSTRING "${CMAKE_MATCH_4}000000" 0 6 frac)
  string(REGEX MATCH "^0*([0-9]+)$" m "${frac}")
  set(frac "${CMAKE_MATCH_1}")
  if(int STREQUAL "")
    set(int 0)
  endif()
  math(EXPR v "${sign}(${int} * 1000000 + ${frac})")
  set(${out} ${v} PARENT_SCOPE)
endfunction()

# NEAR: the texts agree when they are the same with every number blanked out,
# and each pair of numbers differs by at most the tolerance.
set(_number "-?[0-9]+(\\.[0-9]+)?")
function(_near_equal got want tol out)
  string(REGEX REPLACE "${_number}" "#" got_skeleton "${got}")
  string(REGEX REPLACE "${_number}" "#" want_skeleton "${want}")
  if(NOT got_skeleton STREQUAL want_skeleton)
    set(${out} FALSE PARENT_SCOPE)
    return()
  endif()
  string(REGEX MATCHALL "${_number}" got_numbers "${got}")
  string(REGEX MATCHALL "${_number}" want_numbers "${want}")
  _to_millionths(${tol} limit)
  set(i 0)
  foreach(g ${got_numbers})
    list(GET want_numbers ${i} w)
    _to_millionths(${g} gv)
    _to_millionths(${w} wv)
    math(EXPR d "${gv} - ${wv}")
    if(d LESS 0)
      math(EXPR d "0 - ${d}")
    endif()
    if(d GREATER limit)
      set(${out} FALSE PARENT_SCOPE)
      return()
    endif()
    math(EXPR i "${i} + 1")
  endforeach()
  set(${out} TRUE PARENT_SCOPE)
endfunction()

set(failed FALSE)
if(NOT DEFINED CASE_RC)
  set(CASE_RC 0)
endif()
if(NOT "${rc}" STREQUAL "${CASE_RC}")
  message(SEND_ERROR "exit status: expected ${CASE_RC}, got ${rc}")
  set(failed TRUE)
endif()
foreach(stream OUT ERR)
  string(TOLOWER ${stream} lower)
  if(stream STREQUAL "OUT")
    set(got "${out}")
  else()
    set(got "${err}")
  endif()
  if(DEFINED CASE_${stream}_REGEX)
    if(NOT got MATCHES "${CASE_${stream}_REGEX}")
      message(SEND_ERROR "std${lower} does not match [${CASE_${stream}_REGEX}]:\n[${got}]")
      set(failed TRUE)
    endif()
  else()
    if(NOT DEFINED CASE_${stream})
      set(CASE_${stream} "")
    endif()
    if(DEFINED CASE_NEAR)
      _near_equal("${got}" "${CASE_${stream}}" ${CASE_NEAR} same)
    elseif(got STREQUAL "${CASE_${stream}}")
      set(same TRUE)
    else()
      set(same FALSE)
    endif()
    if(NOT same)
      set(how "")
      if(DEFINED CASE_NEAR)
        set(how " (numbers within ${CASE_NEAR})")
      endif()
      message(SEND_ERROR "std${lower} differs${how}.\nexpected:\n[${CASE_${stream}}]\ngot:\n[${got}]")
      set(failed TRUE)
    endif()
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "case failed")
endif()
