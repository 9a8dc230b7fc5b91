# Runs tools/gen-art into a scratch folder and fails on any file that
# differs from the committed one. Called by ctest as
#   cmake -DPYTHON=... -DSOURCE=<repo> -DWORK=<scratch> -P gen_art_check.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${PYTHON}" -B "${SOURCE}/tools/gen-art" --out "${WORK}/makeover" --scene "${WORK}/GamePlay.json"
                        --scripts "${WORK}/data" --flows "${WORK}/flows" --bench "${WORK}/bench"
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tools/gen-art failed (${rc}):\n${err}")
endif()
set(pairs
  "makeover" "assets/makeover"
  "data" "tests/makeover/data"
  "flows" "tests/scripts/makeover"
  "bench" "bench/scripts")
set(stale "")
list(LENGTH pairs n)
math(EXPR last "${n} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET pairs ${i} made)
  list(GET pairs ${j} committed)
  file(GLOB_RECURSE files RELATIVE "${WORK}/${made}" "${WORK}/${made}/*")
  foreach(f ${files})
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK}/${made}/${f}" "${SOURCE}/${committed}/${f}"
                    RESULT_VARIABLE differs)
    if(NOT differs EQUAL 0)
      list(APPEND stale "${committed}/${f}")
    endif()
  endforeach()
endforeach()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK}/GamePlay.json" "${SOURCE}/assets/scenes/GamePlay.json"
                RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  list(APPEND stale "assets/scenes/GamePlay.json")
endif()
if(stale)
  list(JOIN stale "\n  " text)
  message(FATAL_ERROR "not what tools/gen-art writes now (run it and commit):\n  ${text}")
endif()
