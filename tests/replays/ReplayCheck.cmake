# Replays one recording of real play with --check and checks how it ends.
#   cmake -DPROGRAM=ironshift -DREPLAY=tests/replays/NAME.ironrun -DMODE=headless|offscreen -P ReplayCheck.cmake
# Passes when every digest matches and the outcome begins with the text in NAME.expect.
# Offscreen it draws small: the pictures are not checked, and the game's state must not depend on
# their size.
set(size)
if(MODE STREQUAL "offscreen")
  set(size --size 160x90)
endif()
execute_process(COMMAND ${PROGRAM} --replay ${REPLAY} --check --${MODE} ${size}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX REPLACE "\\.ironrun$" ".expect" expect_file "${REPLAY}")
file(READ "${expect_file}" expected)
string(STRIP "${expected}" expected)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the replay ended with status ${status}:\n${out}\n(remade on purpose? see tests/replays/README.md)")
endif()
string(FIND "${out}" "Outcome: ${expected}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the replay did not end as \"${expected}\":\n${out}")
endif()
string(FIND "${out}" "digests match, and the outcome." at)
if(at EQUAL -1)
  message(FATAL_ERROR "the replay's check did not cover every digest:\n${out}")
endif()
message(STATUS "${out}")
