# What `cmake --install` puts beside the program on Unix (the examples, the
# copyright file and a changelog, under share/doc/taviron), and the Debian
# package made from it by `cpack -G DEB` (the "debian" preset): the program,
# its manual page, the examples, the copyright file and the changelog,
# depending on the shared libraries the program links as dpkg-shlibdeps
# finds them. Manual page and changelog are installed gzip-compressed, as
# Debian policy asks.
include(GNUInstallDirs)

# The package's maintainer. The default is a placeholder on a domain reserved
# for examples, so that no stranger receives mail; a packager who ships the
# package sets their own name and address.
set(TAVIRON_PACKAGE_MAINTAINER "TAVIRON authors <taviron@example.org>"
    CACHE STRING "Maintainer of the Debian package: Name <address>")

# A one-entry Debian changelog for this version, dated at configure time (or
# at SOURCE_DATE_EPOCH when set, for reproducible packages).
string(TIMESTAMP changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(compressed_dir ${PROJECT_BINARY_DIR}/compressed-docs)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian-changelog.in ${compressed_dir}/source/changelog
               @ONLY)

# Each file copied and compressed with gzip's best compression and no time
# stamp inside (-9n), as Debian's tools compress documentation.
set(compressed_files)
foreach(source ${PROJECT_SOURCE_DIR}/doc/taviron.1 ${compressed_dir}/source/changelog)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${compressed_dir}/${name}.gz
                     COMMAND ${CMAKE_COMMAND} -E copy ${source} ${compressed_dir}/${name}
                     COMMAND gzip -9nf ${compressed_dir}/${name}
                     DEPENDS ${source} VERBATIM)
  list(APPEND compressed_files ${compressed_dir}/${name}.gz)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${compressed_files})

install(FILES ${compressed_dir}/taviron.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/doc/copyright ${compressed_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/examples/demo.mnu ${PROJECT_SOURCE_DIR}/examples/demo.bat
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/examples/demo.sh DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

set(CPACK_PACKAGE_NAME taviron)
set(CPACK_PACKAGE_VENDOR "The TAVIRON authors")
set(CPACK_PACKAGE_CONTACT "${TAVIRON_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "menu for shell scripts, chosen entry as exit status")
set(CPACK_PACKAGE_DESCRIPTION "taviron shows the lines of a menu file as a framed text-mode menu on the
terminal, lets the user choose one with the keys or the mouse, and exits
with the chosen line's number for the calling script to test. It can
remember the last choice of up to 256 menus in a save file.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)
