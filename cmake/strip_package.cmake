# Run by CPack once the package's files are in its staging tree: strips the
# program as Debian's dh_strip strips programs, its symbols and the
# compiler's notes (.comment, .note) with them.
file(GLOB_RECURSE programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/usr/games/*")
if(NOT programs)
    message(FATAL_ERROR "strip_package.cmake: no program under ${CPACK_TEMPORARY_DIRECTORY}/usr/games")
endif()
foreach(program ${programs})
    execute_process(COMMAND strip --remove-section=.comment --remove-section=.note ${program}
                    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
