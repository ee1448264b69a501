# 32-bit x86 Linux as in i686-linux-gnu-x87.cmake, with SSE2 arithmetic, so
# that each float and double operation rounds once to its own precision, as
# on x86-64; the x87 unit would round to its 64-bit significand first and then
# again on every store.
include(${CMAKE_CURRENT_LIST_DIR}/i686-linux-gnu-x87.cmake)
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
