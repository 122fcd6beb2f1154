# Installing the Linux program as a screen saver, and the Debian package.
#
# `cmake --install` (any CMAKE_INSTALL_PREFIX) puts:
#   bin/lumo-saver                               the program
#   libexec/xscreensaver/lumo                    the name xscreensaver runs (a link)
#   share/xscreensaver/config/lumo.xml           what xscreensaver-settings shows
#   share/applications/screensavers/lumo.desktop for desktops that list savers so
#   share/man/man6/lumo-saver.6.gz               the manual page
#   share/doc/lumo-saver/copyright               the licence, in Debian's copyright format
#   share/doc/lumo-saver/changelog.gz            the changes, in Debian's changelog format
# `cpack -G DEB` in the build folder makes lumo-saver_<version>_<arch>.deb of
# the same files under /usr. It passes lintian, also with --pedantic and
# --display-info, without any note; desktop-file-validate's one hint stays
# (Categories holds no main category): the entry lists a screen saver for
# the desktops' screen-saver settings, never an application for the menus
# (see lumo.desktop).
include(GNUInstallDirs)

set(LUMO_PACKAGE_MAINTAINER "The Lumo authors <lumo@example.org>" CACHE STRING
  "The package's maintainer, \"Name <address>\" (the Debian package's Maintainer field and changelog)")

set(lumo_hack_folder ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver)
set(lumo_config_folder ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
install(TARGETS lumo-saver RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The compiler's version note is of no use in an installed program (Debian's
# own strip step drops it too).
if(CMAKE_OBJCOPY)
  install(CODE "
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/lumo-saver\")
  ")
endif()
# A relative link, so the installed tree can be moved (or packaged) whole.
file(RELATIVE_PATH lumo_link_target /${lumo_hack_folder} /${CMAKE_INSTALL_BINDIR}/lumo-saver)
install(CODE "
  set(folder \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${lumo_hack_folder}\")
  file(MAKE_DIRECTORY \"\${folder}\")
  message(STATUS \"Installing: \${folder}/lumo\")
  file(CREATE_LINK \"${lumo_link_target}\" \"\${folder}/lumo\" SYMBOLIC)
")
install(FILES ${PROJECT_SOURCE_DIR}/res/linux/lumo.xml DESTINATION ${lumo_config_folder})

# The copyright file holds the terms of LICENSE as a licence paragraph: after
# its title and copyright line, every line indented and a blank one as ".".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE lumo_license)
string(REGEX REPLACE "^[^\n]*\n\nCopyright[^\n]*\n\n" "" lumo_license_terms "${lumo_license}")
string(STRIP "${lumo_license_terms}" lumo_license_terms)
string(REPLACE "\n\n" "\n.\n" lumo_license_terms "${lumo_license_terms}")
string(REPLACE "\n" "\n " lumo_license_terms "${lumo_license_terms}")
set(LUMO_LICENSE_TERMS " ${lumo_license_terms}")
set(lumo_doc_folder ${CMAKE_INSTALL_DATADIR}/doc/lumo-saver)
configure_file(${PROJECT_SOURCE_DIR}/res/linux/copyright.in ${CMAKE_BINARY_DIR}/linux/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/res/linux/changelog.in ${CMAKE_BINARY_DIR}/linux/changelog @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/linux/copyright DESTINATION ${lumo_doc_folder})
# The desktop entry and the manual name the installed paths, so they are
# written at install time, for the prefix of that install (/usr in the package).
install(CODE "
  set(LUMO_HACK_PATH \"\${CMAKE_INSTALL_PREFIX}/${lumo_hack_folder}/lumo\")
  set(LUMO_CONFIG_PATH \"\${CMAKE_INSTALL_PREFIX}/${lumo_config_folder}/lumo.xml\")
  set(PROJECT_VERSION \"${PROJECT_VERSION}\")
  configure_file(\"${PROJECT_SOURCE_DIR}/res/linux/lumo.desktop\" \"${CMAKE_BINARY_DIR}/linux/lumo.desktop\" @ONLY)
  configure_file(\"${PROJECT_SOURCE_DIR}/docs/lumo-saver.6.in\" \"${CMAKE_BINARY_DIR}/linux/lumo-saver.6\" @ONLY)
  file(INSTALL \"${CMAKE_BINARY_DIR}/linux/lumo.desktop\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/screensavers\")
  # Compressed as Debian's policy asks; -n leaves out the name and time, so
  # the same sources make the same bytes.
  foreach(page lumo-saver.6 changelog)
    execute_process(COMMAND gzip -9 -n -c \"${CMAKE_BINARY_DIR}/linux/\${page}\"
                    OUTPUT_FILE \"${CMAKE_BINARY_DIR}/linux/\${page}.gz\" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"gzip \${page}: \${failed}\")
    endif()
  endforeach()
  file(INSTALL \"${CMAKE_BINARY_DIR}/linux/lumo-saver.6.gz\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man6\")
  file(INSTALL \"${CMAKE_BINARY_DIR}/linux/changelog.gz\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${lumo_doc_folder}\")
")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumo-saver)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${LUMO_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LUMO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "screen saver: small witches walk across a picture of the desktop")
set(CPACK_PACKAGE_DESCRIPTION "Up to nine small apprentice witches walk across a frozen picture of the
desktop, trip and fall, or cast a spell that leaves a black mark on it.
It runs as an xscreensaver hack (lumo --root), with xsecurelock or
xautolock, or on its own (lumo-saver /s).")
# The install runs with the package's own prefix (into a staging DESTDIR),
# since the desktop entry and the manual name the installed paths.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-ipafont-gothic)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS xscreensaver)
include(CPack)
