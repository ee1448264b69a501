# Compares the built liblistio.so.1 with the committed description of its
# interface (CHECK=interface, CHECK=symbols) or with that of the first
# release (CHECK=additions), or writes the description anew (CHECK=update).
# Run by tests/abi/abi.cmake with cmake -P.
cmake_minimum_required(VERSION 3.25)
file(MAKE_DIRECTORY ${WORK})

# The functions of the public headers and the types they take; no paths of
# the build machine, no source locations, so that the description changes
# only with the interface.
set(abidw_args --no-corpus-path --no-comp-dir-path --no-show-locs
    --headers-dir ${HEADERS} --drop-private-types)
# dpkg-gensymbols compares with the symbols file, -c4 failing on any
# difference.
set(gensymbols_args -p${PACKAGE} -v${VERSION} -e${LIBRARY})

if(CHECK STREQUAL "update")
  execute_process(COMMAND ${ABIDW} ${abidw_args} --out-file ${BASELINE}
                          ${LIBRARY}
                  COMMAND_ERROR_IS_FATAL ANY)
  # The file as it stands is the template, so that a symbol keeps the
  # release that brought it and only a new one is given this release.
  execute_process(COMMAND ${GENSYMBOLS} ${gensymbols_args} -I${SYMBOLS}
                          -O${WORK}/symbols
                  WORKING_DIRECTORY ${WORK} OUTPUT_QUIET ERROR_QUIET
                  COMMAND_ERROR_IS_FATAL ANY)
  # The generated file, with the field that names the development package
  # once, after the first line.
  file(STRINGS ${WORK}/symbols lines)
  list(FILTER lines EXCLUDE REGEX "^\\* Build-Depends-Package:")
  list(GET lines 0 head)
  list(REMOVE_AT lines 0)
  list(JOIN lines "\n" body)
  file(WRITE ${SYMBOLS}
       "${head}\n* Build-Depends-Package: ${DEV_PACKAGE}\n${body}\n")
  message(STATUS "Wrote ${BASELINE} and ${SYMBOLS}")
  return()
endif()

string(CONCAT update "If the change is intended, update the baseline in the "
       "same commit: cmake --build <build> --target listio_abi_baseline")
# The built library's description, for the comparisons.
set(built ${WORK}/built.${CHECK}.abi)
if(CHECK MATCHES "^(interface|additions)$")
  execute_process(COMMAND ${ABIDW} ${abidw_args} --out-file ${built}
                          ${LIBRARY}
                  COMMAND_ERROR_IS_FATAL ANY)
endif()

if(CHECK STREQUAL "interface")
  execute_process(COMMAND ${ABIDIFF} ${BASELINE} ${built}
                  RESULT_VARIABLE result OUTPUT_VARIABLE report
                  ERROR_VARIABLE report)
  if(NOT result EQUAL 0)
    message("${report}")
    message(FATAL_ERROR "The interface of liblistio.so.1 differs from the "
                        "baseline (abidiff status ${result}). ${update}")
  endif()
  message(STATUS "liblistio.so.1: interface as in the baseline")
elseif(CHECK STREQUAL "symbols")
  execute_process(COMMAND ${GENSYMBOLS} ${gensymbols_args} -I${SYMBOLS}
                          -O${WORK}/symbols -c4
                  WORKING_DIRECTORY ${WORK}
                  RESULT_VARIABLE result OUTPUT_VARIABLE report
                  ERROR_VARIABLE report)
  if(NOT result EQUAL 0)
    message("${report}")
    message(FATAL_ERROR "The symbols of liblistio.so.1 differ from the "
                        "symbols file. ${update}")
  endif()
  message(STATUS "liblistio.so.1: symbols as in the symbols file")
elseif(CHECK STREQUAL "additions")
  # A later release of the same SONAME only adds: against the first
  # release's description abidiff finds nothing (status 0) or added
  # functions (status 4, an ABI change, with a summary that counts nothing
  # removed or changed), never an incompatible change (8 and more), and
  # each added function is exported under a version node of its own, not
  # under the first one.
  execute_process(COMMAND ${ABIDIFF} ${FIRST_RELEASE} ${built}
                  RESULT_VARIABLE result OUTPUT_VARIABLE report
                  ERROR_VARIABLE report)
  set(summary "Functions changes summary: 0 Removed, 0 Changed[^\n]*\n")
  string(APPEND summary
         "Variables changes summary: 0 Removed, 0 Changed, 0 Added")
  if(NOT (result EQUAL 0 OR (result EQUAL 4 AND report MATCHES "${summary}")))
    message("${report}")
    message(FATAL_ERROR "liblistio.so.1 does more than add functions to the "
                        "first release (abidiff status ${result})")
  endif()
  string(REGEX MATCHALL "\\[A\\] [^\n]*" added "${report}")
  foreach(line IN LISTS added)
    if(NOT line MATCHES "{lio_[a-z0-9_]+@@LISTIO_[0-9]+\\.[0-9]+}$" OR
       line MATCHES "@@LISTIO_1\\.0}$")
      message(FATAL_ERROR "an added function without a later version node "
                          "(listio/listio.map): ${line}")
    endif()
  endforeach()
  # Every function the C header declares is exported: one left out of the
  # version script would be made local without a word. lio_main is the
  # program's own.
  file(READ ${HEADERS}/listio.h header)
  string(REGEX MATCHALL "\n[A-Za-z_][A-Za-z0-9_ ]*[ *]lio_[a-z0-9_]+\\("
         declarations "${header}")
  list(TRANSFORM declarations REPLACE ".*(lio_[a-z0-9_]+).$" "\\1")
  list(REMOVE_ITEM declarations lio_main)
  file(READ ${built} description)
  foreach(name IN LISTS declarations)
    if(NOT description MATCHES "<elf-symbol name='${name}' ")
      message(FATAL_ERROR "${name}, declared in listio.h, is not exported")
    endif()
  endforeach()
  list(LENGTH added added_count)
  list(LENGTH declarations declared_count)
  message(STATUS "liblistio.so.1: ${added_count} functions added to the first "
                 "release, nothing removed or changed; the ${declared_count} "
                 "functions of listio.h exported")
else()
  message(FATAL_ERROR "CHECK must be interface, symbols, additions or update")
endif()
