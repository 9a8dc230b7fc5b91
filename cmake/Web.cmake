# The web (WebAssembly) build: Debian's emscripten, with SDL2 and its family
# built from Debian's source packages into build-web/deps by tools/build-web,
# which configures this build with the emscripten toolchain file.
set(MAKEOVER_TESTS OFF CACHE BOOL "" FORCE)
set(MAKEOVER_BENCH OFF CACHE BOOL "" FORCE)
set(MAKEOVER_FUZZ OFF CACHE BOOL "" FORCE)
set(MAKEOVER_WEB_FONT "" CACHE FILEPATH "The font packed into the page (tools/build-web cuts one down)")

# The game throws and catches exceptions (JSON at every boundary).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The game's code is compiled to bitcode and optimised once, at the link:
# a file then compiles in half the time, as the templates every file takes
# from the headers are optimised once instead of in each of them.
add_compile_options(-flto)
add_link_options(-flto)
# libc++ 13 has coroutines only as std::experimental (core/time/Coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The libraries are static only; their targets carry a -static suffix.
macro(makeover_web_aliases)
  foreach(lib SDL2 SDL2_image SDL2_ttf SDL2_mixer)
    if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
      add_library(${lib}::${lib} ALIAS ${lib}::${lib}-static)
    endif()
  endforeach()
endmacro()

# The page around the game: index.html + .js + .wasm + .data.
function(makeover_web_page target)
  set(web "${CMAKE_SOURCE_DIR}/app/web")
  if(NOT MAKEOVER_WEB_FONT OR NOT EXISTS "${MAKEOVER_WEB_FONT}")
    message(FATAL_ERROR "MAKEOVER_WEB_FONT must name the font to pack (tools/build-web makes it)")
  endif()
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX ".html")
  target_link_options(${target} PRIVATE
    "--shell-file=${web}/shell.html"
    "--pre-js=${web}/page.js"
    "--preload-file=${MAKEOVER_ASSETS_SOURCE}@/assets"
    "--preload-file=${MAKEOVER_WEB_FONT}@/fonts/makeover.ttf"
    # SDL's audio resumes the browser's audio context on the first touch,
    # and calls back through dynCall; both must be linked in.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library-funcs.json"
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=134217728
    -sFORCE_FILESYSTEM=1
    # A run that ends before its first frame (bad usage, a broken script)
    # still tells the page its status (Module.onExit).
    -sEXIT_RUNTIME=1
    -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency','ccall']"
    # The page's host hands its lines over in memory of the game's own.
    "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
    # This emcc breaks the page when it minifies HTML.
    -sMINIFY_HTML=0)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    "${web}/shell.html" "${web}/page.js" "${web}/library-funcs.json" "${MAKEOVER_WEB_FONT}")
endfunction()
