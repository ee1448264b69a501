# Builds the project in this folder in a scratch folder, taking listio in
# with HOW (fetch_content or add_subdirectory), runs its program, and checks
# that listio built nothing but its two static libraries for it: no tests,
# programs, tools, manual pages or shared library, no install rules, no
# GoogleTest needed, no warnings made errors and no install folder set in the
# parent's cache. Then the parent turns the programs, the shared library and
# the install rules on, and gets them.
#   cmake -DHOW=... -DSOURCE_DIR=... -DGENERATOR=... -DCXX_COMPILER=...
#         [-DTOOLCHAIN_FILE=...] [-DCXX_FLAGS=...] [-DLINKER_FLAGS=...]
#         -P check_consumer.cmake
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/../support/run_command.cmake)

execute_process(COMMAND mktemp -d -t listio-consumer.XXXXXX
                OUTPUT_VARIABLE work OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "no scratch folder")
endif()
set(build ${work}/build)

# A cross build's consumer is built with its toolchain.
set(toolchain_args)
if(TOOLCHAIN_FILE)
  set(toolchain_args -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE})
endif()

function(configure build)
  run(${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR} -B ${build}
      -G ${GENERATOR} ${toolchain_args}
      -DHOW=${HOW} -DLISTIO_SOURCE_DIR=${SOURCE_DIR}
      -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_BUILD_TYPE=Release
      -DCMAKE_CXX_FLAGS=${CXX_FLAGS} -DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}
      -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
      # The parent may not have GoogleTest at all.
      -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON ${ARGN})
endfunction()

configure(${build})
run(${CMAKE_COMMAND} --build ${build} -j2)

# The programs run as the installed examples do.
function(check_run program input expected_text)
  set(out_file ${work}/out.bin)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${input}"
                  COMMAND ${build}/${program}
                  RESULTS_VARIABLE codes OUTPUT_FILE ${out_file})
  file(READ ${out_file} out HEX)
  string(HEX "${expected_text}" expected)
  if(NOT codes STREQUAL "0;0" OR NOT out STREQUAL expected)
    message(FATAL_ERROR "${program}: exit codes ${codes}\n"
                        "output (hex) ${out}\nexpected (hex) ${expected}")
  endif()
endfunction()
check_run(app "1.5 4"
          "two numbers?\r\nsum       5.500000 product       6.000000\r\n")
check_run(mean "2 x 4"
          "numbers, then the end of input:\r\nnot a number, skipped\r\ncount                      2\r\nmean                         3.0\r\nsmallest                     2.0\r\nlargest                      4.0\r\n")

# Everything the build made that is a program, an object archive or a
# shared object (CMake's own probes under CMakeFiles aside), by its first
# bytes, and every manual page.
file(GLOB_RECURSE files LIST_DIRECTORIES FALSE ${build}/*)
set(made)
foreach(file IN LISTS files)
  if(file MATCHES "/CMakeFiles/")
    continue()
  endif()
  file(READ ${file} magic LIMIT 8 HEX)
  get_filename_component(name ${file} NAME)
  if(magic MATCHES "^7f454c46" OR magic STREQUAL "213c617263683e0a" OR
     name MATCHES "\\.[1-9](\\.gz)?$")
    list(APPEND made ${name})
  endif()
endforeach()
list(SORT made)
if(NOT made STREQUAL "app;liblistio.a;liblistio_main.a;mean")
  message(FATAL_ERROR "built besides the program and listio's static "
                      "libraries: ${made}")
endif()

# Nothing of listio's is installed with the parent.
run(${CMAKE_COMMAND} --install ${build} --prefix ${work}/installed)
file(GLOB_RECURSE installed ${work}/installed/*)
if(installed)
  message(FATAL_ERROR "installed with the parent: ${installed}")
endif()

file(READ ${build}/compile_commands.json commands)
if(commands MATCHES "-Werror")
  message(FATAL_ERROR "warnings made errors for the parent's compiler")
endif()
file(STRINGS ${build}/CMakeCache.txt libdir REGEX "^CMAKE_INSTALL_LIBDIR:")
if(libdir)
  message(FATAL_ERROR "the parent's cache was given ${libdir}")
endif()

# Each part is the parent's to turn on (configured only: the programs and
# the shared library are built by listio's own tests).
set(optioned ${work}/optioned)
configure(${optioned} -DLISTIO_BUILD_PROGRAMS=ON -DLISTIO_BUILD_SHARED=ON
          -DLISTIO_BUILD_MAN=ON -DLISTIO_INSTALL=ON)
run(${CMAKE_COMMAND} --build ${optioned} --target help)
foreach(target najveci listio_shared listio_man)
  if(NOT run_output MATCHES "(\\.\\.\\. |\n)${target}[:\n ]")
    message(FATAL_ERROR "LISTIO_* options on, but no target ${target}")
  endif()
endforeach()
file(GLOB_RECURSE install_scripts ${optioned}/cmake_install.cmake)
set(rules "")
foreach(script IN LISTS install_scripts)
  file(READ ${script} text)
  string(APPEND rules "${text}")
endforeach()
foreach(installed_file listio.pc najveci liblistio.so)
  string(FIND "${rules}" "${installed_file}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "LISTIO_INSTALL on, but ${installed_file} is not "
                        "installed")
  endif()
endforeach()

file(REMOVE_RECURSE ${work})
