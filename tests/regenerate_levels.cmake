# Regenerates the shipped levels from the seed and count recorded in content/levels/README.md
# into OUT and compares them with content/levels byte for byte (every level file and paper
# texture; the folder holds nothing else but the README).
#   cmake -DTOOL=creasely-levels -DSOURCE=<repo> -DOUT=<dir> -P regenerate_levels.cmake
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${TOOL}" generate --seed 2024 --count 200 --out "${OUT}" --content "${SOURCE}/content"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "creasely-levels generate failed (${status})")
endif()
file(GLOB_RECURSE shipped RELATIVE "${SOURCE}/content/levels" "${SOURCE}/content/levels/*.json" "${SOURCE}/content/levels/*.png")
file(GLOB_RECURSE made RELATIVE "${OUT}" "${OUT}/*")
list(LENGTH shipped shippedCount)
list(LENGTH made madeCount)
if(NOT shippedCount EQUAL madeCount)
  message(FATAL_ERROR "content/levels holds ${shippedCount} generated files, the generator makes ${madeCount}")
endif()
foreach(f IN LISTS shipped)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${SOURCE}/content/levels/${f}" "${OUT}/${f}" RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "content/levels/${f} differs from the regenerated one: regenerate the levels (content/levels/README.md)")
  endif()
endforeach()
file(REMOVE_RECURSE "${OUT}")
