# --reset asks on the terminal and clears only on "yes":
#   cmake -DPROGRAM=... -DSCRIPT=... -DDATA=... -P reset_check.cmake
file(REMOVE_RECURSE "${DATA}")
file(MAKE_DIRECTORY "${DATA}")
function(run input expect_rc expect_out)
  file(WRITE "${DATA}/answer.txt" "${input}")
  execute_process(COMMAND "${PROGRAM}" --reset --data-dir "${DATA}/d" INPUT_FILE "${DATA}/answer.txt"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc EQUAL expect_rc OR NOT "${out}${err}" MATCHES "${expect_out}")
    message(FATAL_ERROR "--reset with \"${input}\": status ${rc}, expected ${expect_rc}; output:\n${out}${err}")
  endif()
endfunction()
# A fresh folder has nothing to clear.
run("yes\n" 0 "nothing to clear")
# Progress from a played session (coins from a sign-in).
execute_process(COMMAND "${PROGRAM}" --headless --consent yes --data-dir "${DATA}/d" --script "${SCRIPT}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the session did not play: ${out}${err}")
endif()
file(READ "${DATA}/d/prefs.json" before)
# Anything but yes, and no answer at all, clear nothing.
run("no\n" 1 "Type yes to clear it: makeover: nothing cleared")
run("" 1 "nothing cleared")
run("YES please\n" 1 "nothing cleared")
file(READ "${DATA}/d/prefs.json" after)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "progress changed without a yes")
endif()
run("yes\n" 0 "progress cleared")
file(READ "${DATA}/d/prefs.json" cleared)
if(cleared MATCHES "ZoripCoins")
  message(FATAL_ERROR "progress still there after yes:\n${cleared}")
endif()
