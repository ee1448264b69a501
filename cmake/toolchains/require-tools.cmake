# Shared by the cross toolchains: a tool the target needs that the build
# machine lacks stops the configuration with the Debian packages that provide
# it, in place of CMake's bare "not found in the PATH" once the compiler is
# looked for.
#
#   listio_require_tools("<packages>" <program>...)
function(listio_require_tools packages)
  foreach(program ${ARGN})
    if(IS_ABSOLUTE "${program}")
      set(found "")
      if(EXISTS "${program}")
        set(found "${program}")
      endif()
    else()
      find_program(found ${program} NO_CACHE NO_CMAKE_FIND_ROOT_PATH)
    endif()
    if(NOT found)
      message(FATAL_ERROR "${program} is not installed; this target needs "
                          "the Debian packages: ${packages}")
    endif()
  endforeach()
endfunction()
