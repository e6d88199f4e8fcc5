#pragma once
// The help menu's windows: a short guide to playing, and what the program
// is, its version, its licence and whose pictures it shows.

class QWidget;

namespace hn::ui {

// Shows the guide beside `owner`, or brings it forward if it is open.
void showGuide(QWidget& owner);
// The program's name, version, licence and picture credits, in a modal box.
void showAbout(QWidget& owner);

// The texts the two windows show, as rich text.
const char* guideText();
const char* aboutText();

} // namespace hn::ui
