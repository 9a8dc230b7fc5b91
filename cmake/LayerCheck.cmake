# Fails when a source file includes a header of a folder above its own.
#   cmake -DSOURCE=<repo> -DLAYERS=core,host,... -P LayerCheck.cmake
# LAYERS is lowest first. A file's own layer is its top folder; under tests/
# it is the folder below tests/ (tests/net tests the engine, tests/fault and
# tests/support the whole program). Includes without a folder are local.
if(NOT SOURCE OR NOT LAYERS)
  message(FATAL_ERROR "LayerCheck.cmake needs -DSOURCE and -DLAYERS")
endif()
string(REPLACE "," ";" LAYERS "${LAYERS}")
list(LENGTH LAYERS top)
math(EXPR top "${top} - 1")

# Test folders that are not named after a layer.
set(test_layer_net core)
set(test_layer_fault app)
set(test_layer_support app)
set(test_layer_scripts app)

function(layer_of name out)
  list(FIND LAYERS "${name}" index)
  set(${out} ${index} PARENT_SCOPE)
endfunction()

set(problems "")
set(checked 0)
foreach(folder ${LAYERS} tests)
  file(GLOB_RECURSE files RELATIVE "${SOURCE}" "${SOURCE}/${folder}/*.h" "${SOURCE}/${folder}/*.cpp"
       "${SOURCE}/${folder}/*.in")
  foreach(file ${files})
    string(REPLACE "/" ";" parts "${file}")
    list(GET parts 0 owner)
    if(owner STREQUAL "tests")
      list(GET parts 1 owner)
      if(DEFINED test_layer_${owner})
        set(owner ${test_layer_${owner}})
      endif()
    endif()
    layer_of("${owner}" own)
    if(own LESS 0)
      set(own ${top})  # a test folder of no layer: the whole program
    endif()
    file(STRINGS "${SOURCE}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[A-Za-z0-9_]+/")
    math(EXPR checked "${checked} + 1")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
      string(REGEX REPLACE "/.*" "" target "${header}")
      layer_of("${target}" theirs)
      if(theirs GREATER own)
        string(APPEND problems "${file}: includes ${header}, and ${target} is above ${owner}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "includes that point to a higher layer (lowest first: ${LAYERS}):\n${problems}")
endif()
message(STATUS "${checked} files include only their own layer and the ones below it")
