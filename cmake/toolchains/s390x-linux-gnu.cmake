# Cross build for 64-bit IBM Z Linux, the big-endian leg; the tests run under
# user-mode emulation. Debian's s390x C library cannot always be installed
# beside the host's (a security update of one lands before the other's), so
# nothing of the target is installed as a package: GoogleTest is built from
# Debian's sources (googletest, LISTIO_GTEST_SOURCE_DIR), and MPFR and GMP
# are unpacked from their packages into target-libs/ in the build folder by
# cmake/toolchains/unpack-target-libs.sh.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
include(${CMAKE_CURRENT_LIST_DIR}/require-tools.cmake)
listio_require_tools("g++-s390x-linux-gnu libc6-dev-s390x-cross"
                     s390x-linux-gnu-g++)
listio_require_tools("qemu-user" qemu-s390x)
set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-s390x -L /usr/s390x-linux-gnu)
set(LISTIO_TARGET_LIBS_COMMAND "cmake/toolchains/unpack-target-libs.sh \
s390x ${CMAKE_BINARY_DIR}/target-libs")
# Libraries and headers of the target only: the cross compiler's own and the
# unpacked MPFR and GMP; programs of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/s390x-linux-gnu ${CMAKE_BINARY_DIR}/target-libs)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
