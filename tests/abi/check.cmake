# Compares the built liblistio.so.1 with the committed description of its
# interface, or writes that description anew (CHECK=update). Run by
# tests/abi/abi.cmake with cmake -P.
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
  execute_process(COMMAND ${GENSYMBOLS} ${gensymbols_args} -O${WORK}/symbols
                  WORKING_DIRECTORY ${WORK} OUTPUT_QUIET ERROR_QUIET
                  COMMAND_ERROR_IS_FATAL ANY)
  # The generated file, with the field that names the development package.
  file(STRINGS ${WORK}/symbols lines)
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
if(CHECK STREQUAL "interface")
  execute_process(COMMAND ${ABIDW} ${abidw_args} --out-file ${WORK}/built.abi
                          ${LIBRARY}
                  COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${ABIDIFF} ${BASELINE} ${WORK}/built.abi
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
else()
  message(FATAL_ERROR "CHECK must be interface, symbols or update")
endif()
