# 32-bit x86 Linux, built with Debian's cross compiler (g++-i686-linux-gnu)
# and its default arithmetic: floats and doubles are computed on the x87 unit,
# in its 64-bit significand unless the precision control says otherwise. The
# programs and tests run natively on an x86-64 host.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/require-tools.cmake)
listio_require_tools("g++-i686-linux-gnu libc6-dev-i386-cross"
                     i686-linux-gnu-g++ i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
# For C programs built against the installed library.
set(CMAKE_C_COMPILER i686-linux-gnu-gcc)

# Test libraries (GoogleTest, MPFR, GMP) from Debian's i386 multiarch
# packages: libgtest-dev:i386, libmpfr-dev:i386, libgmp-dev:i386.
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(LISTIO_TEST_PACKAGE_ARCH i386)
