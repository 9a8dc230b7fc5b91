# Runs the program headless on a script and checks its exit status and what
# it printed. Called by ctest as
#   cmake -DPROGRAM=... -DSCRIPT=... -DDATA=... [-DSTATUS=0] [-DOUTPUT=regex]
#         [-DARGS=a;b] [-DSAME_FILE=name] -P run_script.cmake
# SAME_FILE: run twice and require the file (saved by the script in the data
# folder) to come out byte for byte the same, and the output too.
if(NOT DEFINED STATUS)
  set(STATUS 0)
endif()

function(run_once data out_var)
  file(REMOVE_RECURSE "${data}")
  file(MAKE_DIRECTORY "${data}")
  set(cmd "${PROGRAM}" --headless --data-dir "${data}")
  if(SCRIPT)
    list(APPEND cmd --script "${SCRIPT}")
  endif()
  list(APPEND cmd ${ARGS})
  execute_process(COMMAND ${cmd} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
  set(all "${out}${err}")
  if(NOT "${rc}" STREQUAL "${STATUS}")
    message(FATAL_ERROR "exit status ${rc}, expected ${STATUS}; output:\n${all}")
  endif()
  if(DEFINED OUTPUT AND NOT all MATCHES "${OUTPUT}")
    message(FATAL_ERROR "output does not match \"${OUTPUT}\":\n${all}")
  endif()
  set(${out_var} "${all}" PARENT_SCOPE)
endfunction()

run_once("${DATA}/1" first)
if(SAME_FILE)
  run_once("${DATA}/2" second)
  if(NOT first STREQUAL second)
    message(FATAL_ERROR "two runs printed different things:\n${first}\n----\n${second}")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${DATA}/1/${SAME_FILE}" "${DATA}/2/${SAME_FILE}"
                  RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    message(FATAL_ERROR "two runs saved different ${SAME_FILE}")
  endif()
endif()
