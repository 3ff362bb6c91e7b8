# The web edition (emcmake cmake -S . -B build-web): minsurf and the examples that
# need no files of their own, compiled to WebAssembly beside our own page. The
# device layer is the same but for its host: the browser host and Web Audio in
# place of SDL2, and a small stand-in for the libpng calls.
# -O3: the same results bit for bit as -O2 (no fast-math, no contraction), the
# drawn search about a tenth faster.
set(WEB_FLAGS -O3 -ffp-contract=off -fno-fast-math)
add_compile_options(${WEB_FLAGS})

file(GLOB_RECURSE WEB_DEVICE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/device/*.cpp)
set(WEB_ALL_DEVICE_SOURCES ${WEB_DEVICE_SOURCES})
list(FILTER WEB_DEVICE_SOURCES EXCLUDE REGEX "/(host_sdl|host_x11|host_wayland|host_none|host_worker_web|audio|gifrecord|lzw|recording)\\.cpp$")
add_library(device STATIC ${WEB_DEVICE_SOURCES})
# C++ exceptions are off here: the program and its library catch none (a
# malformed key script is a fault returned, not thrown), so neither they nor the
# C++ library they link go through the loader's exception wrappers (invoke_*),
# calls out to JavaScript and back. Only the picture-file readers catch their
# own faults (gi2svg and the study, linked apart).
file(GLOB PICTUREFILE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/picturefile/*.cpp)
set_source_files_properties(${CMAKE_SOURCE_DIR}/tools/gi2svg.cpp
  ${PICTUREFILE_SOURCES} PROPERTIES COMPILE_OPTIONS -fexceptions)
target_include_directories(device PUBLIC ${CMAKE_SOURCE_DIR})
target_include_directories(device BEFORE PRIVATE ${CMAKE_SOURCE_DIR}/web/include)

file(GLOB TOLM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/lib/*.cpp)
add_library(tolm STATIC ${TOLM_SOURCES})
target_link_libraries(tolm PUBLIC device)

file(GLOB APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/*.cpp)

# Every wait of the program yields to the browser through Asyncify; the page
# reads the file system (downloads) and sets the environment (?keys=, ?fps=).
# Asyncify instruments only the functions that may be on the stack at a wait,
# found by following direct calls from it (ASYNCIFY_IGNORE_INDIRECT): a drawing
# procedure that cannot wait runs as compiled. The one wait behind a pointer,
# the host's backend (present, pump), is held by the functions that
# web/asyncify-add.txt names; tests/web_asyncify_test.sh checks that list
# against the programs (tests/web/asyncifycheck.py).
set(WEB_ASYNCIFY_ADD ${CMAKE_SOURCE_DIR}/web/asyncify-add.txt)
# A function called from one place only is inlined there when it is small
# (binaryen's -O3 inlines every such function, whatever its size): the search
# loop, the drawing of a state and the glyph's rows stay functions of their
# own, not parts of main and of cell. The browser compiles each function
# apart, first quickly, then optimized in the background once it has run for
# a while, and a call takes the optimized code only when it starts; a small
# hot function is optimized sooner than the whole it was inlined into.
set(WEB_LINK
  -O3 -sBINARYEN_EXTRA_PASSES=--one-caller-inline-max-function-size=200 -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 "-sASYNCIFY_IMPORTS=['pageyield']"
  -sASYNCIFY_IGNORE_INDIRECT -sASYNCIFY_ADD=@${WEB_ASYNCIFY_ADD}
  -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=0 -sENVIRONMENT=web,node
  "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','callMain']")

function(web_program name)
  add_executable(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES SUFFIX ".js")
  target_link_options(${name} PRIVATE ${WEB_LINK})
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${WEB_ASYNCIFY_ADD})
endfunction()

web_program(minsurf ${APP_SOURCES})
target_link_libraries(minsurf PRIVATE tolm)

# The bare search timed (bench/web/compare.sh), with the same flags as the page.
set(APP_CORE_SOURCES ${APP_SOURCES})
list(FILTER APP_CORE_SOURCES EXCLUDE REGEX "/(main|display)\\.cpp$")
web_program(baresearch ${CMAKE_SOURCE_DIR}/bench/web/baresearch.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/recorddisplay.cpp ${APP_CORE_SOURCES})
target_link_libraries(baresearch PRIVATE tolm)
set_target_properties(baresearch PROPERTIES MINSURF_NOT_SERVED TRUE)  # no part of the page
foreach(name banner plot keys music)
  if(EXISTS ${CMAKE_SOURCE_DIR}/examples/${name}.cpp)
    web_program(${name} ${CMAKE_SOURCE_DIR}/examples/${name}.cpp)
    target_link_libraries(${name} PRIVATE tolm)
  endif()
endforeach()

# The picture-description file to SVG, run by the page on the file plot wrote.
add_executable(gi2svg ${CMAKE_SOURCE_DIR}/tools/gi2svg.cpp ${PICTUREFILE_SOURCES})
set_target_properties(gi2svg PROPERTIES SUFFIX ".js")
target_link_libraries(gi2svg PRIVATE device)
target_link_options(gi2svg PRIVATE -O2 -sMODULARIZE -sEXPORT_NAME=gi2svgModule -sINVOKE_RUN=0 -sDISABLE_EXCEPTION_CATCHING=0
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web,node "-sEXPORTED_RUNTIME_METHODS=['FS','callMain']")

# The study compiled for the page's lesson panel, run in a worker of its own
# (web/lesson-worker.js): the same study, cases one after another, its device
# headless (a worker has no window), its library and the program's search
# with C++ exceptions, which its pictures catch.
set(STUDY_DEVICE_SOURCES ${WEB_ALL_DEVICE_SOURCES})
list(FILTER STUDY_DEVICE_SOURCES EXCLUDE REGEX "/(host_sdl|host_x11|host_wayland|host_web|audio|gifrecord|lzw|recording)\\.cpp$")
file(GLOB STUDY_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/study/*.cpp)
add_executable(minsurf-study ${STUDY_DEVICE_SOURCES} ${TOLM_SOURCES} ${APP_CORE_SOURCES} ${PICTUREFILE_SOURCES}
  ${STUDY_SOURCES})
target_compile_options(minsurf-study PRIVATE -fexceptions)
target_include_directories(minsurf-study PRIVATE ${CMAKE_SOURCE_DIR})
target_include_directories(minsurf-study BEFORE PRIVATE ${CMAKE_SOURCE_DIR}/web/include)
set_target_properties(minsurf-study PROPERTIES SUFFIX ".js")
target_link_options(minsurf-study PRIVATE -O2 -fexceptions -sMODULARIZE -sEXPORT_NAME=studyModule -sINVOKE_RUN=0
  -sDISABLE_EXCEPTION_CATCHING=0 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=worker,node
  "-sEXPORTED_RUNTIME_METHODS=['FS','callMain']")

# Our own page beside the programs: every file of it, named here once (the
# scripts in the order index.html loads them, then the lesson's worker, the
# manifest and the icons, made by tools/webicons.py). The page's help panel
# shows the version.
set(WEB_PAGE_FILES index.html page.css touch.css lesson.css page-language.js touch.js
  page-display.js page-keys.js page-sound.js page-controls.js page-speech.js page-downloads.js
  page-texts.js page-lesson.js page-install.js page.js lesson-worker.js
  manifest.webmanifest minsurf-192.png minsurf-512.png minsurf-maskable.png)
foreach(file ${WEB_PAGE_FILES})
  if(file STREQUAL "index.html")
    configure_file(${CMAKE_SOURCE_DIR}/web/${file} ${CMAKE_BINARY_DIR}/${file} @ONLY)
    continue()
  endif()
  configure_file(${CMAKE_SOURCE_DIR}/web/${file} ${CMAKE_BINARY_DIR}/${file} COPYONLY)
endforeach()
# Their names, one a line, for what needs the whole page (scripts/webbuild.sh checks them).
list(JOIN WEB_PAGE_FILES "\n" WEB_PAGE_LINES)
file(WRITE ${CMAKE_BINARY_DIR}/page-files.txt "${WEB_PAGE_LINES}\n")

# The site: the page's files and every program built here (NAME.js and
# NAME.wasm of each executable but those marked MINSURF_NOT_SERVED), gathered
# when this folder is done, so that a file or a program added anywhere above
# joins it. Once they are built, web/offline.cmake writes site-files.txt (the
# whole list, for a static host) and the service worker that caches it.
function(web_site)
  set(files ${WEB_PAGE_FILES})
  set(programs "")
  get_property(targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    get_target_property(apart ${target} MINSURF_NOT_SERVED)
    if(type STREQUAL "EXECUTABLE" AND NOT apart)
      list(APPEND files ${target}.js ${target}.wasm)
      list(APPEND programs ${target})
    endif()
  endforeach()
  list(TRANSFORM WEB_PAGE_FILES PREPEND ${CMAKE_BINARY_DIR}/ OUTPUT_VARIABLE page)
  list(JOIN files "," listed)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/sw.js ${CMAKE_BINARY_DIR}/site-files.txt
    COMMAND ${CMAKE_COMMAND} -DWEB_DIR=${CMAKE_BINARY_DIR} -DWEB_VERSION=${PROJECT_VERSION}
      -DWEB_FILES=${listed} -DWEB_TEMPLATE=${CMAKE_SOURCE_DIR}/web/sw.js -P ${CMAKE_SOURCE_DIR}/web/offline.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/sw.js ${CMAKE_BINARY_DIR}/site-files.txt
    DEPENDS ${page} ${programs} ${CMAKE_SOURCE_DIR}/web/sw.js ${CMAKE_SOURCE_DIR}/web/offline.cmake
    COMMENT "The service worker and the site's list of files" VERBATIM)
  add_custom_target(site ALL DEPENDS ${CMAKE_BINARY_DIR}/sw.js)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL web_site)
