# The interface of liblistio.so.1 is kept by two tests labelled `abi`, run in
# x86-64 Linux builds, whose ABI the committed baseline describes:
#   abi.interface  the functions and the types they take, from the library's
#                  debug information, against liblistio.so.1.abi (abidiff)
#   abi.symbols    the exported symbols and their version node, against the
#                  Debian package's symbols file (dpkg-gensymbols)
#   abi.additions  against the first release's description,
#                  liblistio.so.1.0.abi, which stays as it is: only added
#                  functions, each under a later version node, and every
#                  function of listio.h exported
# Any difference from the baseline fails, additions included: an intended
# change updates both files in the same commit, with the target
# listio_abi_baseline.
if(NOT (TARGET listio_shared AND CMAKE_SYSTEM_NAME STREQUAL "Linux"
        AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$"))
  return()
endif()
find_program(LISTIO_ABIDW abidw)
find_program(LISTIO_ABIDIFF abidiff)
if(NOT LISTIO_ABIDW OR NOT LISTIO_ABIDIFF)
  message(FATAL_ERROR "The ABI tests need abidw and abidiff "
                      "(apt-get install abigail-tools)")
endif()
find_program(LISTIO_DPKG_GENSYMBOLS dpkg-gensymbols)
if(NOT LISTIO_DPKG_GENSYMBOLS)
  message(FATAL_ERROR "The ABI tests need dpkg-gensymbols "
                      "(apt-get install dpkg-dev)")
endif()

# abidiff sees the types a function takes only in debug information, so the
# library is compiled with it whatever the build type (it changes no code).
target_compile_options(listio_objects PRIVATE -g)

set(listio_abi_args
  -DABIDW=${LISTIO_ABIDW} -DABIDIFF=${LISTIO_ABIDIFF}
  -DGENSYMBOLS=${LISTIO_DPKG_GENSYMBOLS}
  -DLIBRARY=$<TARGET_FILE:listio_shared>
  -DHEADERS=${PROJECT_SOURCE_DIR}/include
  -DBASELINE=${CMAKE_CURRENT_LIST_DIR}/liblistio.so.1.abi
  -DFIRST_RELEASE=${CMAKE_CURRENT_LIST_DIR}/liblistio.so.1.0.abi
  -DSYMBOLS=${PROJECT_SOURCE_DIR}/cmake/debian-symbols/symbols
  -DPACKAGE=liblistio${PROJECT_VERSION_MAJOR}
  -DDEV_PACKAGE=liblistio-dev
  -DVERSION=${PROJECT_VERSION}
  -DWORK=${CMAKE_CURRENT_BINARY_DIR}/abi)
foreach(check interface symbols additions)
  add_test(NAME abi.${check}
           COMMAND ${CMAKE_COMMAND} -DCHECK=${check} ${listio_abi_args}
                   -P ${CMAKE_CURRENT_LIST_DIR}/check.cmake)
  set_tests_properties(abi.${check} PROPERTIES LABELS abi)
endforeach()
add_custom_target(listio_abi_baseline
  COMMAND ${CMAKE_COMMAND} -DCHECK=update ${listio_abi_args}
          -P ${CMAKE_CURRENT_LIST_DIR}/check.cmake
  DEPENDS listio_shared
  COMMENT "Writing the ABI baseline and the symbols file from this build"
  VERBATIM)
