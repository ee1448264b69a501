# Shared by the cross toolchains of Linux targets whose test libraries come
# from Debian's multiarch packages (libgtest-dev:<arch>, libmpfr-dev:<arch>,
# libgmp-dev:<arch>) and whose tests run under user-mode emulation.
#
#   listio_multiarch_emulated(<triple> <processor> <Debian arch> <qemu program>)
include(${CMAKE_CURRENT_LIST_DIR}/require-tools.cmake)
macro(listio_multiarch_emulated triple processor debian_arch qemu)
  set(CMAKE_SYSTEM_NAME Linux)
  set(CMAKE_SYSTEM_PROCESSOR ${processor})
  listio_require_tools("g++-${triple} libc6-dev-${debian_arch}-cross"
                       ${triple}-g++)
  listio_require_tools("qemu-user" ${qemu})
  set(CMAKE_CXX_COMPILER ${triple}-g++)
  set(CMAKE_LIBRARY_ARCHITECTURE ${triple})
  set(LISTIO_TEST_PACKAGE_ARCH ${debian_arch})
  set(CMAKE_CROSSCOMPILING_EMULATOR ${qemu} -L /usr/${triple})
  # Libraries and headers of the target only, from the multiarch
  # directories; programs of the build machine.
  set(CMAKE_FIND_ROOT_PATH /usr/${triple} /usr/lib/${triple})
  set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
endmacro()
