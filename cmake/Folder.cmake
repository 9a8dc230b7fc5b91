# Platform pieces sit next to each other: Name.web.cpp for the browser,
# Name.desktop.cpp for everything else. Keeps the ones of this build in the
# list variable `var`.
macro(makeover_platform_sources var)
  if(EMSCRIPTEN)
    list(FILTER ${var} EXCLUDE REGEX "\\.desktop\\.cpp$")
  else()
    list(FILTER ${var} EXCLUDE REGEX "\\.web\\.cpp$")
  endif()
endmacro()

# One static library per top folder, made of every source file below it.
# A folder library links the folders it uses (PUBLIC: its headers name them).
function(makeover_folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  makeover_platform_sources(sources)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_compile_definitions(${name} PUBLIC MAKEOVER_ASSETS_DIR="${MAKEOVER_ASSETS_DIR}")
  target_link_libraries(${name} PUBLIC nlohmann_json::nlohmann_json ${ARG_DEPS})
endfunction()
