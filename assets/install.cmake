# Installs what a desktop needs to list and launch the game: the desktop entry,
# named after the AppStream component id so that software centres and the
# window's own desktop file name find it, the icon at every size the hicolor
# theme asks for, the AppStream description that software centres read, and
# the licences.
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
install(FILES ${CMAKE_CURRENT_LIST_DIR}/../LICENSE ${CMAKE_CURRENT_LIST_DIR}/LICENSES.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/licenses
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
