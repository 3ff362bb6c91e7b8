# The page's service worker for one build, after everything else is built:
#   cmake -DWEB_DIR=DIR -DWEB_VERSION=V -DWEB_FILES=a,b,... -DWEB_TEMPLATE=web/sw.js -P web/offline.cmake
# writes DIR/site-files.txt (every file the site serves, one a line: WEB_FILES
# and sw.js) and DIR/sw.js (the template with the version, the list and the
# hash: SHA-256 of the lines "NAME SHA-256-OF-FILE\n" of WEB_FILES in order, the
# worker checks what it fetches the same way). Either is rewritten only when it
# changes.
foreach(v WEB_DIR WEB_VERSION WEB_FILES WEB_TEMPLATE)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "offline.cmake: ${v} not given")
  endif()
endforeach()
string(REPLACE "," ";" files "${WEB_FILES}")
set(lines "")
set(quoted "")
foreach(name ${files})
  if(NOT EXISTS "${WEB_DIR}/${name}")
    message(FATAL_ERROR "offline.cmake: the site has no ${name}")
  endif()
  file(SHA256 "${WEB_DIR}/${name}" sum)
  string(APPEND lines "${name} ${sum}\n")
  list(APPEND quoted "'${name}'")
endforeach()
string(SHA256 WEB_HASH "${lines}")
list(JOIN quoted ", " WEB_FILES)
list(JOIN files "\n" site)
file(CONFIGURE OUTPUT "${WEB_DIR}/site-files.txt" CONTENT "${site}\nsw.js\n" @ONLY)
configure_file("${WEB_TEMPLATE}" "${WEB_DIR}/sw.js" @ONLY)
