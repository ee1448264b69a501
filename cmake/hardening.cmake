# Compiler and linker hardening for everything shipped: the library (static
# and shared), the entry-point library and the programs. Each measure is
# tried against the target's own toolchain and used only where it takes:
#
#   -fstack-protector-strong    a canary in every function with a local array
#                               or a local whose address escapes
#   -fstack-clash-protection    probes every page of a large stack allocation
#                               (not on Windows, which always does)
#   -fcf-protection=full        x86 only: branch targets and returns marked
#                               for control-flow enforcement
#   -D_FORTIFY_SOURCE=3         checked string and memory calls where sizes
#                               are known; optimised builds only, since the
#                               headers warn without optimisation and our
#                               warnings are errors
#   -z relro -z now             relocations read-only after loading, all
#                               symbols bound at start (ELF linkers)
#
# A measure whose checks call into a support library the toolchain does not
# link by default (mingw's libssp) is used with that library, which the
# static library then names for whoever links it.
#
# listio_harden(<target>...) gives the targets what was found.
include_guard(GLOBAL)
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)

# A function the checks below must instrument: a local array the size of
# which the compiler knows, filled from a string it does not.
set(listio_hardening_probe [[
#include <cstring>
int first(const char *p);
int copy_first(const char *s) {
  char b[64];
  std::strcpy(b, s);
  return first(b);
}
int first(const char *p) { return p[0]; }
int main(int argc, char **argv) { return argc > 1 ? copy_first(argv[1]) : 0; }
]])

set(LISTIO_HARDENING_COMPILE "")
set(LISTIO_HARDENING_OPTIMISED "")
set(LISTIO_HARDENING_LINK "")
set(LISTIO_HARDENING_LIBRARIES "")

# Off only to measure what the hardening costs.
option(LISTIO_HARDENING "Harden the library and the programs" ON)
if(NOT LISTIO_HARDENING)
  message(STATUS "Hardening: off")
  function(listio_harden)
  endfunction()
  return()
endif()

# listio_hardening_try(<result> <options>): whether code compiled with the
# options (and without a warning) links, by itself or with libssp. Sets
# <result> to FALSE, TRUE, or "ssp" when it needs that library.
function(listio_hardening_try result)
  string(MAKE_C_IDENTIFIER "listio_hardening${ARGN}" id)
  set(CMAKE_REQUIRED_QUIET ON)
  # Compile options only, so that the link is the one a consumer of the
  # static library makes, without them.
  set(CMAKE_REQUIRED_DEFINITIONS -Werror ${ARGN})
  check_cxx_source_compiles("${listio_hardening_probe}" ${id})
  if(${id})
    set(${result} TRUE PARENT_SCOPE)
    return()
  endif()
  set(CMAKE_REQUIRED_LIBRARIES ssp)
  check_cxx_source_compiles("${listio_hardening_probe}" ${id}_ssp)
  if(${id}_ssp)
    set(${result} ssp PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

macro(listio_hardening_take list found)
  if(${found})
    list(APPEND ${list} ${ARGN})
    if(${found} STREQUAL "ssp")
      list(APPEND LISTIO_HARDENING_LIBRARIES ssp)
    endif()
  endif()
endmacro()

listio_hardening_try(found -fstack-protector-strong)
listio_hardening_take(LISTIO_HARDENING_COMPILE found -fstack-protector-strong)

# Windows probes every page of a large frame anyway (the compiler calls
# ___chkstk_ms for it), and mingw's compiler fails internally on some of our
# functions when asked for the clash probes as well.
if(NOT WIN32)
  listio_hardening_try(found -fstack-clash-protection)
  listio_hardening_take(LISTIO_HARDENING_COMPILE found -fstack-clash-protection)
endif()

if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86|x86)$")
  listio_hardening_try(found -fcf-protection=full)
  listio_hardening_take(LISTIO_HARDENING_COMPILE found -fcf-protection=full)
endif()

# A toolchain may define _FORTIFY_SOURCE itself; ours replaces it. Level 3
# needs a newer compiler than level 2.
foreach(level 3 2)
  set(fortify -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=${level})
  listio_hardening_try(found -O2 ${fortify})
  if(found)
    listio_hardening_take(LISTIO_HARDENING_OPTIMISED found ${fortify})
    break()
  endif()
endforeach()

foreach(option relro now)
  check_linker_flag(CXX "LINKER:-z,${option}" listio_hardening_z_${option})
  if(listio_hardening_z_${option})
    list(APPEND LISTIO_HARDENING_LINK "LINKER:-z,${option}")
  endif()
endforeach()
list(REMOVE_DUPLICATES LISTIO_HARDENING_LIBRARIES)

string(JOIN " " listio_hardening_said ${LISTIO_HARDENING_COMPILE}
       ${LISTIO_HARDENING_OPTIMISED} ${LISTIO_HARDENING_LINK}
       ${LISTIO_HARDENING_LIBRARIES})
string(REPLACE "LINKER:-z," "-z " listio_hardening_said
       "${listio_hardening_said}")
message(STATUS "Hardening: ${listio_hardening_said} "
               "(_FORTIFY_SOURCE in optimised builds only)")

function(listio_harden)
  set(optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE ${LISTIO_HARDENING_COMPILE}
      "$<${optimised}:${LISTIO_HARDENING_OPTIMISED}>")
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|SHARED_LIBRARY)$")
      target_link_options(${target} PRIVATE ${LISTIO_HARDENING_LINK})
    endif()
    if(LISTIO_HARDENING_LIBRARIES AND NOT type STREQUAL "OBJECT_LIBRARY")
      target_link_libraries(${target} PUBLIC ${LISTIO_HARDENING_LIBRARIES})
    endif()
  endforeach()
endfunction()
