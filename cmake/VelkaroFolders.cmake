# velkaro_add_folders(<folder>...)
# Adds each folder below the current one that has a CMakeLists.txt, in the order given, so work on a
# new folder never breaks configuring the rest of the tree.
function(velkaro_add_folders)
  foreach(folder ${ARGN})
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt")
      add_subdirectory(${folder})
    endif()
  endforeach()
endfunction()
