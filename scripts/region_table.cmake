# The shipped regions as documentation: the README table and the man page
# list are generated from data/qmx.reg, so the two cannot drift from it.
#
#   cmake -P scripts/region_table.cmake              check both documents
#   cmake -DWRITE=ON -P scripts/region_table.cmake   rewrite both blocks
#
# README.md holds the table between "<!-- regions -->" and
# "<!-- /regions -->"; docs/man/dezevir.1 holds its list between the roff
# comments ".\" regions" and ".\" /regions".
get_filename_component(root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
file(STRINGS "${root}/data/qmx.reg" lines)

set(md "| Name | Region | In the menu | Domain |\n|---|---|---|---|\n")
set(man "")
foreach(line IN LISTS lines)
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  endif()
  string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
  list(LENGTH fields n)
  if(n LESS 4)
    continue()
  endif()
  list(GET fields 0 abbr)
  list(GET fields 1 desc)
  list(GET fields 2 menu)
  list(GET fields 3 spec)
  string(REPLACE "_" " " desc "${desc}")
  if(menu STREQUAL "1")
    set(listed "yes")
  else()
    set(listed "no")
  endif()
  string(APPEND md "| `${abbr}` | ${desc} | ${listed} | `${spec}` |\n")
  string(REPLACE "-" "\\-" man_spec "${spec}")
  string(APPEND man ".TP\n.B ${abbr}\n${desc}: ${man_spec}\n")
endforeach()

# Replaces (WRITE) or compares the text between two marker lines.
function(region_block file begin end text)
  file(READ "${file}" doc)
  string(FIND "${doc}" "${begin}\n" b)
  string(FIND "${doc}" "${end}\n" e)
  if(b EQUAL -1 OR e EQUAL -1)
    message(FATAL_ERROR "${file}: region markers not found")
  endif()
  string(LENGTH "${begin}\n" blen)
  math(EXPR start "${b} + ${blen}")
  math(EXPR len "${e} - ${start}")
  string(SUBSTRING "${doc}" ${start} ${len} current)
  if(WRITE)
    string(SUBSTRING "${doc}" 0 ${start} head)
    string(SUBSTRING "${doc}" ${e} -1 tail)
    file(WRITE "${file}" "${head}${text}${tail}")
  elseif(NOT current STREQUAL text)
    message(FATAL_ERROR "${file}: the region list differs from data/qmx.reg; "
      "regenerate it with: cmake -DWRITE=ON -P scripts/region_table.cmake\n"
      "expected:\n${text}\nfound:\n${current}")
  endif()
endfunction()

region_block("${root}/README.md" "<!-- regions -->" "<!-- /regions -->" "${md}")
region_block("${root}/docs/man/dezevir.1" ".\\\" regions" ".\\\" /regions" "${man}")
