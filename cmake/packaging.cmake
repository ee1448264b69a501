# Installation and packaging. Three components, one Debian package each:
#   programs     the five programs and their manual pages          -> listio
#   runtime      the shared library liblistio.so.1                 -> liblistio1
#   development  headers, static libraries, the shared-link name,
#                the CMake package, the pkg-config file and the
#                section 3 manual page                             -> liblistio-dev
# find_package(listio) gives listio::listio (static), listio::shared and
# listio::main (the process entry point, static only).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Folders made by the installation get these permissions whatever the
# caller's umask, so that the packages do not depend on it.
set(listio_directory_permissions OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${listio_directory_permissions})
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${listio_directory_permissions})

if(LISTIO_BUILD_PROGRAMS)
  install(TARGETS ${LISTIO_PROGRAMS}
          RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
endif()

# Consumers name the entry-point library listio::main and the shared library
# listio::shared.
set_target_properties(listio_main PROPERTIES EXPORT_NAME main)
set(listio_exported listio listio_main)
if(TARGET listio_shared)
  set_target_properties(listio_shared PROPERTIES EXPORT_NAME shared)
  list(APPEND listio_exported listio_shared)
endif()

install(TARGETS ${listio_exported}
        EXPORT listioTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime
                NAMELINK_COMPONENT development
        PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
                      COMPONENT development)

# A stripped installation (the packages') also drops the compiler's
# identification from the ELF files, and the debug information from the
# static libraries, as Debian's own packages do.
if(CMAKE_STRIP AND CMAKE_OBJCOPY AND NOT WIN32 AND NOT APPLE)
  function(listio_install_strip component)
    set(files "${ARGN}")
    install(CODE "set(listio_strip \"${CMAKE_STRIP}\")
set(listio_objcopy \"${CMAKE_OBJCOPY}\")
set(listio_stripped \"${files}\")
include(\"${PROJECT_SOURCE_DIR}/cmake/install_strip.cmake\")"
            COMPONENT ${component})
  endfunction()
  set(programs "")
  foreach(name IN LISTS LISTIO_PROGRAMS)
    list(APPEND programs "${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${name}>")
  endforeach()
  listio_install_strip(programs ${programs})
  listio_install_strip(development
    "${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:listio>"
    "${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:listio_main>")
  if(TARGET listio_shared)
    listio_install_strip(runtime
      "${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:listio_shared>")
  endif()
endif()

set(LISTIO_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/listio)
install(EXPORT listioTargets
        NAMESPACE listio::
        DESTINATION ${LISTIO_CMAKE_DIR}
        COMPONENT development)
configure_package_config_file(
  ${CMAKE_CURRENT_LIST_DIR}/listioConfig.cmake.in
  ${PROJECT_BINARY_DIR}/listioConfig.cmake
  INSTALL_DESTINATION ${LISTIO_CMAKE_DIR})
write_basic_package_version_file(
  ${PROJECT_BINARY_DIR}/listioConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/listioConfig.cmake
              ${PROJECT_BINARY_DIR}/listioConfigVersion.cmake
        DESTINATION ${LISTIO_CMAKE_DIR}
        COMPONENT development)

# The pkg-config file names the prefix it is installed under, written when it
# is installed (`cmake --install --prefix` may differ from the configured
# one), so that pkg-config sees the system folders as such and leaves them
# out of its flags. A tree unpacked under another root is used through
# PKG_CONFIG_SYSROOT_DIR.
set(LISTIO_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
foreach(dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    set(LISTIO_PC_${dir} "${CMAKE_INSTALL_${dir}}")
  else()
    set(LISTIO_PC_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()
set(LISTIO_PC_PREFIX "@LISTIO_PC_PREFIX@")
configure_file(${CMAKE_CURRENT_LIST_DIR}/listio.pc.in
               ${PROJECT_BINARY_DIR}/listio.pc.in @ONLY)
install(CODE "
  set(LISTIO_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  configure_file(\"${PROJECT_BINARY_DIR}/listio.pc.in\"
                 \"${PROJECT_BINARY_DIR}/listio.pc\" @ONLY)"
        COMPONENT development)
install(FILES ${PROJECT_BINARY_DIR}/listio.pc
        DESTINATION ${LISTIO_PC_DIR}
        COMPONENT development)

# Every package carries the licence in Debian's copyright format and the
# changelog in Debian's format, both made from the files at the top of the
# source tree.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE listio_license)
string(REGEX REPLACE "^MIT License\n\n(Copyright \\(c\\) )?" "" listio_license
       "${listio_license}")
string(REGEX MATCH "^[^\n]*" listio_copyright_line "${listio_license}")
string(REGEX REPLACE "^[^\n]*\n\n" "" listio_license_text "${listio_license}")
string(REGEX REPLACE "\n+$" "" listio_license_text "${listio_license_text}")
string(REPLACE "\n\n" "\n.\n" listio_license_text "${listio_license_text}")
string(REPLACE "\n" "\n " listio_license_text "${listio_license_text}")
file(WRITE ${PROJECT_BINARY_DIR}/debian/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: listio

Files: *
Copyright: ${listio_copyright_line}
License: Expat
 ${listio_license_text}
")

set(LISTIO_MAINTAINER
    "listio maintainers <maintainers@users.noreply.c-seed-edcf1236.example>")
# The packages' changelog opens with the release they carry: a release
# without its entry would ship the previous release's notes as its own.
file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md listio_changelog_headings
     REGEX "^## ")
list(GET listio_changelog_headings 0 listio_newest_heading)
string(REPLACE "." "\\." listio_version_pattern "${PROJECT_VERSION}")
if(NOT listio_newest_heading MATCHES "^## ${listio_version_pattern} - ")
  message(FATAL_ERROR "CHANGELOG.md opens with '${listio_newest_heading}'; "
                      "release ${PROJECT_VERSION} needs its entry first")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
find_program(LISTIO_GZIP gzip)
set(listio_changelog ${PROJECT_BINARY_DIR}/debian/changelog.gz)
if(LISTIO_GZIP)
  add_custom_command(
    OUTPUT ${listio_changelog}
    COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/CHANGELOG.md
            -DOUT=${PROJECT_BINARY_DIR}/debian/changelog -DSOURCE=listio
            "-DMAINTAINER=${LISTIO_MAINTAINER}"
            -P ${CMAKE_CURRENT_LIST_DIR}/debian_changelog.cmake
    COMMAND ${LISTIO_GZIP} -9nf ${PROJECT_BINARY_DIR}/debian/changelog
    DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md
            ${CMAKE_CURRENT_LIST_DIR}/debian_changelog.cmake
    COMMENT "Debian changelog from CHANGELOG.md"
    VERBATIM)
  add_custom_target(listio_changelog ALL DEPENDS ${listio_changelog})
endif()

# Each package's documentation folder: /usr/share/doc/<package>.
set(listio_package_programs listio)
set(listio_package_runtime liblistio${PROJECT_VERSION_MAJOR})
set(listio_package_development liblistio-dev)
set(listio_components programs development)
if(TARGET listio_shared)
  list(APPEND listio_components runtime)
endif()
foreach(component IN LISTS listio_components)
  set(doc ${CMAKE_INSTALL_DATAROOTDIR}/doc/${listio_package_${component}})
  install(FILES ${PROJECT_BINARY_DIR}/debian/copyright
          DESTINATION ${doc} COMPONENT ${component})
  if(LISTIO_GZIP)
    install(FILES ${listio_changelog} DESTINATION ${doc}
            COMPONENT ${component})
  endif()
endforeach()

# What lintian would flag on purpose, each with its reason in the file: the
# programs are static (their start-up cost), the shared library ends the
# process (it is the programs' frame).
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides-listio
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
        RENAME listio COMPONENT programs)
if(TARGET listio_shared)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides-liblistio
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
          RENAME ${listio_package_runtime} COMPONENT runtime)
endif()

# Debian packages, one per component. The programs are linked statically, so
# their package depends on nothing; a build with LISTIO_STATIC_PROGRAMS=OFF
# should not be shipped this way.
if(PROJECT_IS_TOP_LEVEL)
  set(CPACK_PACKAGE_NAME listio)
  set(CPACK_PACKAGE_VENDOR "the listio authors")
  set(CPACK_PACKAGE_CONTACT "${LISTIO_MAINTAINER}")
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
  set(CPACK_COMPONENTS_ALL ${listio_components})
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_STRIP_FILES TRUE)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LISTIO_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

  set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME ${listio_package_programs})
  set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SHLIBDEPS OFF)
  set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION
      "small interactive console programs built on listio
letterband, rootiter, squareband, sumversus and najveci are small
interactive console programs. They prompt in Serbian, read values typed
at the prompt or piped in, and answer with fixed-width records: which
group a letter belongs to, a square root by iteration, the band of
k*k + k - 1, a sum against a product, and the largest of three numbers.
.
The manual page listio-reports(7) lists the run-time error reports they
can give.")

  set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${listio_package_runtime})
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
  # The long description both library packages begin with.
  set(listio_library_about
      "listio gives small interactive console programs output statements that
lay numbers out in fixed-width fields, free-form input statements with
separators, null values and repeat counts, fatal run-time error reports
and a STOP statement.
.")
  set(CPACK_DEBIAN_RUNTIME_DESCRIPTION
      "console list I/O for small programs - shared library
${listio_library_about}
This package holds the shared library.")
  # The symbols file lists every exported symbol with the release that
  # brought it; the ABI tests keep it true.
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
  # The loader's cache is refreshed by dpkg's ldconfig trigger. CPack also
  # writes maintainer scripts that call ldconfig themselves, which Debian no
  # longer wants: the post-build step takes them out again.
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA
      ${CMAKE_CURRENT_LIST_DIR}/debian-triggers/triggers
      ${CMAKE_CURRENT_LIST_DIR}/debian-symbols/symbols)
  set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_post_build.cmake)
  set(CPACK_LISTIO_RUNTIME_PACKAGE ${listio_package_runtime})

  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME ${listio_package_development})
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SHLIBDEPS OFF)
  set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
      "console list I/O for small programs - development files
${listio_library_about}
This package holds the C header listio.h and the C++ header listio.hpp,
the static libraries, the link to the shared library, a CMake package
(find_package(listio)), a pkg-config file and the manual page listio(3).")
  if(TARGET listio_shared)
    set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
        "${listio_package_runtime} (= ${PROJECT_VERSION})")
  endif()

  # Every timestamp in the packages is the source's own time (see
  # source_date_epoch.cmake), so that a package is the same bytes whenever
  # and wherever it is built.
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/source_date_epoch.cmake)
  set(CPACK_LISTIO_SOURCE_DIR ${PROJECT_SOURCE_DIR})

  set(CPACK_GENERATOR DEB)
  include(CPack)
endif()
