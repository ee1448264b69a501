# Cross build for 32-bit Windows with mingw-w64 (its POSIX thread model, which
# GoogleTest needs) and the compiler's default x87 arithmetic, the platform
# the system was made for; the tests run under 32-bit wine in a prefix of
# their own in the build folder, as a 64-bit prefix cannot run as a 32-bit
# one.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
include(${CMAKE_CURRENT_LIST_DIR}/require-tools.cmake)
listio_require_tools("g++-mingw-w64-i686-posix"
                     i686-w64-mingw32-gcc-posix i686-w64-mingw32-g++-posix)
listio_require_tools("wine32:i386 (after dpkg --add-architecture i386)"
                     /usr/lib/wine/wine)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_CROSSCOMPILING_EMULATOR env WINEARCH=win32
    WINEPREFIX=${CMAKE_BINARY_DIR}/wine WINEDEBUG=-all /usr/lib/wine/wine)
set(LISTIO_MPFR_ABSENT_BECAUSE "Debian builds no MPFR for mingw-w64")
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
