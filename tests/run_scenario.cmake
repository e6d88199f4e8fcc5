# Runs one scenario script and compares what it printed with the expected
# output beside it. A script that fails is expected to say so: its .out then
# ends with "exit N" and the error line.
get_filename_component(dir ${SCRIPT} DIRECTORY)
get_filename_component(name ${SCRIPT} NAME_WE)
execute_process(COMMAND ${RUNNER} ${SCRIPT}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    string(APPEND out "exit ${status}\n${err}")
endif()
file(READ ${dir}/${name}.out expected)
if(NOT out STREQUAL expected)
    file(WRITE ${OUT_DIR}/${name}.actual "${out}")
    message(FATAL_ERROR "Output differs from ${name}.out:\n--- got ---\n${out}\n--- expected ---\n${expected}")
endif()
