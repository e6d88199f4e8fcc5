#include "platform/controls/command_button.h"

#include "forms/player.h"
#include "platform/controls/bevels.h"
#include "platform/controls/focus.h"
#include "platform/services/qt_timers.h"
#include "platform/controls/units.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace hn::ui {

int modelButton(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

ButtonWidget::ButtonWidget(CommandButton& model, QWidget* parent) : QAbstractButton(parent), Adapter(model)
{
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // The MouseUp handler may have torn the window down, or hidden the button.
        if (!attached()) return;
        CommandButton& b = button();
        if (b.reachable() && b.Click) b.Click();
    });
}

void ButtonWidget::apply(Prop p)
{
    const Control& c = control();
    if (applyPlacement(*this, c, p)) return;
    switch (p) {
    case Prop::Caption:
        setText(button().caption());
        break;
    case Prop::ToolTipText:
        setToolTip(c.toolTipText());
        break;
    case Prop::Font:
        setFont(fontFor(c));
        break;
    case Prop::ForeColor:
    case Prop::BackColor:
    case Prop::Style:
        update();
        break;
    default:
        break;
    }
}

void ButtonWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette pal = palette();
    const bool live = attached();
    const QColor face = live && button().style() == 1 ? toQColor(button().backColor()) : pal.color(QPalette::Button);
    const QRect r = rect();

    // The classic raised bevel, ringed in black while the button has the
    // focus; a held button is sunken and its caption moves down and right.
    const bool down = isDown();
    QRect inner = r;
    if (hasFocus()) {
        p.setPen(pal.color(QPalette::Shadow));
        p.drawRect(inner.adjusted(0, 0, -1, -1));
        inner.adjust(1, 1, -1, -1);
    }
    drawRaisedFace(p, inner, face, down);

    QRect textBox = r.adjusted(3, 3, -3, -3);
    if (down) textBox.translate(1, 1);
    p.setFont(font());
    const int flags = Qt::AlignCenter | Qt::TextWordWrap;
    if (isEnabled()) {
        p.setPen(live ? toQColor(button().foreColor()) : pal.color(QPalette::ButtonText));
        p.drawText(textBox, flags, text());
    } else {
        // A disabled caption is engraved: a light copy under a grey one.
        p.setPen(pal.color(QPalette::Light));
        p.drawText(textBox.translated(1, 1), flags, text());
        p.setPen(pal.color(QPalette::Dark));
        p.drawText(textBox, flags, text());
    }
    if (hasFocus()) {
        QPen dotted(pal.color(QPalette::Shadow));
        dotted.setStyle(Qt::DotLine);
        p.setPen(dotted);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(3, 3, -5, -5));
    }
}

void ButtonWidget::mousePressEvent(QMouseEvent* e)
{
    QAbstractButton::mousePressEvent(e);
    if (!attached()) return;
    const int which = modelButton(e->button());
    if (which == 1) {
        player::press(button());
    } else if (which != 0 && button().reachable()) {
        // The other buttons raise MouseDown and MouseUp too, but never Click.
        button().setFocus();
        if (button().MouseDown) button().MouseDown(which);
    }
    if (which != 0) e->accept();
}

void ButtonWidget::mouseReleaseEvent(QMouseEvent* e)
{
    // A presentation the click starts is timed from the click.
    const InputMoment moment(qint64(e->timestamp()));
    if (attached()) {
        const int which = modelButton(e->button());
        if (which == 1)
            player::release(button());
        else if (which != 0 && button().reachable() && button().MouseUp)
            button().MouseUp(which);
    }
    QAbstractButton::mouseReleaseEvent(e);
}

void ButtonWidget::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        const InputMoment moment(qint64(e->timestamp()));
        click();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

void ButtonWidget::keyReleaseEvent(QKeyEvent* e)
{
    // Space clicks the button when it is let go.
    const InputMoment moment(qint64(e->timestamp()));
    QAbstractButton::keyReleaseEvent(e);
}

void ButtonWidget::focusInEvent(QFocusEvent* e)
{
    QAbstractButton::focusInEvent(e);
    reportFocus(*this);
}

} // namespace hn::ui
