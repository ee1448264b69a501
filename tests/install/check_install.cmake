# One step of the installation test, run with cmake -P:
#   STEP=install        installs BUILD_DIR for INSTALL_PREFIX under the
#                       scratch root ROOT (DESTDIR) and checks what is there
#   STEP=cmake_package  builds examples/hello (C++), examples/hello_c (a
#                       C-only project) and examples/mean (C++, what 1.1
#                       added) with find_package(listio), the C one also
#                       against listio::shared
#   STEP=pkg_config     builds them with the flags from listio.pc, which link
#                       the shared library, read through the scratch root as
#                       PKG_CONFIG_SYSROOT_DIR
# Each example is run with its input on a pipe and its output compared.
cmake_minimum_required(VERSION 3.25)

# The files name the prefix they were installed for; they sit under a scratch
# root, as a package's files do before it is installed.
set(root ${ROOT})
set(install_prefix ${INSTALL_PREFIX})
set(prefix ${root}${install_prefix})
set(example ${SOURCE_DIR}/examples/hello)
set(example_c ${SOURCE_DIR}/examples/hello_c)
set(example_mean ${SOURCE_DIR}/examples/mean)

include(${CMAKE_CURRENT_LIST_DIR}/../support/run_command.cmake)

# Runs a program with `input` and a line end on a pipe and checks its exit
# code, its standard output byte for byte (captured output, read as text,
# would lose its CRs) and that it writes nothing to standard error.
function(check_run program input expected)
  set(out_file ${WORK_DIR}/out.bin)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${input}"
                  COMMAND ${program}
                  RESULTS_VARIABLE codes OUTPUT_FILE ${out_file}
                  ERROR_VARIABLE err)
  file(READ ${out_file} out HEX)
  string(HEX "${expected}" expected_hex)
  if(NOT codes STREQUAL "0;0" OR NOT out STREQUAL expected_hex OR
     NOT err STREQUAL "")
    message(FATAL_ERROR "${program}: exit codes ${codes}, errors [${err}]\n"
                        "output   (hex) ${out}\nexpected (hex) ${expected_hex}")
  endif()
endfunction()

# Both examples show the sum and the product of two reals.
function(check_hello program)
  check_run(${program} "1.5 4"
            "two numbers?\r\nsum       5.500000 product       6.000000\r\n")
endfunction()

function(check_hello_c program)
  check_run(${program} "1.5 4"
            "two numbers?\r\nsum       5.500000 product       6.000000\r\n")
endfunction()

# The mean of 2 and 4, the x between them skipped with the program's own
# line, and the end of the pipe ending the input.
function(check_mean program)
  check_run(${program} "2 x 4"
            "numbers, then the end of input:\r\nnot a number, skipped\r\ncount                      2\r\nmean                         3.0\r\nsmallest                     2.0\r\nlargest                      4.0\r\n")
endfunction()

# Whether a program takes the listio frame from the shared library: it needs
# liblistio.so.1 and defines none of the library's functions itself.
function(check_uses_shared program expected)
  execute_process(COMMAND readelf -d ${program} OUTPUT_VARIABLE dynamic
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "readelf -d ${program} failed")
  endif()
  string(FIND "${dynamic}" "[liblistio.so.1]" at)
  if(expected AND at EQUAL -1)
    message(FATAL_ERROR "${program} does not use liblistio.so.1:\n${dynamic}")
  elseif(NOT expected AND NOT at EQUAL -1)
    message(FATAL_ERROR "${program} uses liblistio.so.1 but should not")
  endif()
endfunction()

# The shared library's folder, for running programs linked against it.
file(GLOB shared_dirs ${prefix}/lib*/liblistio.so.1 ${prefix}/lib*/*/liblistio.so.1)
if(shared_dirs)
  list(GET shared_dirs 0 shared_lib)
  get_filename_component(shared_dir ${shared_lib} DIRECTORY)
  set(ENV{LD_LIBRARY_PATH} "${shared_dir}")
endif()

# The C compiler of a cross build's toolchain (its C++ one is CXX_COMPILER).
set(toolchain_args)
if(TOOLCHAIN_FILE)
  set(toolchain_args -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE})
  include(${TOOLCHAIN_FILE})
  set(c_compiler ${CMAKE_C_COMPILER})
endif()

# Configures, builds and finds one example built through the CMake package.
function(build_with_package source build name out)
  file(REMOVE_RECURSE ${build})
  run(${CMAKE_COMMAND} -S ${source} -B ${build} -G ${GENERATOR}
      ${toolchain_args}
      -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_BUILD_TYPE=Release
      -DCMAKE_CXX_FLAGS=${CXX_FLAGS} -DCMAKE_C_FLAGS=${CXX_FLAGS}
      -DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}
      -DCMAKE_PREFIX_PATH=${prefix}
      -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
      -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF ${ARGN})
  # The package must come from the scratch prefix, not from elsewhere on the
  # machine.
  file(STRINGS ${build}/CMakeCache.txt found REGEX "^listio_DIR:")
  string(FIND "${found}" "=${prefix}/" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "listio found elsewhere: ${found}")
  endif()
  run(${CMAKE_COMMAND} --build ${build} --config Release)
  file(GLOB_RECURSE programs ${build}/${name} ${build}/*/${name})
  list(GET programs 0 program)
  set(${out} ${program} PARENT_SCOPE)
endfunction()

if(STEP STREQUAL "install")
  file(REMOVE_RECURSE ${WORK_DIR})
  set(config_args)
  if(CONFIG)
    set(config_args --config ${CONFIG})
  endif()
  set(ENV{DESTDIR} ${root})
  run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${install_prefix}
      ${config_args})
  unset(ENV{DESTDIR})

  # Everything in its usual place, and nothing that points back into the
  # source or build tree.
  file(GLOB_RECURSE installed RELATIVE ${prefix} ${prefix}/*)
  foreach(path bin/letterband bin/rootiter bin/squareband bin/sumversus
               bin/najveci include/listio.h share/man/man1/najveci.1.gz
               share/man/man3/listio.3.gz share/man/man7/listio-reports.7.gz)
    if(NOT EXISTS ${prefix}/${path})
      message(FATAL_ERROR "not installed: ${path}\ninstalled: ${installed}")
    endif()
  endforeach()
  # Libraries go to lib, lib64 or a multiarch folder below lib.
  set(lib "lib[^/]*(/[^/]+-[^/]+)?")
  set(patterns "${lib}/liblistio\\.a" "${lib}/liblistio_main\\.a"
               "${lib}/cmake/listio/listioConfig\\.cmake"
               "${lib}/cmake/listio/listioConfigVersion\\.cmake"
               "${lib}/pkgconfig/listio\\.pc")
  if(SHARED)
    # The library's file is named after the release, VERSION.
    string(REPLACE "." "\\." version_pattern "${VERSION}")
    list(APPEND patterns "${lib}/liblistio\\.so" "${lib}/liblistio\\.so\\.1"
                         "${lib}/liblistio\\.so\\.${version_pattern}")
  endif()
  string(HEX "${SOURCE_DIR}" source_hex)
  string(HEX "${BUILD_DIR}" build_hex)
  foreach(pattern IN LISTS patterns)
    set(found)
    foreach(path IN LISTS installed)
      if(path MATCHES "^${pattern}$")
        set(found ${path})
      endif()
    endforeach()
    if(NOT found)
      message(FATAL_ERROR "not installed: ${pattern}\ninstalled: ${installed}")
    endif()
    # No installed file, libraries and their debug information included,
    # names the source or build tree. Sanitizer and coverage builds are not
    # for shipping: their instrumentation records the source paths it
    # reports, so only their text files are checked.
    if(CXX_FLAGS MATCHES "-fsanitize|--coverage" AND
       NOT found MATCHES "\\.(cmake|pc)$")
      continue()
    endif()
    file(READ ${prefix}/${found} bytes HEX)
    foreach(tree source build)
      string(FIND "${bytes}" "${${tree}_hex}" at)
      if(NOT at EQUAL -1)
        message(FATAL_ERROR "${found} names the ${tree} tree")
      endif()
    endforeach()
  endforeach()
  # The pkg-config file names the prefix it was installed for, so that
  # pkg-config recognises the system folders.
  file(GLOB pc_files ${prefix}/lib*/pkgconfig/listio.pc
                     ${prefix}/lib*/*/pkgconfig/listio.pc)
  file(STRINGS "${pc_files}" pc_prefix REGEX "^prefix=")
  if(NOT pc_prefix STREQUAL "prefix=${install_prefix}")
    message(FATAL_ERROR "listio.pc says ${pc_prefix}, installed for "
                        "${install_prefix}")
  endif()
  # An installed program runs.
  check_run(${prefix}/bin/najveci "1 2 3"
            "Unesi brojeve\r\nc je najveci       3.000000\r\n")

elseif(STEP STREQUAL "cmake_package")
  build_with_package(${example} ${WORK_DIR}/hello-cmake hello program)
  check_hello(${program})
  # A C-only project links the static library with what it needs (the maths
  # library included) from the package alone.
  build_with_package(${example_c} ${WORK_DIR}/hello-c-cmake hello_c program)
  check_hello_c(${program})
  check_uses_shared(${program} FALSE)
  build_with_package(${example_mean} ${WORK_DIR}/mean-cmake mean program)
  check_mean(${program})
  if(shared_dirs)
    build_with_package(${example_c} ${WORK_DIR}/hello-c-cmake-shared hello_c
                       program -DHELLO_SHARED=ON)
    check_hello_c(${program})
    check_uses_shared(${program} TRUE)
  endif()

elseif(STEP STREQUAL "pkg_config")
  find_program(pkg_config NAMES pkg-config pkgconf)
  if(NOT pkg_config)
    message("SKIP: pkg-config is not installed")
    return()
  endif()
  file(GLOB pc_dirs ${prefix}/lib*/pkgconfig ${prefix}/lib*/*/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "${pc_dirs}")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "${root}")
  execute_process(COMMAND ${pkg_config} --cflags --libs listio
                  RESULT_VARIABLE rc OUTPUT_VARIABLE flags
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pkg-config does not find listio in ${pc_dirs}")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(build ${WORK_DIR}/hello-pkg-config)
  file(MAKE_DIRECTORY ${build})
  separate_arguments(build_flags UNIX_COMMAND "${CXX_FLAGS} ${LINKER_FLAGS}")
  run(${CXX_COMPILER} -std=c++20 -O2 ${build_flags} -o ${build}/hello
      ${example}/main.cpp ${flags})
  check_hello(${build}/hello)
  # What 1.1 added, from the shared library: its new functions are exported.
  run(${CXX_COMPILER} -std=c++20 -O2 ${build_flags} -o ${build}/mean
      ${example_mean}/main.cpp ${flags})
  check_mean(${build}/mean)
  if(NOT c_compiler)
    find_program(c_compiler NAMES cc gcc clang)
  endif()
  if(c_compiler)
    run(${c_compiler} -O2 ${build_flags} -o ${build}/hello_c
        ${example_c}/main.c ${flags})
    check_hello_c(${build}/hello_c)
  endif()
  if(shared_dirs)
    check_uses_shared(${build}/hello TRUE)
    check_uses_shared(${build}/mean TRUE)
  endif()

else()
  message(FATAL_ERROR "unknown STEP '${STEP}'")
endif()
