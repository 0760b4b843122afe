# The installed game: `cmake --install build/release --prefix PREFIX` puts the programs in
# PREFIX/bin, the content in PREFIX/share/creasely (the game finds it from its own path, so the
# prefix can be moved), the launcher entry, icons and AppStream metainfo where desktops look for
# them, and the licences in PREFIX/share/doc/creasely. `cpack -G DEB` in the build folder
# packs the same files as creasely_<version>_<arch>.deb.
include(GNUInstallDirs)

set(CREASELY_APP_ID org.creasely.Creasely)

install(TARGETS creasely creasely-levels creasely-credits RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET creasely-music)
  install(TARGETS creasely-music RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/creasely
        PATTERN README.md EXCLUDE)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/linux/${CREASELY_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/linux/${CREASELY_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/packaging/linux/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/NOTICE ${CMAKE_SOURCE_DIR}/CHANGELOG.md ${CMAKE_SOURCE_DIR}/docs/credits.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME creasely)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Creasely developers")
set(CPACK_PACKAGE_CONTACT "The Creasely developers <creasely@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "paper-folding puzzle game")
set(CPACK_PACKAGE_DESCRIPTION
    "Press a part of the sheet to fold its flap; fold every flap in the right order and the\n picture printed across the sheet is complete. Two hundred levels, music and themes.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The interface font is the system's (engine/font_atlas.h reads it from fonts-dejavu-core); the
# GL drivers come with Mesa.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1-mesa-dri")
set(CPACK_STRIP_FILES ON)
include(CPack)
