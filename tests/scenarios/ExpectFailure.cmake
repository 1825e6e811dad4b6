cmake_minimum_required(VERSION 3.25)
# Runs a scenario that must fail: the program must exit with status 1 and print exactly the lines
# of the scenario's .expected file (with <SCENARIO> standing for the scenario's path).
execute_process(COMMAND ${PROGRAM} --script ${SCENARIO} RESULT_VARIABLE status OUTPUT_VARIABLE output)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "expected exit status 1, got ${status}\n${output}")
endif()
string(REGEX REPLACE "\\.scn$" ".expected" expectedFile ${SCENARIO})
file(READ ${expectedFile} expected)
string(REPLACE "<SCENARIO>" ${SCENARIO} expected "${expected}")
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "the output differs from ${expectedFile}\n--- expected\n${expected}--- found\n${output}")
endif()
