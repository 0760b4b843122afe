# Installs the build into a fresh prefix, moves the prefix elsewhere, and plays level 1
# headless from the moved copy: the game must find its content beside itself, not in the
# source tree. -DBUILD=<build folder> -DWORK=<scratch folder> -DSOURCE=<source tree>
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/first
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
file(RENAME ${WORK}/first ${WORK}/moved)
foreach(expected bin/creasely bin/creasely-levels bin/creasely-credits share/creasely/levels/lv200.json
                 share/creasely/credits/credits.json share/applications/org.creasely.Creasely.desktop
                 share/metainfo/org.creasely.Creasely.metainfo.xml
                 share/icons/hicolor/256x256/apps/org.creasely.Creasely.png share/doc/creasely/LICENSE
                 share/doc/creasely/NOTICE)
  if(NOT EXISTS ${WORK}/moved/${expected})
    message(FATAL_ERROR "not installed: ${expected}")
  endif()
endforeach()
# The whole game, as a player starts it, with the source tree's content out of reach: the
# first level's flap pressed, then the level passed.
execute_process(COMMAND ${WORK}/moved/bin/creasely --headless --verbose --frames 60 --press 0,-2.9@40
                WORKING_DIRECTORY ${WORK}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the moved copy did not run (${status}):\n${out}${err}")
endif()
string(FIND "${err}" "content from ${WORK}/moved/share/creasely (installed)" found)
if(found EQUAL -1)
  message(FATAL_ERROR "the moved copy did not read its own content:\n${err}")
endif()
string(FIND "${out}" "level 1 passed" passed)
if(passed EQUAL -1)
  message(FATAL_ERROR "level 1 was not passed from the moved copy:\n${out}${err}")
endif()
file(REMOVE_RECURSE ${WORK})
