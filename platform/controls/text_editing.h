#pragma once
// The text box's editing rules where the caret is not at the end of the text:
// inserting at the caret, replacing a selection, pasting, deleting. Typing at
// the end goes through the player's key path; these rules agree with it there.
// Positions count the model's characters, so a CR LF line break is two.

#include <QString>

namespace hn::ui {

struct Span {
    int start = 0;
    int length = 0;
    bool operator==(const Span&) const = default;
};

struct Edit {
    QString text;
    int caret = 0;
};

// Replaces the span by the piece. The piece is cut where it would take the
// text beyond maxLength (0: no limit), never inside a CR LF or a surrogate
// pair, as the text box refuses what does not fit.
Edit replaceSpan(const QString& text, Span span, const QString& piece, int maxLength);

// What Backspace and Delete remove when nothing is selected: one character,
// or a whole line break.
Span backspaceSpan(const QString& text, int caret);
Span deleteSpan(const QString& text, int caret);

// Text from the clipboard: a single-line box takes its first line only; a
// multi-line box turns every line break into CR LF.
QString pastedText(const QString& clip, bool multiLine);

// A multi-line box shows each CR LF as one line break; these map positions
// between the model's text and the text on screen.
QString displayText(const QString& modelText);
int toDisplayIndex(const QString& modelText, int modelIndex);
int toModelIndex(const QString& modelText, int displayIndex);

} // namespace hn::ui
