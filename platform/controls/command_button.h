#pragma once
// A command button. With Style 1 its face is painted in its BackColor; the
// mouse raises MouseDown and MouseUp with the button pressed, and a press and
// release on it (or Space, or Enter while it has the focus) raises Click.

#include "platform/controls/adapter.h"

#include <QAbstractButton>

namespace hn::ui {

class ButtonWidget : public QAbstractButton, public Adapter {
public:
    ButtonWidget(CommandButton& model, QWidget* parent);
    QWidget* widget() override { return this; }

protected:
    void apply(Prop p) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    CommandButton& button() const { return static_cast<CommandButton&>(control()); }
};

// The mouse button as the model's events number it: 1 left, 2 right, 4 middle.
int modelButton(Qt::MouseButton b);

} // namespace hn::ui
