# Installs what a desktop needs to list and launch the game: the desktop entry,
# its icon in the hicolor theme (the large one and the window-sized one) and the
# AppStream description that software centres read.
include(GNUInstallDirs)

install(FILES ${CMAKE_CURRENT_LIST_DIR}/hoshinagi.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/io.github.hoshinagi.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/hoshinagi.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/main-32.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
        RENAME hoshinagi.png)
