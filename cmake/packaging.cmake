# The Debian package (./package.sh, which builds it with Debian's build
# flags), what it installs for the desktop, and the names the program shares
# with both.

# Who answers for the package: its Maintainer field and the changelog's
# signature. This is the one line to change when you build and hand out the
# package yourself: put your name and an address that reaches you. The
# address given is the project's own, on the account that holds its
# repository (the one the AppStream component id names).
set(HOSHINAGI_MAINTAINER "The Hoshinagi developers <hoshinagi@users.noreply.github.com>"
    CACHE STRING "The Debian package's maintainer: a name and an address in angle brackets")

# The AppStream component id names the desktop entry and the metainfo, and the
# program's windows carry it so that desktops match them to the entry. The
# program shows its version (in このソフトについて and for --version) from the
# same number the package carries, so the two cannot disagree.
set(HOSHINAGI_APP_ID io.github.hoshinagi)
target_compile_definitions(hoshinagi_platform PUBLIC HOSHINAGI_VERSION="${PROJECT_VERSION}"
                                                     HOSHINAGI_APP_ID="${HOSHINAGI_APP_ID}")
include(${CMAKE_SOURCE_DIR}/assets/install.cmake)

set(CPACK_PACKAGE_NAME hoshinagi)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Hoshinagi developers")
set(CPACK_PACKAGE_CONTACT "${HOSHINAGI_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${HOSHINAGI_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "memory game with flashed digits, pictures and words")
# Debian shows the description as written, one line to a line, so it is
# broken to fit a terminal.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "ホシナギ tests short-term visual memory. It shows one to nine digits,"
    "pictures or words for a moment, from a tenth of a second to ten seconds,"
    "and then asks what was there. Typed digits are checked cell by cell;"
    "pictures and words are scored by the player. Every trial gives a verdict"
    "and a record line, and the score list can be copied to the clipboard."
    "Own word lists (Shift_JIS or UTF-8) and picture folders can replace the"
    "built-in ones.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
# The program is stripped as Debian strips programs, the compiler's notes
# included (cmake/strip_package.cmake), once it is in the package's tree.
set(CPACK_STRIP_FILES OFF)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/strip_package.cmake)

set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links come from dpkg-shlibdeps. What it loads
# only at run time no link reveals: a Japanese font its texts are laid out in
# (any of the faces platform/controls/units.cpp looks for, its first choice
# first), the Japanese texts of Qt's own dialogs, the SQLite driver behind the
# training log, and the SVG icon engine that draws the icon theme's pictures
# in the file dialog, and Qt Multimedia with its media plugins, through which
# the sound cues play. Qt's platform plugins for X11 and offscreen and its GIF
# and JPEG readers come with libqt6gui6, which the program links; Wayland's
# comes with qt6-wayland, which a Wayland desktop has and the others do not need.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
string(JOIN ", " CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-ipafont-gothic | fonts-vlgothic | fonts-takao-gothic | fonts-noto-cjk"
    qt6-translations-l10n libqt6sql6-sqlite libqt6svg6 libqt6multimedia6)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)

include(CPack)
