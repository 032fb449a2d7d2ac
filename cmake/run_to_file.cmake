# Runs a program and writes what it prints on standard output to a file;
# fails the build when the program fails.
#
#   cmake -DPROGRAM=path -DARGS="a;b" -DOUTPUT=file -P run_to_file.cmake
execute_process(COMMAND ${PROGRAM} ${ARGS}
  OUTPUT_FILE ${OUTPUT}.tmp
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE ${OUTPUT}.tmp)
  message(FATAL_ERROR "${PROGRAM} ${ARGS} failed: ${result}")
endif()
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
