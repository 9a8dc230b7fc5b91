# One static library per top folder, made of every source file below it.
# Component types register themselves from static initialisers, so programs
# link these libraries whole (see makeover_link_whole).
set(MAKEOVER_FOLDER_LIBS core host maker services makeover frontend shell CACHE INTERNAL "")

function(makeover_folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_compile_definitions(${name} PUBLIC MAKEOVER_ASSETS_DIR="${MAKEOVER_ASSETS_DIR}")
  target_link_libraries(${name} PUBLIC nlohmann_json::nlohmann_json)
  # Folder libraries name each other for the reader only: programs link them
  # all whole (makeover_link_whole), so a link line never repeats one.
  foreach(dep ${ARG_DEPS})
    if(NOT dep IN_LIST MAKEOVER_FOLDER_LIBS)
      target_link_libraries(${name} PUBLIC ${dep})
    endif()
  endforeach()
endfunction()

# Links `target` against the given folder libraries (dependents first) and
# turns every folder library on its link line, direct or transitive, into a
# whole-archive item.
function(makeover_link_whole target)
  foreach(lib ${ARGN})
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  endforeach()
endfunction()
