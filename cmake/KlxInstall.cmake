# The installed program: `cmake --install build` (prefix /usr/local unless --prefix says
# otherwise; DESTDIR honoured) puts
#   bin/klx                  the program
#   share/klx/KLXHELP.HLP    its help, and share/klx/KLX.TXT, the text the help page names
#   share/man/man1/klx.1     the manual page
#   share/doc/klx/           README.md and LICENSE
# The folder share/klx/ beside bin/ is what tells the program it is installed: it then
# keeps each user's files in ~/.config/klx/ (app/program_files.h).
include(GNUInstallDirs)

install(TARGETS klx RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/KLXHELP.HLP ${PROJECT_SOURCE_DIR}/doc/KLX.TXT
        DESTINATION ${CMAKE_INSTALL_DATADIR}/klx)
install(FILES ${PROJECT_SOURCE_DIR}/doc/klx.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/klx)

# The Debian package (scripts/package.sh): klx_<version>_<arch>.deb with the files above
# under /usr, its dependencies read from the shared libraries klx links (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME klx)
set(CPACK_PACKAGE_VERSION ${KLX_VERSION})
set(CPACK_PACKAGE_VENDOR "Die Kalix-Entwickler")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_NAME klx)
set(CPACK_DEBIAN_PACKAGE_VERSION ${KLX_VERSION})
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Die Kalix-Entwickler <kalix@localhost>")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A summary line, then the long text in English and German; CPack indents it as Debian's
# format wants and turns the empty line into " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "multi-window text editor for terminals / Multifile-Editor für Textdateien
Kalix edits several plain-text files at once in numbered, overlapping windows
on a desktop with a menu bar and a status line, with WordStar-style keys,
blocks, undo, search and replace, word wrap, macros and small tools. All its
texts are German.

Kalix bearbeitet mehrere Textdateien zugleich in nummerierten, überlappenden
Fenstern auf einer Arbeitsoberfläche mit Menüzeile und Statuszeile, mit
WordStar-Tasten, Blöcken, Rückgängig, Suchen und Ersetzen, Zeilenumbruch,
Makros und kleinen Werkzeugen.")
# The program goes into the package without its symbol table.
set(CPACK_STRIP_FILES ON)
include(CPack)
