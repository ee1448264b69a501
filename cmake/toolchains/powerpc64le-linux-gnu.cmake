# Cross build for 64-bit little-endian POWER Linux; the tests run under
# user-mode emulation.
include(${CMAKE_CURRENT_LIST_DIR}/multiarch-emulated.cmake)
listio_multiarch_emulated(powerpc64le-linux-gnu ppc64le ppc64el qemu-ppc64le)
