# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the dump of both back ends for one MODE and fails when their outputs
# differ in any line, naming the first differing lines. The outputs and the
# differences stay in OUT_DIR.
#   cmake -DNATIVE=... -DPORTABLE=... -DMODE=reachable|operations -DOUT_DIR=... -P compare_back_ends.cmake
# PORTABLE_RUNNER (and one PORTABLE_RUNNER_FLAG) run the portable dump where it
# is no program of this machine (Node.js for the WebAssembly build).
foreach(side NATIVE PORTABLE)
  string(TOLOWER ${side} name)
  set(file_${side} ${OUT_DIR}/${MODE}-${name}.txt)
  execute_process(COMMAND ${${side}_RUNNER} ${${side}_RUNNER_FLAG} ${${side}} ${MODE} OUTPUT_FILE ${file_${side}} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${${side}} ${MODE} failed: ${result}")
  endif()
endforeach()

set(differences ${OUT_DIR}/${MODE}-differences.txt)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${file_NATIVE} ${file_PORTABLE}
                RESULT_VARIABLE same)
if(same EQUAL 0)
  file(REMOVE ${differences})
  file(STRINGS ${file_NATIVE} last REGEX "^lines ")
  message(STATUS "${MODE}: both back ends agree on every line (${last})")
  return()
endif()

# diff names each differing line with the native ("<") and portable (">") bits.
execute_process(COMMAND diff ${file_NATIVE} ${file_PORTABLE} OUTPUT_FILE ${differences})
file(READ ${differences} shown LIMIT 6000)
message(FATAL_ERROR "${MODE}: the back ends differ (native <, portable >; all in ${differences}):\n${shown}")
