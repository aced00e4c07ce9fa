# SPDX-License-Identifier: MIT
# Headers are included by their folder from the project root
# ("model/orbit_state.h"), so a reader sees where each comes from. A library
# still sees only the folders of what it links: each exports a folder of its
# own in the build tree that holds a link to its source folder alone, so that
# an include against the layering (model/ reaching into shell/) finds no file.
#   orbit_export_headers(<target> [PUBLIC|INTERFACE])
function(orbit_export_headers target)
  set(scope PUBLIC)
  if(ARGC GREATER 1)
    set(scope ${ARGV1})
  endif()
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(exported ${PROJECT_BINARY_DIR}/exported/${target})
  # Made anew each time, so a library that moved leaves no folder behind.
  # Links are removed, never followed.
  file(REMOVE_RECURSE ${exported})
  get_filename_component(parent ${exported}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${exported}/${folder} SYMBOLIC)
  target_include_directories(${target} ${scope} ${exported})
endfunction()
