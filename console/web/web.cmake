# The game's web page: the console, the engine and the front end compiled by emscripten,
# with the web platform, into zaldor.js and zaldor.wasm beside the page's index.html.
# Included by the top CMakeLists.txt when ZALDOR_WEB is on (configure with emcmake).

if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "ZALDOR_WEB builds with emscripten: configure with emcmake cmake")
endif()
if(NOT ZALDOR_HOST_PSF2CPP)
  message(FATAL_ERROR "ZALDOR_WEB needs ZALDOR_HOST_PSF2CPP, the font converter built for the host")
endif()

# The program ends by exceptions (the farewell, the break); its waits sleep in the browser.
set(ZALDOR_WEB_FLAGS -fexceptions)
foreach(target zaldor_console zaldor_engine zaldor_frontend zaldor_web_parts)
  target_compile_options(${target} PRIVATE ${ZALDOR_WEB_FLAGS})
endforeach()

set(WEB_DIR ${CMAKE_CURRENT_LIST_DIR})
add_executable(zaldor_web
  ${WEB_DIR}/web_main.cpp
  ${WEB_DIR}/WebPlatform.cpp
  ${WEB_DIR}/Browser.cpp)
target_compile_options(zaldor_web PRIVATE ${ZALDOR_WEB_FLAGS})
target_link_libraries(zaldor_web PRIVATE zaldor_frontend zaldor_web_parts)
target_link_options(zaldor_web PRIVATE
  ${ZALDOR_WEB_FLAGS}
  -sASYNCIFY
  -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH
  -sENVIRONMENT=web)
set_target_properties(zaldor_web PROPERTIES
  OUTPUT_NAME zaldor
  SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${WEB_DIR}/index.html ${CMAKE_BINARY_DIR}/index.html
  DEPENDS ${WEB_DIR}/index.html
  COMMENT "The page: index.html")
add_custom_target(zaldor_web_page ALL DEPENDS ${CMAKE_BINARY_DIR}/index.html)
