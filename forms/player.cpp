#include "forms/player.h"

#include "forms/desktop.h"

namespace hn::player {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// The length of the character a Backspace takes off the end: a line break and
// a surrogate pair are one character each to the player.
int lastCharacterLength(const QString& text)
{
    if (text.endsWith(kCrLf)) return 2;
    const qsizetype n = text.size();
    if (n >= 2 && text[n - 1].isLowSurrogate() && text[n - 2].isHighSurrogate()) return 2;
    return 1;
}

// One key: a character (a surrogate pair goes in whole or not at all), '\n'
// for Enter or '\b' for Backspace.
void typeCharacter(TextBox& box, QStringView c)
{
    if (!box.reachable()) return;
    const QString& text = box.text();
    if (c == u"\b") {
        if (text.isEmpty()) return;
        box.setText(text.left(text.size() - lastCharacterLength(text)));
        box.setSelStart(static_cast<int>(box.text().size()));
        return;
    }
    QString piece = c.toString();
    if (c == u"\n" || c == u"\r") {
        if (!box.multiLine()) return;
        piece = kCrLf;
    }
    if (box.maxLength() > 0 && text.size() + piece.size() > box.maxLength()) return;
    box.setText(text + piece);
    box.setSelStart(static_cast<int>(box.text().size()));
}

// The length of the character that starts at `i`.
qsizetype characterLength(const QString& text, qsizetype i)
{
    return i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate() ? 2 : 1;
}
}  // namespace

void click(Control& c)
{
    if (c.kind() == Kind::Form) {
        auto& form = static_cast<Form&>(c);
        if (!form.shown()) return;
        form.desktop().activate(form);
        if (form.Click) form.Click();
        return;
    }
    if (!c.reachable()) return;
    // A click moves the keyboard focus to any control that takes it, before its events.
    if (c.takesFocus()) c.setFocus();
    switch (c.kind()) {
    case Kind::CommandButton: {
        auto& b = static_cast<CommandButton&>(c);
        if (b.MouseDown) b.MouseDown(1);
        if (b.MouseUp && b.reachable()) b.MouseUp(1);
        if (b.Click && b.reachable()) b.Click();
        break;
    }
    case Kind::CheckBox: {
        auto& box = static_cast<CheckBox&>(c);
        box.setValue(box.value() == 1 ? 0 : 1);
        break;
    }
    case Kind::OptionButton: {
        // Clicking the option that is already selected changes nothing and raises nothing.
        static_cast<OptionButton&>(c).setValue(true);
        break;
    }
    default:
        break;
    }
}

void press(Control& c)
{
    if (c.kind() != Kind::CommandButton || !c.reachable()) return;
    auto& b = static_cast<CommandButton&>(c);
    b.setFocus();
    if (b.MouseDown) b.MouseDown(1);
}

void release(Control& c)
{
    if (c.kind() != Kind::CommandButton || !c.reachable()) return;
    auto& b = static_cast<CommandButton&>(c);
    if (b.MouseUp) b.MouseUp(1);
}

void key(TextBox& box, QChar c)
{
    typeCharacter(box, QStringView(&c, 1));
}

void commit(TextBox& box, const QString& text)
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = characterLength(text, i);
        typeCharacter(box, QStringView(text).sliced(i, n));
        i += n;
    }
}

void type(Desktop& desktop, const QString& text)
{
    // A handler may move the focus between two keys; later keys follow it.
    for (qsizetype i = 0; i < text.size();) {
        Control* target = desktop.focus();
        if (!target || target->kind() != Kind::TextBox) return;
        const qsizetype n = characterLength(text, i);
        typeCharacter(static_cast<TextBox&>(*target), QStringView(text).sliced(i, n));
        i += n;
    }
}

void erase(Desktop& desktop)
{
    Control* target = desktop.focus();
    if (!target || target->kind() != Kind::TextBox || !target->reachable()) return;
    static_cast<TextBox&>(*target).setText(QString());
}

void drag(HScrollBar& bar, int value)
{
    if (!bar.reachable()) return;
    bar.setFocus();
    bar.drag(value);
}

}  // namespace hn::player
