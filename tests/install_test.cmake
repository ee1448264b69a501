# The installed tree: `cmake --install` of this build for /usr/local under a
# scratch root, then the examples under examples/hello (C++) and
# examples/hello_c (C) built against it, through the CMake package and
# through pkg-config, and run with their input on a pipe. The builds share the installation as a fixture.
set(listio_install_work ${CMAKE_CURRENT_BINARY_DIR}/install_test)
set(listio_install_root ${listio_install_work}/root)
set(listio_install_prefix /usr/local)
set(listio_install_args
    -DBUILD_DIR=${PROJECT_BINARY_DIR}
    -DROOT=${listio_install_root}
    -DINSTALL_PREFIX=${listio_install_prefix}
    -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
    -DVERSION=${PROJECT_VERSION}
    -DWORK_DIR=${listio_install_work}
    -DCONFIG=$<CONFIG>
    -DSHARED=$<TARGET_EXISTS:listio_shared>
    -DGENERATOR=${CMAKE_GENERATOR}
    -DCXX_COMPILER=${CMAKE_CXX_COMPILER}
    # A cross build's examples are built with its toolchain.
    -DTOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
    # A consumer of static libraries built with sanitizers must link their
    # run-time too: the example is built with this build's flags.
    -DCXX_FLAGS=${CMAKE_CXX_FLAGS}
    -DLINKER_FLAGS=${CMAKE_EXE_LINKER_FLAGS})
set(listio_install_script ${CMAKE_CURRENT_LIST_DIR}/install/check_install.cmake)

add_test(NAME install.into_prefix
         COMMAND ${CMAKE_COMMAND} ${listio_install_args} -DSTEP=install
                 -P ${listio_install_script})
set_tests_properties(install.into_prefix PROPERTIES
  FIXTURES_SETUP listio_installed TIMEOUT 120)

add_test(NAME install.cmake_package
         COMMAND ${CMAKE_COMMAND} ${listio_install_args} -DSTEP=cmake_package
                 -P ${listio_install_script})
add_test(NAME install.pkg_config
         COMMAND ${CMAKE_COMMAND} ${listio_install_args} -DSTEP=pkg_config
                 -P ${listio_install_script})
set_tests_properties(install.cmake_package install.pkg_config PROPERTIES
  FIXTURES_REQUIRED listio_installed TIMEOUT 300)
set_tests_properties(install.pkg_config PROPERTIES
  SKIP_REGULAR_EXPRESSION "SKIP: pkg-config is not installed")

# The pkg-config build needs pkg-config (Debian: pkgconf); without it the
# test says it is skipped, and configuring says why.
find_program(LISTIO_PKG_CONFIG NAMES pkg-config pkgconf)
if(NOT LISTIO_PKG_CONFIG)
  message(STATUS "pkg-config not found (install pkgconf): the test "
                 "install.pkg_config will be skipped")
endif()
