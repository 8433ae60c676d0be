# Runs a command twice and fails unless both runs print the same on
# standard error and succeed: what stays identical across processes.
#
#   cmake -DCOMMAND=<program;args> -P same_twice.cmake

foreach(run 1 2)
  execute_process(COMMAND ${COMMAND} RESULT_VARIABLE code ERROR_VARIABLE printed_${run})
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "run ${run} of ${COMMAND} failed (${code}):\n${printed_${run}}")
  endif()
endforeach()
if(NOT printed_1 STREQUAL printed_2)
  message(FATAL_ERROR "two runs of ${COMMAND} differ:\n${printed_1}--- and ---\n${printed_2}")
endif()
message("${printed_1}")
