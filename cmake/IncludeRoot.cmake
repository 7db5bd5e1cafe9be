# zaldor_include_root(TARGET FOLDER): TARGET, and every target that links it, include FOLDER's
# headers by their path from the source root ("FOLDER/X.h") and see no other folder's. The
# source root itself as include directory would show every folder to every target, so each
# folder gets a root of its own in the build tree that holds only a link to it.
function(zaldor_include_root target folder)
  string(MAKE_C_IDENTIFIER ${folder} name)
  set(root ${CMAKE_BINARY_DIR}/include-roots/${name})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
