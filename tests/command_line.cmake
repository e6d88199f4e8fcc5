# The program's command line, run as a user runs it from a terminal and
# without a display: what --help, --version and a wrong option print, in
# English and in Japanese, and how the program exits.
function(expect what)
    cmake_parse_arguments(CASE "" "LANG;STATUS;STDOUT;STDERR" "ARGS" ${ARGN})
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
                            --unset=LANGUAGE --unset=LC_ALL --unset=LC_MESSAGES LANG=${CASE_LANG}
                            ${PROGRAM} ${CASE_ARGS}
                    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status TIMEOUT 20)
    if(NOT status STREQUAL CASE_STATUS)
        message(SEND_ERROR "${what}: exit status ${status}, not ${CASE_STATUS}\n${out}${err}")
    endif()
    foreach(stream STDOUT STDERR)
        set(got "${out}")
        if(stream STREQUAL STDERR)
            set(got "${err}")
        endif()
        if(DEFINED CASE_${stream} AND NOT "${got}" MATCHES "${CASE_${stream}}")
            message(SEND_ERROR "${what}: ${stream} does not match '${CASE_${stream}}':\n${got}")
        endif()
        if(NOT DEFINED CASE_${stream} AND NOT "${got}" STREQUAL "")
            message(SEND_ERROR "${what}: nothing was expected on ${stream}:\n${got}")
        endif()
    endforeach()
endfunction()

expect("--help" ARGS --help LANG C.UTF-8 STATUS 0 STDOUT "^Usage: hoshinagi \\[OPTION\\]\n.*  -v, --version  show the version")
expect("-h" ARGS -h LANG en_GB.UTF-8 STATUS 0 STDOUT "^Usage: hoshinagi")
expect("--help in Japanese" ARGS --help LANG ja_JP.UTF-8 STATUS 0 STDOUT "^使い方: hoshinagi \\[オプション\\]\n.*--version  バージョン")
expect("--version" ARGS --version LANG C.UTF-8 STATUS 0 STDOUT "^hoshinagi ${VERSION}\n$")
expect("-v in Japanese" ARGS -v LANG ja_JP.UTF-8 STATUS 0 STDOUT "^hoshinagi ${VERSION}\n$")
expect("--version after Qt's options" ARGS -platform offscreen -style=fusion -reverse --version LANG C.UTF-8
       STATUS 0 STDOUT "^hoshinagi ${VERSION}\n$")
expect("an unknown option" ARGS --bogus LANG C.UTF-8 STATUS 2
       STDERR "^hoshinagi: unknown option '--bogus'\nTry 'hoshinagi --help' for the options.\n$")
expect("an unknown short option in Japanese" ARGS -x LANG ja_JP.UTF-8 STATUS 2
       STDERR "^hoshinagi: 知らないオプションです: -x\n使えるオプションは hoshinagi --help")
expect("an unknown option beside --help" ARGS --help --bogus LANG C.UTF-8 STATUS 2 STDERR "unknown option '--bogus'")
expect("an argument" ARGS words.txt LANG C.UTF-8 STATUS 2 STDERR "^hoshinagi: unexpected argument 'words.txt'\n")
expect("a value where none goes" ARGS --version=2 LANG C.UTF-8 STATUS 2 STDERR "^hoshinagi: .*'--version'")
expect("Qt's option without its value" ARGS -platform LANG C.UTF-8 STATUS 2 STDERR "^hoshinagi: .*'-platform'")
