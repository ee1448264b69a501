# Cross build for 64-bit RISC-V Linux; the tests run under user-mode
# emulation. Debian bookworm has no riscv64 architecture, so there are no
# packages of the target's libraries at all: GoogleTest is built from
# Debian's sources (googletest, LISTIO_GTEST_SOURCE_DIR) and the MPFR tests
# are left to the other legs.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/require-tools.cmake)
listio_require_tools("g++-riscv64-linux-gnu libc6-dev-riscv64-cross"
                     riscv64-linux-gnu-g++)
listio_require_tools("qemu-user" qemu-riscv64)
set(CMAKE_CXX_COMPILER riscv64-linux-gnu-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-riscv64 -L /usr/riscv64-linux-gnu)
set(LISTIO_MPFR_ABSENT_BECAUSE
    "Debian bookworm has no riscv64 architecture, hence no MPFR for it")
set(CMAKE_FIND_ROOT_PATH /usr/riscv64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
