# Cross build for 64-bit Arm Linux; the tests run under user-mode emulation.
include(${CMAKE_CURRENT_LIST_DIR}/multiarch-emulated.cmake)
listio_multiarch_emulated(aarch64-linux-gnu aarch64 arm64 qemu-aarch64)
