# Run by CPack after the Debian packages are built (CPACK_POST_BUILD_SCRIPTS):
# takes the postinst and postrm that call ldconfig out of the shared library's
# package, whose ldconfig trigger does that work, and rebuilds the package.
find_program(dpkg_deb dpkg-deb REQUIRED)
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name ${deb} NAME)
  if(NOT name MATCHES "^${CPACK_LISTIO_RUNTIME_PACKAGE}_.*\\.deb$")
    continue()
  endif()
  set(tree ${CPACK_TOPLEVEL_DIRECTORY}/runtime-rebuild)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND ${dpkg_deb} -R ${deb} ${tree}
                  COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE ${tree}/DEBIAN/postinst ${tree}/DEBIAN/postrm)
  execute_process(COMMAND ${dpkg_deb} --root-owner-group -Zxz -b ${tree} ${deb}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
endforeach()
