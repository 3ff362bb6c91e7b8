# Run by cmake --install and by cpack, with the prefix of that install.
set(prefix "${CMAKE_INSTALL_PREFIX}")
set(MINSURF_BIN "${prefix}/${MINSURF_BINDIR}")
set(MINSURF_LIBEXEC "${prefix}/${MINSURF_LIBEXECDIR}/minsurf")
# A folder of this install's own: installs into other prefixes may run at once.
string(MD5 this "$ENV{DESTDIR}${prefix}")
set(here "${MINSURF_INSTALLING}/${this}")
configure_file("${MINSURF_SOURCE_DIR}/desktop/minsurf-desktop.in" "${here}/minsurf-desktop" @ONLY)
configure_file("${MINSURF_SOURCE_DIR}/desktop/org.example.minsurf.desktop.in" "${here}/org.example.minsurf.desktop" @ONLY)
file(INSTALL DESTINATION "${prefix}/${MINSURF_LIBEXECDIR}/minsurf" TYPE PROGRAM FILES "${here}/minsurf-desktop")
file(INSTALL DESTINATION "${prefix}/${MINSURF_DATADIR}/applications" TYPE FILE FILES "${here}/org.example.minsurf.desktop")

foreach(page minsurf minsurf-study gi2svg)
  execute_process(COMMAND gzip -9nc "${MINSURF_INSTALLING}/${page}.1" OUTPUT_FILE "${here}/${page}.1.gz"
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${page}.1: ${status}")
  endif()
  file(INSTALL DESTINATION "${prefix}/${MINSURF_MANDIR}/man1" TYPE FILE FILES "${here}/${page}.1.gz")
endforeach()
execute_process(COMMAND gzip -9nc "${MINSURF_INSTALLING}/changelog" OUTPUT_FILE "${here}/changelog.gz"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip changelog: ${status}")
endif()
file(INSTALL DESTINATION "${prefix}/${MINSURF_DOCDIR}" TYPE FILE FILES "${here}/changelog.gz")
