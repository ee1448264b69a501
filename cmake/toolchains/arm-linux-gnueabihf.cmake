# Cross build for 32-bit Arm Linux, hard-float ABI (its arithmetic takes no
# trap enables, so faults are found from the flags); the tests run under
# user-mode emulation.
include(${CMAKE_CURRENT_LIST_DIR}/multiarch-emulated.cmake)
listio_multiarch_emulated(arm-linux-gnueabihf armv7l armhf qemu-arm)
