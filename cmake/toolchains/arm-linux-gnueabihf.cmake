# Cross build for 32-bit Arm Linux, hard-float ABI (its arithmetic takes no
# trap enables, so faults are found from the flags). The test libraries come
# from Debian's armhf multiarch packages (libgtest-dev:armhf, libmpfr-dev:armhf,
# libgmp-dev:armhf), and the tests run under user-mode emulation.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
include(${CMAKE_CURRENT_LIST_DIR}/require-tools.cmake)
listio_require_tools("g++-arm-linux-gnueabihf libc6-dev-armhf-cross"
                     arm-linux-gnueabihf-g++)
listio_require_tools("qemu-user" qemu-arm)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)
set(LISTIO_TEST_PACKAGE_ARCH armhf)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -L /usr/arm-linux-gnueabihf)
# Libraries and headers of the target only, from the multiarch directories;
# programs of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/arm-linux-gnueabihf /usr/lib/arm-linux-gnueabihf)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
