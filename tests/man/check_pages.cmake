# Renders every manual page of the build with man and fails on any warning
# or an empty page. Run with cmake -P -DPAGES=<page;...>.
find_program(man NAMES man)
if(NOT man)
  message("SKIP: man is not installed (man-db, groff-base)")
  return()
endif()
foreach(page IN LISTS PAGES)
  execute_process(COMMAND ${man} --warnings -l ${page}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE text
                  ERROR_VARIABLE warnings)
  if(NOT rc EQUAL 0 OR NOT warnings STREQUAL "" OR text STREQUAL "")
    message(FATAL_ERROR "${page}: exit ${rc}, warnings:\n${warnings}")
  endif()
endforeach()
list(LENGTH PAGES count)
message("${count} manual pages render without warnings")
