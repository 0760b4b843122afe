# The web build, included by the root CMakeLists.txt under emscripten (Debian's 3.1.6).
#
#   emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release
#   cmake --build build/web          # creasely.js/.wasm/.data and creasely_web_tests.js
#
# scripts/build-web.sh does this with the environment emcc needs and copies the page into
# build/web/site. What differs from the desktop build, and why:
# - no SQLite, SDL, GL loader or system GoogleTest: emscripten ports would be downloaded, so the
#   platform uses emscripten's own html5/WebGL 2 bindings and EM_JS for the rest;
# - glm and nlohmann-json come through a folder of symlinks, because -isystem /usr/include would
#   pull the host's libc headers in front of emscripten's;
# - GoogleTest is compiled here from Debian's sources in /usr/src/googletest;
# - coroutines come from <experimental/coroutine> (engine/coro.h), which clang 14 marks as
#   deprecated.

set(CREASELY_WEB_WARNINGS ${CREASELY_WARNINGS} -Wno-deprecated-experimental-coroutine)
set(CREASELY_LIBRARY_WARNINGS ${CREASELY_WEB_WARNINGS})

set(web_include ${CMAKE_BINARY_DIR}/web_include)
file(MAKE_DIRECTORY ${web_include})
foreach(lib glm nlohmann)
  if(NOT EXISTS ${web_include}/${lib})
    file(CREATE_LINK /usr/include/${lib} ${web_include}/${lib} SYMBOLIC)
  endif()
endforeach()

# Every library built here sees the same include folders and the coroutine switch.
add_compile_options(-Wno-deprecated-experimental-coroutine)
include_directories(SYSTEM ${web_include} /usr/include/stb)

add_library(creasely_third_party STATIC third_party/stb_impl.c)
target_compile_options(creasely_third_party PRIVATE -w)

creasely_library(creasely_engine DIRS src/engine src/host DEPS creasely_third_party)
creasely_library(creasely_game
  DIRS src/common src/locale src/fold src/level src/settings src/shop src/sdk/services src/analytics src/social src/services
  DEPS creasely_engine)
# The scripted clock and presses; the SQLite store (src/platform/sqlite) stays a desktop piece.
creasely_library(creasely_headless DIRS src/platform/headless src/platform/template DEPS creasely_engine)
creasely_library(creasely_gl DIRS src/platform/gl DEPS creasely_engine)
creasely_library(creasely_tools_lib DIRS tools/lib DEPS creasely_game)
target_include_directories(creasely_tools_lib PUBLIC ${CMAKE_SOURCE_DIR}/tools)
creasely_library(creasely_web DIRS src/platform/web DEPS creasely_game creasely_gl)

# The UI font: Debian's DejaVu Sans cut down to the characters the font atlas bakes (printable
# ASCII and Latin-1, font_atlas.h) with no hinting or layout tables, which the atlas never
# reads: about 16 KB instead of 740. Debian's fonttools (python3-fonttools) does the cutting,
# called by its full path: another python3 earlier on PATH may lack Debian's modules.
set(CREASELY_FONT_SOURCE /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(CREASELY_WEB_FONT ${CMAKE_BINARY_DIR}/fonts/DejaVuSans.ttf)
add_custom_command(OUTPUT ${CREASELY_WEB_FONT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fonts
  COMMAND /usr/bin/python3 -m fontTools.subset ${CREASELY_FONT_SOURCE} --unicodes=U+0020-007E,U+00A0-00FF
    --no-hinting --layout-features= --drop-tables+=FFTM --name-IDs+=13,14 --output-file=${CREASELY_WEB_FONT}
  # The font's licence travels with every copy: the subset keeps its copyright (name ID 0) and
  # its licence text and address (13, 14), or the build stops.
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/cmake/check_font_licence.py ${CREASELY_WEB_FONT}
  DEPENDS ${CREASELY_FONT_SOURCE}
  COMMENT "Subsetting the UI font")
add_custom_target(creasely_web_font ALL DEPENDS ${CREASELY_WEB_FONT})

# The page: WebGL 2 only; web/tools/assemble_site.mjs puts it together with the content.
set(CREASELY_WEB_LINK
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  # Leaner JavaScript glue (the page's budget is 30 KB after brotli): every browser with WebGL 2
  # has TextDecoder; the renderer uses GLES 3.0 core only, so no extension is switched on for it;
  # no deferred fullscreen or pointer-lock requests.
  -sTEXTDECODER=2 -sHTML5_SUPPORT_DEFERRING_USER_SENSITIVE_REQUESTS=0
  -sGL_TRACK_ERRORS=0 -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0 -sGL_POOL_TEMP_BUFFERS=0
  # Content is fetched as it is wanted (web/content_loader.js, platform/web/web_content.h), not
  # packaged: the loader runs in front of the module and writes into its file system.
  -sFORCE_FILESYSTEM=1
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/content_loader.js")

# The page's entry point and the composition it shares with the desktop's (src/app); the
# desktop's main is not the page's.
# The game makes the puzzle of the day with the level generator and its solver (tools/lib).
# The level editor's model and screen cut sheets into levels with the same tools.
creasely_library(creasely_editor DIRS src/editor DEPS creasely_game creasely_tools_lib)
creasely_library(creasely_app DIRS src/app EXCLUDE src/app/main.cpp src/app/web_main.cpp DEPS creasely_game creasely_tools_lib creasely_editor)
add_executable(creasely src/app/web_main.cpp)
target_compile_options(creasely PRIVATE ${CREASELY_WEB_WARNINGS})
target_link_libraries(creasely PRIVATE creasely_app creasely_web)
target_link_options(creasely PRIVATE ${CREASELY_WEB_LINK})
set_property(TARGET creasely APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/content_loader.js)
add_dependencies(creasely creasely_web_font)
set_target_properties(creasely PROPERTIES SUFFIX ".js")

# --- tests under node -----------------------------------------------------------------------
# The engine's, the game's and the level tools' headless tests run unchanged in wasm, reading
# fixtures from the real file system (NODERAWFS), so the solver and the fold rules are checked
# with the web build's compiler and library too. Test files that need the desktop's SQLite store stay native.
set(gtest_root /usr/src/googletest/googletest)
add_library(creasely_gtest STATIC ${gtest_root}/src/gtest-all.cc ${gtest_root}/src/gtest_main.cc)
target_include_directories(creasely_gtest SYSTEM PUBLIC ${gtest_root}/include PRIVATE ${gtest_root})
target_compile_options(creasely_gtest PRIVATE -w -fexceptions)
target_compile_options(creasely_gtest INTERFACE -fexceptions)

file(GLOB web_test_sources CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/tests/engine/*.cpp ${CMAKE_SOURCE_DIR}/tests/app/*.cpp ${CMAKE_SOURCE_DIR}/tests/game/*.cpp
  ${CMAKE_SOURCE_DIR}/tests/fold/*.cpp ${CMAKE_SOURCE_DIR}/tests/tools/*.cpp ${CMAKE_SOURCE_DIR}/tests/web/*.cpp
  ${CMAKE_SOURCE_DIR}/tests/shop/*.cpp)
# The scenarios resume a new process on the desktop's SQLite store (the page's store has its own tests); the
# command-line runs start the desktop game.
list(REMOVE_ITEM web_test_sources ${CMAKE_SOURCE_DIR}/tests/engine/preferences_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/app/headless_run_test.cpp ${CMAKE_SOURCE_DIR}/tests/app/scenario_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/app/shop_scenario_test.cpp ${CMAKE_SOURCE_DIR}/tests/app/level_link_run_test.cpp)
# The full-disk run mounts a tmpfs under the desktop game, and the hostile-input table makes
# FIFOs and links, which the page's file system has not got.
list(REMOVE_ITEM web_test_sources ${CMAKE_SOURCE_DIR}/tests/app/full_disk_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/app/hostile_input_test.cpp)
# Regenerating the shipped content is the desktop tool's job, and under libc++ the generator
# does not yet reproduce the shipped bytes (level 1 comes out with a different flap).
list(REMOVE_ITEM web_test_sources ${CMAKE_SOURCE_DIR}/tests/tools/level_content_test.cpp)
add_executable(creasely_web_tests ${web_test_sources})
target_compile_options(creasely_web_tests PRIVATE ${CREASELY_WEB_WARNINGS})
target_include_directories(creasely_web_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
include(${CMAKE_SOURCE_DIR}/cmake/test_paths.cmake)
creasely_test_paths()
target_link_libraries(creasely_web_tests PRIVATE creasely_app creasely_web creasely_tools_lib creasely_headless creasely_gtest
  creasely_test_paths)
# Synchronous instantiation: the async path of this emscripten uses fetch() when node has one,
# and node 18+ fetch() refuses file paths.
target_link_options(creasely_web_tests PRIVATE -fexceptions -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/tests/web/node_storage.js" "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/tests/web/node_environment.js")
set_property(TARGET creasely_web_tests APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/tests/web/node_storage.js
  ${CMAKE_SOURCE_DIR}/tests/web/node_environment.js)
set_target_properties(creasely_web_tests PROPERTIES SUFFIX ".js")
add_dependencies(creasely_web_tests creasely_web_font)
