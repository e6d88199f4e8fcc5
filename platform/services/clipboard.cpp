#include "platform/services/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace hn::ui {

namespace {

// Null before the application object exists or after it has gone: Qt has no
// clipboard then, and asking for one would only warn.
QClipboard* systemClipboard() { return qGuiApp ? QGuiApplication::clipboard() : nullptr; }

}  // namespace

void QtClipboard::clear()
{
    if (QClipboard* c = systemClipboard()) c->clear();
}

bool QtClipboard::setText(const QString& text)
{
    QClipboard* c = systemClipboard();
    if (!c) return false;
    c->setText(text);
    // Setting reports nothing, so read it back: a clipboard that refused the
    // text, or changed it on the way, must not pass for a copy.
    return c->text() == text;
}

QString QtClipboard::text() const
{
    QClipboard* c = systemClipboard();
    return c ? c->text() : QString();
}

}  // namespace hn::ui
