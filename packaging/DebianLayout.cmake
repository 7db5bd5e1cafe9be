# Run by cpack once the game is installed into its staging folder, before the Debian
# package is made of it: in Debian a game's program lives in /usr/games.
set(staging "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(bin "${staging}/${CPACK_ZALDOR_BINDIR}")
if(NOT EXISTS "${bin}/zaldor")
  message(FATAL_ERROR "the staged package has no ${bin}/zaldor")
endif()
file(MAKE_DIRECTORY "${staging}/games")
file(RENAME "${bin}/zaldor" "${staging}/games/zaldor")
file(GLOB left "${bin}/*")
if(NOT left)
  file(REMOVE_RECURSE "${bin}")
endif()
