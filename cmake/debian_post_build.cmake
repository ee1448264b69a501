# Run by CPack after the Debian packages are built (CPACK_POST_BUILD_SCRIPTS):
# unpacks and rebuilds each package with dpkg-deb, so that its bytes depend on
# nothing of the machine or the moment: CPack's archives carry the modes its
# own files got from the umask, and its folders too; the rebuilt ones have
# fixed modes, and dpkg-deb takes every timestamp from SOURCE_DATE_EPOCH,
# which CPack's project configuration has set. On the way, the shared
# library's package loses the postinst and postrm that call ldconfig, as its
# ldconfig trigger does that work.
find_program(dpkg_deb dpkg-deb REQUIRED)
set(folder_mode OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
set(file_mode OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name ${deb} NAME)
  if(NOT name MATCHES "\\.deb$")
    continue()
  endif()
  set(tree ${CPACK_TOPLEVEL_DIRECTORY}/rebuild)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND ${dpkg_deb} -R ${deb} ${tree}
                  COMMAND_ERROR_IS_FATAL ANY)
  if(name MATCHES "^${CPACK_LISTIO_RUNTIME_PACKAGE}_")
    file(REMOVE ${tree}/DEBIAN/postinst ${tree}/DEBIAN/postrm)
  endif()
  file(GLOB_RECURSE entries LIST_DIRECTORIES true ${tree}/*)
  foreach(entry IN ITEMS ${tree} LISTS entries)
    if(IS_DIRECTORY ${entry} AND NOT IS_SYMLINK ${entry})
      file(CHMOD ${entry} PERMISSIONS ${folder_mode})
    endif()
  endforeach()
  file(GLOB control ${tree}/DEBIAN/*)
  file(CHMOD ${control} PERMISSIONS ${file_mode})
  execute_process(COMMAND ${dpkg_deb} --root-owner-group -Zxz -b ${tree} ${deb}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
endforeach()
