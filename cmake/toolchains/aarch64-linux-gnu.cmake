# Cross build for 64-bit Arm Linux. The test libraries come from Debian's
# arm64 multiarch packages (libgtest-dev:arm64, libmpfr-dev:arm64,
# libgmp-dev:arm64), and the tests run under user-mode emulation.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/require-tools.cmake)
listio_require_tools("g++-aarch64-linux-gnu libc6-dev-arm64-cross"
                     aarch64-linux-gnu-g++)
listio_require_tools("qemu-user" qemu-aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(LISTIO_TEST_PACKAGE_ARCH arm64)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu)
# Libraries and headers of the target only, from the multiarch directories;
# programs of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /usr/lib/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
