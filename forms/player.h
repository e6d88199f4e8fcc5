#pragma once
// What a player does with mouse and keyboard, expressed on the control model.
// The scenario runner and the tests play through these; the Qt layer turns
// real input into the same operations.

#include "forms/controls.h"

#include <QString>

namespace hn {

class Desktop;

namespace player {

// A left click. A command button gets MouseDown, MouseUp and Click; a check
// box toggles; an option button is selected; a text box takes the focus; a
// window gets its Click. Nothing happens where the control cannot be reached.
void click(Control& c);
void press(Control& c);
void release(Control& c);
// Types text, one key at a time, into the text box with the focus.
void type(Desktop& desktop, const QString& text);
// One key into a text box: a character, '\n' for Enter or '\b' for Backspace.
void key(TextBox& box, QChar c);
// Commits a whole piece of text at once, as an input method does: it goes
// through the same rules as typed keys.
void commit(TextBox& box, const QString& text);
// Selects the whole text of the focused text box and deletes it.
void erase(Desktop& desktop);
void drag(HScrollBar& bar, int value);

}  // namespace player
}  // namespace hn
