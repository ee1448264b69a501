# 32-bit x86 Linux, built with Debian's cross compiler (g++-i686-linux-gnu).
# The programs and tests run natively on an x86-64 host.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
# For C programs built against the installed library.
set(CMAKE_C_COMPILER i686-linux-gnu-gcc)

# SSE2 arithmetic, so that each float and double operation rounds once to
# its own precision, as on x86-64; the x87 unit would round to its 64-bit
# significand first and then again on every store.
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")

# Test libraries (GoogleTest, MPFR, GMP) from Debian's i386 multiarch
# packages: libgtest-dev:i386, libmpfr-dev:i386, libgmp-dev:i386.
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
