# Cross build for 64-bit little-endian POWER Linux. The test libraries come
# from Debian's ppc64el multiarch packages (libgtest-dev:ppc64el,
# libmpfr-dev:ppc64el, libgmp-dev:ppc64el), and the tests run under user-mode
# emulation.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/require-tools.cmake)
listio_require_tools("g++-powerpc64le-linux-gnu libc6-dev-ppc64el-cross"
                     powerpc64le-linux-gnu-g++)
listio_require_tools("qemu-user" qemu-ppc64le)
set(CMAKE_CXX_COMPILER powerpc64le-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE powerpc64le-linux-gnu)
set(LISTIO_TEST_PACKAGE_ARCH ppc64el)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-ppc64le -L /usr/powerpc64le-linux-gnu)
# Libraries and headers of the target only, from the multiarch directories;
# programs of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/powerpc64le-linux-gnu
                         /usr/lib/powerpc64le-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
