# Sets the environment's SOURCE_DATE_EPOCH, unless the caller did, to the
# time of the source: its last commit where the source is a git checkout of
# its own, else the date of CHANGELOG.md's newest release heading, midnight
# UTC. Every timestamp in the packages is taken from it, so that two builds of
# the same source give the same bytes, wherever and whenever they run.
# Read by CPack before it makes the packages (CPACK_PROJECT_CONFIG_FILE), with
# CPACK_LISTIO_SOURCE_DIR naming the source tree.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  return()
endif()
if(NOT DEFINED LISTIO_SOURCE_DIR)
  set(LISTIO_SOURCE_DIR ${CPACK_LISTIO_SOURCE_DIR})
endif()

set(listio_epoch "")
find_program(listio_git git)
if(listio_git)
  execute_process(COMMAND ${listio_git} -C ${LISTIO_SOURCE_DIR}
                          rev-parse --show-toplevel
                  OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE status ERROR_QUIET)
  # A source tree unpacked inside some other checkout is not that checkout.
  file(REAL_PATH "${LISTIO_SOURCE_DIR}" source_real)
  if(status EQUAL 0 AND top)
    file(REAL_PATH "${top}" top)
  endif()
  if(status EQUAL 0 AND top STREQUAL source_real)
    execute_process(COMMAND ${listio_git} -C ${LISTIO_SOURCE_DIR}
                            log -1 --format=%ct
                    OUTPUT_VARIABLE listio_epoch
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
endif()

if(NOT listio_epoch MATCHES "^[0-9]+$")
  file(STRINGS ${LISTIO_SOURCE_DIR}/CHANGELOG.md headings
       REGEX "^## [^ ]+ - [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
  if(NOT headings)
    message(FATAL_ERROR "CHANGELOG.md has no dated release heading to take "
                        "the packages' timestamps from")
  endif()
  list(GET headings 0 newest)
  string(REGEX MATCH "([0-9]+)-([0-9]+)-([0-9]+)$" date "${newest}")
  # Days since 1970-01-01 of a proleptic Gregorian date, counting years
  # from March so that the leap day ends a year.
  set(y ${CMAKE_MATCH_1})
  set(m ${CMAKE_MATCH_2})
  set(d ${CMAKE_MATCH_3})
  string(REGEX REPLACE "^0" "" m "${m}")
  string(REGEX REPLACE "^0" "" d "${d}")
  if(m LESS_EQUAL 2)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR era "${y} / 400")
  math(EXPR yoe "${y} - ${era} * 400")
  math(EXPR mp "(${m} + 9) % 12")
  math(EXPR doy "(153 * ${mp} + 2) / 5 + ${d} - 1")
  math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
  math(EXPR days "${era} * 146097 + ${doe} - 719468")
  math(EXPR listio_epoch "${days} * 86400")
endif()
set(ENV{SOURCE_DATE_EPOCH} ${listio_epoch})
