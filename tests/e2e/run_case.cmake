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
    COMMAND /usr/bin/env -i ${envs} ${CASE_EXE} ${args}
    WORKING_DIRECTORY ${CASE_WORK}
    INPUT_FILE ${stdin_file}
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    RESULT_VARIABLE rc
    TIMEOUT 20)
endif()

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
    if(NOT got STREQUAL "${CASE_${stream}}")
      message(SEND_ERROR "std${lower} differs.\nexpected:\n[${CASE_${stream}}]\ngot:\n[${got}]")
      set(failed TRUE)
    endif()
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "case failed")
endif()
