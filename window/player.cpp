/*
 * Simulates player input on desktop controls: clicks, button press and release, keystrokes,
 * clearing a text box and dragging a scroll bar. Each routine ignores controls that cannot be
 * reached, or forms that are not shown, and then calls the control's setters and event callbacks
 * in the order real input would raise them.
 */
#include "window/player.h"

#include "window/desktop.h"

namespace hn::player {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

void click(Control& c)
{
    // A shown form is activated on its desktop before its Click handler runs.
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
        // MouseUp and Click are skipped if an earlier handler made the button unreachable.
        if (b.MouseUp && b.reachable()) b.MouseUp(1);
        if (b.Click && b.reachable()) b.Click();
        break;
    }
    case Kind::CheckBox: {
        auto& box = static_cast<CheckBox&>(c);
        // Toggles 1 to 0; any other value, such as 2, becomes 1.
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

// Holds a button down without raising Click; release raises only MouseUp.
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
    if (!box.reachable()) return;
    const QString& text = box.text();
    if (c == u'\b') {
        if (text.isEmpty()) return;
        // Backspace removes a whole CR LF pair as one key, so "ab\r\n" becomes "ab".
        const int cut = text.endsWith(kCrLf) ? 2 : 1;
        box.setText(text.left(text.size() - cut));
        box.setSelStart(static_cast<int>(box.text().size()));
        return;
    }
    QString piece = c;
    if (c == u'\n' || c == u'\r') {
        if (!box.multiLine()) return;
        // Enter is stored as CR LF in a multiline box and dropped in a single-line one.
        piece = kCrLf;
    }
    // A zero limit means no limit; with a limit of 3 and text "ab", Enter's two characters are
    // refused together.
    if (box.maxLength() > 0 && text.size() + piece.size() > box.maxLength()) return;
    box.setText(text + piece);
    box.setSelStart(static_cast<int>(box.text().size()));
}

void commit(TextBox& box, const QString& text)
{
    // Each character goes through key, so backspaces and limits apply as if typed.
    for (QChar c : text) key(box, c);
}

void type(Desktop& desktop, const QString& text)
{
    Control* target = desktop.focus();
    if (!target || target->kind() != Kind::TextBox) return;
    // A handler may move the focus between two keys; later keys follow it.
    for (QChar c : text) {
        target = desktop.focus();
        if (!target || target->kind() != Kind::TextBox) return;
        key(static_cast<TextBox&>(*target), c);
    }
}

void erase(Desktop& desktop)
{
    Control* target = desktop.focus();
    if (!target || target->kind() != Kind::TextBox || !target->reachable()) return;
    // Clears the focused box in one step without going through key.
    static_cast<TextBox&>(*target).setText(QString());
}

void drag(HScrollBar& bar, int value)
{
    if (!bar.reachable()) return;
    bar.setFocus();
    bar.drag(value);
}

}  // namespace hn::player
