# What `cmake --install` puts where, and the Debian package that cpack makes of it
# (`cpack -G DEB`, or `bash tools/build.sh deb`). Included by CMakeLists.txt once the game
# is a target.
include(GNUInstallDirs)

set(ZALDOR_SCREENSHOT_URL "https://zaldor.github.io/docs" CACHE STRING
    "Where the metadata's screenshots (docs/*.png) are published")
execute_process(COMMAND date -u -R -d "${ZALDOR_RELEASE_DATE}"
                OUTPUT_VARIABLE ZALDOR_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)

# The texts that carry the version, made from it.
set(PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
configure_file(${PROJECT_SOURCE_DIR}/packaging/io.github.zaldor.metainfo.xml.in
               ${PACKAGING_OUT}/io.github.zaldor.metainfo.xml @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/zaldor.6.in ${PACKAGING_OUT}/zaldor.6 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${PACKAGING_OUT}/changelog @ONLY)

# The manual page and the changelog gzipped as Debian wants them: the most, no name or time.
foreach(page zaldor.6 changelog)
  add_custom_command(
    OUTPUT ${PACKAGING_OUT}/${page}.gz
    COMMAND gzip -9 -n -c ${PACKAGING_OUT}/${page} > ${PACKAGING_OUT}/${page}.gz
    DEPENDS ${PACKAGING_OUT}/${page}
    VERBATIM)
endforeach()
add_custom_target(zaldor_pages ALL DEPENDS ${PACKAGING_OUT}/zaldor.6.gz ${PACKAGING_OUT}/changelog.gz)
add_dependencies(zaldor_pages zaldor_icons)

# The game, and the replay tool beside it for scripted runs of the installed game.
install(TARGETS zaldor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS zaldor-replay RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/zaldor)
install(FILES packaging/zaldor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PACKAGING_OUT}/io.github.zaldor.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${ZALDOR_ICON_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${PACKAGING_OUT}/zaldor.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES README.md packaging/copyright ${PACKAGING_OUT}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zaldor)

# --- The Debian package: zaldor_<version>_<arch>.deb, its dependencies from dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME zaldor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Kral Zaldor developers <zaldor@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Czech text adventure with a 16-colour screen and a tone speaker")
set(CPACK_PACKAGE_DESCRIPTION
    "Kral Zaldor (King Zaldor) is a small text adventure in the style of the early
PC games: a 16-colour screen, a keyboard and a beeping speaker. You wake up
beaten in front of your cottage, your beloved has been carried off, and
everything points to King Zaldor. All of the game's text is in Czech.
.
It plays in a window, or in a text terminal where its text stays text and
its drawings are made of character cells.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(ZALDOR_WITH_TERMINAL)
  # Loaded when the game plays in a terminal, so not among the libraries it links.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libchafa0 (>= 1.12), libtermkey1 (>= 0.22)")
endif()
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianLayout.cmake)
set(CPACK_ZALDOR_BINDIR ${CMAKE_INSTALL_BINDIR})  # where that script finds the game
set(CPACK_GENERATOR DEB)
include(CPack)
