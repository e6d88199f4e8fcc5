#pragma once
// The help menu's windows: a short guide to playing, and what the program
// is, its version, its licence and whose pictures it shows.

#include <QString>

class QWidget;

namespace hn::ui {

// Shows the guide beside `owner`, or brings it forward if it is open.
void showGuide(QWidget& owner);
// The program's name, version, licence and picture credits, in a modal box.
void showAbout(QWidget& owner);

// The texts the two windows show, as rich text. The guide names the folder
// the game reads its own word list and pictures from by default (the one it
// was started from); the about box names where the licences are.
QString guideText(const QString& startFolder, const QString& logFile);
QString aboutText(const QString& licences);
// Where the licences are: beside an installed program, its documentation
// folder; run from the source tree, the tree's own file.
QString licencesPath();

} // namespace hn::ui
