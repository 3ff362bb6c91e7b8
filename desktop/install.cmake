# Installing (cmake --install BUILD [--prefix P]): the programs, the menu entry
# with its launcher and icon, the AppStream data, the manual pages and the
# documents; and the Debian package of the same files (cpack -G DEB). The
# examples are the library's demonstrations and test programs: not installed.
include(GNUInstallDirs)

install(TARGETS minsurf minsurf-study gi2svg RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(MINSURF_INSTALLING ${CMAKE_BINARY_DIR}/installing)
configure_file(${CMAKE_SOURCE_DIR}/desktop/org.example.minsurf.metainfo.xml.in
  ${MINSURF_INSTALLING}/org.example.minsurf.metainfo.xml @ONLY)
foreach(page minsurf minsurf-study gi2svg)
  configure_file(${CMAKE_SOURCE_DIR}/desktop/man/${page}.1.in ${MINSURF_INSTALLING}/${page}.1 @ONLY)
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/desktop/package/changelog.in ${MINSURF_INSTALLING}/changelog @ONLY)

install(FILES ${MINSURF_INSTALLING}/org.example.minsurf.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 48 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/desktop/icons/minsurf-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME minsurf.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/desktop/icons/minsurf.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/desktop/package/copyright
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

# What names the installed folders is written as it is installed, for the
# prefix of that install (cpack installs with its own); the manual pages and
# the changelog go compressed.
install(CODE "
  set(MINSURF_SOURCE_DIR \"${CMAKE_SOURCE_DIR}\")
  set(MINSURF_INSTALLING \"${MINSURF_INSTALLING}\")
  set(MINSURF_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(MINSURF_LIBEXECDIR \"${CMAKE_INSTALL_LIBEXECDIR}\")
  set(MINSURF_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
  set(MINSURF_MANDIR \"${CMAKE_INSTALL_MANDIR}\")
  set(MINSURF_DOCDIR \"${CMAKE_INSTALL_DOCDIR}\")
")
install(SCRIPT ${CMAKE_SOURCE_DIR}/desktop/installfiles.cmake)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME minsurf)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "minsurf developers <minsurf@example.org>")
set(CPACK_PACKAGE_VENDOR "minsurf developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "surface of revolution of least area, found step by step")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "minsurf developers <minsurf@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE http://minsurf.example.org)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-user-dirs)
# The extended description: cpack puts the summary above it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A teaching program of the calculus of variations: between a ring of radius 1
and a second ring, it looks for the surface of revolution of least area.
Euler's broken lines stand for the curve and the Hooke-Jeeves search improves
them, each step drawn on an emulated 16-colour PC screen.

The package holds minsurf, its menu entry and manual page, minsurf-study (the
search beside the exact catenoid) and gi2svg (the library's picture files as
SVG drawings).")
include(CPack)
