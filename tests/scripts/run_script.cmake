# Runs the program headless on a script and checks its exit status and what
# it printed. Called by ctest as
#   cmake -DPROGRAM=... -DSCRIPT=... -DDATA=... [-DSTATUS=0] [-DOUTPUT=regex]
#         [-DARGS=a;b] [-DSAME_FILE=name] [-DTHEN=script] -P run_script.cmake
# SAME_FILE: run twice and require the file (saved by the script in the data
# folder) to come out byte for byte the same, and the output too.
# THEN: a second launch on the same data folder plays this script (what a
# player finds after a restart); THEN_OUTPUT: a regex its output must match.
# BREAK: the data folder is broken before the run: "data-file" (the folder
# is a file), "prefs-folder" (prefs.json is a folder, so it cannot be read).
# REPLAY: the run is recorded (--record) and the recording then played on a
# fresh data folder; both must leave the same picture of the last screen.
if(NOT DEFINED STATUS)
  set(STATUS 0)
endif()

function(run_once data out_var)
  set(script "${SCRIPT}")
  set(expected_output "${OUTPUT}")
  if(ARGC GREATER 2)
    set(script "${ARGV2}")  # a restart: keep the data folder
    set(expected_output "${THEN_OUTPUT}")
  else()
    file(REMOVE_RECURSE "${data}")
    if(BREAK STREQUAL "data-file")
      file(WRITE "${data}" "not a folder\n")
    else()
      file(MAKE_DIRECTORY "${data}")
    endif()
    if(BREAK STREQUAL "prefs-folder")
      file(MAKE_DIRECTORY "${data}/prefs.json")
    endif()
  endif()
  set(cmd "${PROGRAM}" --headless --data-dir "${data}")
  if(script)
    list(APPEND cmd --script "${script}")
  endif()
  list(APPEND cmd ${ARGS} ${EXTRA})
  execute_process(COMMAND ${cmd} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
  set(all "${out}${err}")
  if(NOT "${rc}" STREQUAL "${STATUS}")
    message(FATAL_ERROR "exit status ${rc}, expected ${STATUS}; output:\n${all}")
  endif()
  if(NOT expected_output STREQUAL "" AND NOT all MATCHES "${expected_output}")
    message(FATAL_ERROR "output does not match \"${expected_output}\":\n${all}")
  endif()
  set(${out_var} "${all}" PARENT_SCOPE)
endfunction()

if(REPLAY)
  set(EXTRA --record "${DATA}/recorded.txt")
endif()
run_once("${DATA}/1" first)
if(REPLAY)
  set(EXTRA "")
  set(SCRIPT "${DATA}/recorded.txt")
  run_once("${DATA}/2" replayed)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${DATA}/1/recorded-end.png" "${DATA}/2/recorded-end.png"
                  RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    file(READ "${DATA}/recorded.txt" recorded)
    message(FATAL_ERROR "the replay's last screen differs from the recorded run's; the recording:\n${recorded}")
  endif()
endif()
if(THEN)
  run_once("${DATA}/1" restarted "${THEN}")
endif()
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
