/*
 * Pure functions that work out a text-box edit away from the caret end. They give the text after a
 * span is replaced within a length limit, the span that Backspace or Delete removes, and the
 * cleaned-up clipboard text. They also map positions between the model text, where CR LF counts as
 * two, and the shown text, where it counts as one. Each one clamps positions into the text and
 * holds no state.
 */
#include "platform/controls/text_editing.h"

#include <QRegularExpression>

#include <algorithm>

namespace hn::ui {

namespace {

bool isLineBreakAt(const QString& text, int i)
{
    return i >= 0 && i + 1 < text.size() && text[i] == u'\r' && text[i + 1] == u'\n';
}

} // namespace

Edit replaceSpan(const QString& text, Span span, const QString& piece, int maxLength)
{
    const int size = static_cast<int>(text.size());
    span.start = std::clamp(span.start, 0, size);
    span.length = std::clamp(span.length, 0, size - span.start);
    QString fitting = piece;
    if (maxLength > 0) {
        // room is what maxLength leaves once the span is gone; maxLength 10, size 8, span length 2
        // gives room 4.
        const int room = std::max(0, maxLength - (size - span.length));
        if (fitting.size() > room) {
            int cut = room;
            // Stepping back one avoids splitting a CR LF or a surrogate pair, so the kept piece
            // may be one shorter than room.
            if (cut > 0 && (isLineBreakAt(fitting, cut - 1) || fitting[cut - 1].isHighSurrogate())) --cut;
            fitting.truncate(cut);
        }
    }
    Edit e;
    e.text = text.left(span.start) + fitting + text.mid(span.start + span.length);
    e.caret = span.start + static_cast<int>(fitting.size());
    return e;
}

Span backspaceSpan(const QString& text, int caret)
{
    caret = std::clamp(caret, 0, static_cast<int>(text.size()));
    if (caret == 0) return {0, 0};
    if (isLineBreakAt(text, caret - 2)) return {caret - 2, 2};
    if (caret >= 2 && text[caret - 1].isLowSurrogate() && text[caret - 2].isHighSurrogate()) return {caret - 2, 2};
    return {caret - 1, 1};
}

Span deleteSpan(const QString& text, int caret)
{
    const int size = static_cast<int>(text.size());
    caret = std::clamp(caret, 0, size);
    if (caret == size) return {caret, 0};
    if (isLineBreakAt(text, caret)) return {caret, 2};
    if (text[caret].isHighSurrogate() && caret + 1 < size && text[caret + 1].isLowSurrogate()) return {caret, 2};
    return {caret, 1};
}

QString pastedText(const QString& clip, bool multiLine)
{
    if (!multiLine) {
        const auto end = clip.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
        return end < 0 ? clip : clip.left(end);
    }
    QString lines = clip;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(u'\r', u'\n');
    // Every break becomes LF first, so this yields exactly one CR LF per break.
    lines.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return lines;
}

QString displayText(const QString& modelText)
{
    QString shown = modelText;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

int toDisplayIndex(const QString& modelText, int modelIndex)
{
    modelIndex = std::clamp(modelIndex, 0, static_cast<int>(modelText.size()));
    int pairs = 0;
    // In "a\r\nb", model index 3 (before b) counts one pair and gives 2.
    for (int i = 0; i + 1 < modelIndex; ++i)
        if (isLineBreakAt(modelText, i)) ++pairs;
    return modelIndex - pairs;
}

int toModelIndex(const QString& modelText, int displayIndex)
{
    const int size = static_cast<int>(modelText.size());
    int m = 0;
    // Each shown character steps over a whole CR LF in the model.
    for (int d = 0; d < displayIndex && m < size; ++d)
        m += isLineBreakAt(modelText, m) ? 2 : 1;
    return m;
}

} // namespace hn::ui
