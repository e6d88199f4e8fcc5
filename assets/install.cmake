# Installs what a desktop needs to list and launch the game: the desktop entry,
# named after the AppStream component id so that software centres and the
# window's own desktop file name find it, the icon at every size the hicolor
# theme asks for, the AppStream description that software centres read; and
# what Debian asks of every package: the manual page, the changelog and the
# machine-readable copyright file, which holds the licences of the program and
# of its pictures (LICENSES.md beside it tells where each picture comes from).
include(GNUInstallDirs)

install(FILES ${CMAKE_CURRENT_LIST_DIR}/${HOSHINAGI_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${HOSHINAGI_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 32 48 64 128 256)
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/desktop/hoshinagi-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME hoshinagi.png)
endforeach()
install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/main.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME hoshinagi.svg)

# The changelog's newest entry is the version being built.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/changelog.in newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^hoshinagi \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "assets/changelog.in has no entry for version ${PROJECT_VERSION} on its first line")
endif()
# The manual page and the changelog get the version and the maintainer written
# in, and are compressed as Debian wants them: gzip -9n keeps no name or time
# in the file, so that the same source gives the same package.
set(HOSHINAGI_PACKAGE_FILES ${CMAKE_BINARY_DIR}/package_files)
foreach(file hoshinagi.6 changelog)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/${file}.in ${HOSHINAGI_PACKAGE_FILES}/${file} @ONLY)
    execute_process(COMMAND gzip -9n -c ${HOSHINAGI_PACKAGE_FILES}/${file}
                    OUTPUT_FILE ${HOSHINAGI_PACKAGE_FILES}/${file}.gz COMMAND_ERROR_IS_FATAL ANY)
endforeach()
install(FILES ${HOSHINAGI_PACKAGE_FILES}/hoshinagi.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${HOSHINAGI_PACKAGE_FILES}/changelog.gz ${CMAKE_CURRENT_LIST_DIR}/copyright
              ${CMAKE_CURRENT_LIST_DIR}/LICENSES.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
