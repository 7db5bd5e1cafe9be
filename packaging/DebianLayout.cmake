# Run by cpack once the game is installed into its staging folder, before the Debian
# package is made of it: in Debian a game's program lives in /usr/games.
set(staging "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT EXISTS "${staging}/bin/zaldor")
  message(FATAL_ERROR "the staged package has no ${staging}/bin/zaldor")
endif()
file(MAKE_DIRECTORY "${staging}/games")
file(RENAME "${staging}/bin/zaldor" "${staging}/games/zaldor")
file(GLOB left "${staging}/bin/*")
if(NOT left)
  file(REMOVE_RECURSE "${staging}/bin")
endif()
