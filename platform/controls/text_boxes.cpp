#include "platform/controls/text_boxes.h"

#include "forms/player.h"
#include "platform/controls/focus.h"
#include "platform/controls/units.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include <utility>

namespace hn::ui {

namespace {

Qt::Alignment across(int alignment)
{
    return alignment == kAlignRight ? Qt::AlignRight : alignment == kAlignCenter ? Qt::AlignHCenter : Qt::AlignLeft;
}

bool isPrintable(const QString& text)
{
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c.category() == QChar::Other_Control) return false;
    return true;
}

// Keys that only move the caret or the selection: Qt's own handling is right.
bool movesCaret(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
        return true;
    default:
        return e->matches(QKeySequence::SelectAll);
    }
}

// What the colours, font and geometry of both kinds of box share.
void applyLook(QWidget& w, const Control& c, Prop p)
{
    if (applyPlacement(w, c, p)) return;
    switch (p) {
    case Prop::ToolTipText:
        w.setToolTip(c.toolTipText());
        break;
    case Prop::Font:
        w.setFont(boxFontFor(c));
        break;
    case Prop::ForeColor:
    case Prop::BackColor: {
        QPalette pal = w.palette();
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            pal.setColor(group, QPalette::Base, toQColor(c.backColor()));
            pal.setColor(group, QPalette::Text, toQColor(c.foreColor()));
        }
        pal.setColor(QPalette::Disabled, QPalette::Base, toQColor(c.backColor()));
        w.setPalette(pal);
        break;
    }
    default:
        break;
    }
}

} // namespace

void TextBoxBinding::apply(Prop p)
{
    if (!self().isVisible()) {
        // The selection goes with the text, which is shown with it.
        if (p == Prop::Font || p == Prop::Text || p == Prop::Selection) {
            (p == Prop::Font ? fontWaiting_ : textWaiting_) = true;
            return;
        }
    }
    switch (p) {
    case Prop::Text:
        showText(box().text());
        showModelSelection();
        break;
    case Prop::Selection:
        if (!pushing_) showModelSelection();
        break;
    default:
        applyLook(self(), box(), p);
    }
}

void TextBoxBinding::shown()
{
    if (!attached() || !(fontWaiting_ || textWaiting_)) return;
    ModelSync sync;
    if (std::exchange(fontWaiting_, false)) apply(Prop::Font);
    if (std::exchange(textWaiting_, false)) apply(Prop::Text);
}

void TextBoxBinding::showModelSelection()
{
    const Span wanted{box().selStart(), box().selLength()};
    // A selection the player drew backwards is left as it is drawn.
    if (shownSelection() == wanted) return;
    ModelSync sync;
    showSelection(wanted);
}

void TextBoxBinding::selectionMoved()
{
    if (ModelSync::active() || holdingSelection || !attached()) return;
    const Span s = shownSelection();
    pushing_ = true;
    box().setSelStart(s.start);
    box().setSelLength(s.length);
    pushing_ = false;
}

void TextBoxBinding::textMoved()
{
    if (ModelSync::active() || !attached() || showsModelText()) return;
    ModelSync sync;
    showText(box().text());
    showModelSelection();
}

void TextBoxBinding::replace(Span span, const QString& piece)
{
    TextBox& b = box();
    if (!b.reachable()) return;
    const Edit e = replaceSpan(b.text(), span, piece, b.maxLength());
    if (e.text == b.text()) return;
    b.setText(e.text);
    // The Change handler may have moved on: closed the window or set a text of its own.
    if (attached()) box().setSelStart(e.caret);
}

void TextBoxBinding::type(const QString& text)
{
    TextBox& b = box();
    const bool atEnd = b.selLength() == 0 && b.selStart() == b.text().size();
    if (atEnd)
        player::commit(b, text);
    else
        replace({b.selStart(), b.selLength()}, text);
}

void TextBoxBinding::copySelection() const
{
    const TextBox& b = box();
    if (b.selLength() == 0) return;
    QGuiApplication::clipboard()->setText(b.text().mid(b.selStart(), b.selLength()));
}

bool TextBoxBinding::handleKey(QKeyEvent* e)
{
    if (!attached()) return true;
    TextBox& b = box();
    const Span selection{b.selStart(), b.selLength()};
    const int end = static_cast<int>(b.text().size());
    if (e->matches(QKeySequence::Copy)) {
        copySelection();
        return true;
    }
    if (e->matches(QKeySequence::Cut)) {
        copySelection();
        if (selection.length > 0) replace(selection, QString());
        return true;
    }
    if (e->matches(QKeySequence::Paste)) {
        replace(selection, pastedText(QGuiApplication::clipboard()->text(), b.multiLine()));
        return true;
    }
    if (movesCaret(e)) return false;
    switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    case Qt::Key_Backspace:
        if (selection.length > 0)
            replace(selection, QString());
        else if (selection.start == end)
            player::key(b, u'\b');
        else
            replace(backspaceSpan(b.text(), selection.start), QString());
        return true;
    case Qt::Key_Delete:
        replace(selection.length > 0 ? selection : deleteSpan(b.text(), selection.start), QString());
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A single-line box has no use for Enter; the player's key path ignores it.
        if (b.multiLine()) type(QStringLiteral("\n"));
        return true;
    default:
        break;
    }
    const Qt::KeyboardModifiers mods = e->modifiers();
    // Control or Alt with a key is a command, not a character; both together
    // are how some keyboards type their third-level characters.
    const bool control = mods & Qt::ControlModifier, alt = mods & Qt::AltModifier;
    const bool command = control != alt || (mods & Qt::MetaModifier);
    if (!command && isPrintable(e->text())) {
        type(e->text());
        return true;
    }
    // Anything else that would edit the text (undo, redo, word deletion) is not
    // a text box's key here; the window has no keys of its own either.
    e->ignore();
    return true;
}

QInputMethodEvent TextBoxBinding::compositionOnly(const QInputMethodEvent& e)
{
    if (!e.commitString().isEmpty() && attached()) {
        TextBox& b = box();
        if (b.reachable()) {
            if (e.replacementLength() > 0) {
                // The input method replaces text around the caret (a reconversion).
                const QString& text = b.text();
                const int from = std::clamp(b.selStart() + e.replacementStart(), 0, static_cast<int>(text.size()));
                replace({from, e.replacementLength()}, e.commitString());
            } else {
                type(e.commitString());
            }
        }
    }
    QList<QInputMethodEvent::Attribute> kept;
    for (const auto& a : e.attributes())
        if (a.type != QInputMethodEvent::Selection) kept.push_back(a);
    return QInputMethodEvent(e.preeditString(), kept);
}

// --- single-line box ---

LineBoxWidget::LineBoxWidget(TextBox& model, QWidget* parent) : TextBoxWidget(model, parent)
{
    setDragEnabled(false);
    setTextMargins(0, 0, 0, 0);
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] { selectionMoved(); });
    connect(this, &QLineEdit::selectionChanged, this, [this] { selectionMoved(); });
    connect(this, &QLineEdit::textChanged, this, [this] { textMoved(); });
}

bool LineBoxWidget::showsModelText() const
{
    return text() == box().text();
}

Span LineBoxWidget::shownSelection() const
{
    if (hasSelectedText()) return {selectionStart(), static_cast<int>(selectedText().size())};
    return {cursorPosition(), 0};
}

void LineBoxWidget::showText(const QString& modelText)
{
    if (text() != modelText) setText(modelText);
}

void LineBoxWidget::showSelection(Span s)
{
    if (s.length > 0)
        setSelection(s.start, s.length);
    else
        setCursorPosition(s.start);
}

void LineBoxWidget::apply(Prop p)
{
    if (p == Prop::Alignment)
        setAlignment(across(box().alignment()) | Qt::AlignVCenter);
    else
        TextBoxBinding::apply(p);
}

// --- multi-line box ---

MultiBoxWidget::MultiBoxWidget(TextBox& model, QWidget* parent) : TextBoxWidget(model, parent)
{
    viewport()->setAcceptDrops(false);
    setTabChangesFocus(true);
    setUndoRedoEnabled(false);
    document()->setDocumentMargin(1);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] { selectionMoved(); });
    connect(this, &QPlainTextEdit::selectionChanged, this, [this] { selectionMoved(); });
    connect(this, &QPlainTextEdit::textChanged, this, [this] { textMoved(); });
}

QString MultiBoxWidget::shownRaw() const
{
    QString raw = document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, u'\n');
    return raw;
}

bool MultiBoxWidget::showsModelText() const
{
    return shownRaw() == displayText(box().text());
}

Span MultiBoxWidget::shownSelection() const
{
    const QTextCursor c = textCursor();
    const QString& text = box().text();
    const int from = toModelIndex(text, c.selectionStart());
    const int to = toModelIndex(text, c.selectionEnd());
    return {from, to - from};
}

void MultiBoxWidget::showText(const QString& modelText)
{
    // Only the part that differs is replaced, so the view does not jump.
    const QString before = shownRaw();
    const QString after = displayText(modelText);
    if (before == after) return;
    if (after.isEmpty()) {
        // Emptied at once. Every replaced piece of text stays in the
        // document's buffer until tens of kilobytes of them have gathered,
        // so a box typed into and emptied for each trial would grow by that
        // much over a session; emptying resets the buffer.
        clear();
        return;
    }
    int head = 0;
    const int shortest = static_cast<int>(std::min(before.size(), after.size()));
    while (head < shortest && before[head] == after[head])
        ++head;
    int tail = 0;
    while (tail < shortest - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    QTextCursor c(document());
    c.setPosition(head);
    c.setPosition(static_cast<int>(before.size()) - tail, QTextCursor::KeepAnchor);
    c.insertText(after.mid(head, after.size() - tail - head));
}

void MultiBoxWidget::showSelection(Span s)
{
    const QString& text = box().text();
    QTextCursor c = textCursor();
    c.setPosition(toDisplayIndex(text, s.start));
    if (s.length > 0) c.setPosition(toDisplayIndex(text, s.start + s.length), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void MultiBoxWidget::apply(Prop p)
{
    if (p == Prop::ScrollBars) {
        // Without a scroll bar the box still scrolls to keep the caret in view.
        const int bars = box().scrollBars();
        setVerticalScrollBarPolicy(bars >= 2 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(bars == 1 || bars == 3 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        setLineWrapMode(bars == 1 || bars == 3 ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    } else if (p == Prop::Alignment) {
        QTextOption option = document()->defaultTextOption();
        option.setAlignment(across(box().alignment()));
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        document()->setDefaultTextOption(option);
    } else {
        TextBoxBinding::apply(p);
    }
}

} // namespace hn::ui
