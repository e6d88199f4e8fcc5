# The Debian package (`cpack -G DEB` in a configured build directory), what it
# installs for the desktop, and the names the program shares with both.

# The AppStream component id names the desktop entry and the metainfo, and the
# program's windows carry it so that desktops match them to the entry. The
# program shows its version (in このソフトについて) from the same number the
# package carries, so the two cannot disagree.
set(HOSHINAGI_APP_ID io.github.hoshinagi)
target_compile_definitions(hoshinagi_platform PUBLIC HOSHINAGI_VERSION="${PROJECT_VERSION}"
                                                     HOSHINAGI_APP_ID="${HOSHINAGI_APP_ID}")
include(${CMAKE_SOURCE_DIR}/assets/install.cmake)

set(CPACK_PACKAGE_NAME hoshinagi)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Hoshinagi developers")
set(CPACK_PACKAGE_CONTACT "The Hoshinagi developers")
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
set(CPACK_STRIP_FILES ON)

set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links come from dpkg-shlibdeps. What it loads
# only at run time no link reveals: the Japanese font its texts are laid out
# in, Qt's platform and image format plugins, the Japanese texts of Qt's own
# dialogs, the SQLite driver behind the training log, the SVG icon engine
# that draws the icon theme's pictures in the file dialog, and Qt Multimedia
# with its media plugins, through which the sound cues play.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-ipafont-gothic, qt6-qpa-plugins, qt6-image-formats-plugins, qt6-translations-l10n, libqt6sql6-sqlite, libqt6svg6, libqt6multimedia6")

include(CPack)
