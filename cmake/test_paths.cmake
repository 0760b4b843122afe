# creasely_test_paths(): the library every test program links for CREASELY_SOURCE_DIR and
# CREASELY_BINARY_DIR (tests/test_paths.h, forced into each of its files). The paths are compiled
# into one generated file alone, so every other test object is the same in any checkout and
# ccache serves it to a fresh clone instead of compiling it again.
function(creasely_test_paths)
  set(CREASELY_TEST_SOURCE_DIR ${CMAKE_SOURCE_DIR})
  set(CREASELY_TEST_BINARY_DIR ${CMAKE_BINARY_DIR})
  configure_file(${CMAKE_SOURCE_DIR}/tests/test_paths.cpp.in ${CMAKE_BINARY_DIR}/test_paths/test_paths.cpp @ONLY)
  add_library(creasely_test_paths STATIC ${CMAKE_BINARY_DIR}/test_paths/test_paths.cpp)
  target_include_directories(creasely_test_paths PUBLIC ${CMAKE_SOURCE_DIR}/tests)
  target_compile_options(creasely_test_paths PUBLIC "SHELL:-include ${CMAKE_SOURCE_DIR}/tests/test_paths.h")
endfunction()
