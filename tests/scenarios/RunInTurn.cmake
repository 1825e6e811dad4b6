# Runs scenarios one after the other on one data folder, each a run of the program of its own (the
# game closed and started again between them). -DPROGRAM, -DDATA, -DSCENARIOS (a list) and
# -DMODES (per scenario: headless or offscreen), each list separated by "|".
string(REPLACE "|" ";" SCENARIOS "${SCENARIOS}")
string(REPLACE "|" ";" MODES "${MODES}")
file(REMOVE_RECURSE ${DATA})
list(LENGTH SCENARIOS count)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  list(GET SCENARIOS ${i} scenario)
  list(GET MODES ${i} mode)
  set(flags)
  if(mode STREQUAL "offscreen")
    set(flags --offscreen)
  endif()
  execute_process(COMMAND ${PROGRAM} --script ${scenario} --data-dir ${DATA} ${flags}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_QUIET)
  message("${scenario}: ${out}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${scenario} exited with ${status}")
  endif()
endforeach()
