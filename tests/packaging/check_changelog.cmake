# The packages' Debian changelog, made from CHANGELOG.md, read back by
# dpkg-parsechangelog: one entry per release heading, in the same order,
# each with its version and its date. Run with cmake -P:
#   -DCHANGELOG=CHANGELOG.md -DSCRIPT=cmake/debian_changelog.cmake
#   -DPARSER=dpkg-parsechangelog -DWORK=<scratch folder>
cmake_minimum_required(VERSION 3.25)

set(out ${WORK}/changelog)
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -DIN=${CHANGELOG} -DOUT=${out}
                        -DSOURCE=listio "-DMAINTAINER=listio <listio@example.org>"
                        -P ${SCRIPT}
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${PARSER} -l ${out} --format rfc822 --all
                OUTPUT_VARIABLE parsed ERROR_VARIABLE errors
                COMMAND_ERROR_IS_FATAL ANY)
if(NOT errors STREQUAL "")
  message(FATAL_ERROR "dpkg-parsechangelog warns:\n${errors}")
endif()
string(REGEX MATCHALL "\nVersion: [^\n]*\n|\nDate: [^\n]*\n" fields
       "\n${parsed}")
string(REGEX REPLACE "\nDate: [A-Z][a-z][a-z], ([0-9]+ [A-Z][a-z][a-z] [0-9]+) [^\n]*\n"
       "\\1" fields "${fields}")
string(REGEX REPLACE "\nVersion: ([^\n]*)\n" "\\1" fields "${fields}")

set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
file(STRINGS ${CHANGELOG} headings REGEX "^## ")
set(expected)
foreach(heading IN LISTS headings)
  if(NOT heading MATCHES "^## ([^ ]+) - ([0-9]+)-([0-9]+)-([0-9]+)$")
    message(FATAL_ERROR "not a release heading: ${heading}")
  endif()
  set(version ${CMAKE_MATCH_1})
  set(year ${CMAKE_MATCH_2})
  set(day ${CMAKE_MATCH_4})
  math(EXPR month "${CMAKE_MATCH_3} - 1")
  list(GET months ${month} month)
  list(APPEND expected ${version} "${day} ${month} ${year}")
endforeach()
if(NOT fields STREQUAL expected)
  message(FATAL_ERROR "the Debian changelog's versions and dates\n  ${fields}\n"
                      "differ from CHANGELOG.md's headings\n  ${expected}")
endif()
list(LENGTH headings count)
message(STATUS "${count} releases, each an entry with its version and date")
