# Part of the installation (install(CODE) in packaging.cmake): when it is a
# stripped one, drops the compiler's identification (.comment) from the
# installed ELF files, and the debug information from the static libraries.
# listio_stripped lists the files relative to the prefix.
if(NOT CMAKE_INSTALL_DO_STRIP)
  return()
endif()
foreach(file IN LISTS listio_stripped)
  set(path "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${file}")
  if(path MATCHES "[.]a$")
    execute_process(COMMAND ${listio_strip} --strip-debug
                            --remove-section=.comment
                            --enable-deterministic-archives ${path}
                    COMMAND_ERROR_IS_FATAL ANY)
  else()
    execute_process(COMMAND ${listio_objcopy} --remove-section=.comment
                            ${path}
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
