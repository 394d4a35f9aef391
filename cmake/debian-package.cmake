# What `cmake --install` puts beside the program on Unix (the examples and
# the copyright file, under share/doc/taviron), and the Debian package made
# from it by `cpack -G DEB` in the release build: the program, its manual
# page, the examples and the copyright file, depending on the shared
# libraries the program links as dpkg-shlibdeps finds them.
include(GNUInstallDirs)
install(FILES ${PROJECT_SOURCE_DIR}/doc/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/examples/demo.mnu ${PROJECT_SOURCE_DIR}/examples/demo.bat
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/examples/demo.sh DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

set(CPACK_PACKAGE_NAME taviron)
set(CPACK_PACKAGE_VENDOR "The TAVIRON project")
set(CPACK_PACKAGE_CONTACT "The TAVIRON project")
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
