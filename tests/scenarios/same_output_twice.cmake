# Runs the kerbside program twice with the same arguments and a fresh data folder each
# time; passes when both runs exit 0 and print the same bytes. A headless run repeats
# exactly, background work included, on any machine.
#   cmake -DPROGRAM=kerbside -DDATA=dir "-DARGS=--ads-test;--scenes;dir" -P same_output_twice.cmake
foreach(run 1 2)
  execute_process(COMMAND ${PROGRAM} ${ARGS} --data-dir ${DATA} --fresh
                  OUTPUT_VARIABLE out${run} ERROR_VARIABLE err${run} RESULT_VARIABLE code${run})
  if(NOT code${run} EQUAL 0)
    message(FATAL_ERROR "run ${run} exited with ${code${run}}:\n${out${run}}\n${err${run}}")
  endif()
endforeach()
if(NOT out1 STREQUAL out2)
  file(WRITE ${DATA}/run1.txt "${out1}")
  file(WRITE ${DATA}/run2.txt "${out2}")
  message(FATAL_ERROR "the two runs printed different output: compare ${DATA}/run1.txt and ${DATA}/run2.txt")
endif()
string(LENGTH "${out1}" bytes)
message(STATUS "both runs printed the same ${bytes} bytes")
