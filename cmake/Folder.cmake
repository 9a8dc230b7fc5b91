# One static library per top folder, made of every source file below it.
# Component types register themselves from static initialisers, so users link
# these libraries whole (see makeover_link_whole).
function(makeover_folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  # Our own folder libraries are always linked whole, everywhere, so every
  # appearance of one on a link line carries the same feature.
  foreach(dep ${ARG_DEPS})
    if(dep MATCHES "^(core|host|makeover|frontend|shell|maker)$")
      target_link_libraries(${name} PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,${dep}>")
    else()
      target_link_libraries(${name} PUBLIC ${dep})
    endif()
  endforeach()
endfunction()

function(makeover_link_whole target)
  foreach(lib ${ARGN})
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  endforeach()
endfunction()
