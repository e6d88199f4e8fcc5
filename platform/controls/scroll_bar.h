#pragma once
// A horizontal scroll bar. Qt proposes each move and the model decides: an
// arrow or the track moves the value by SmallChange or LargeChange and raises
// Change; dragging the thumb raises Scroll at every move and Change once, when
// the thumb is let go.

#include "platform/controls/adapter.h"

#include <QScrollBar>

namespace hn::ui {

class ScrollBarWidget : public QScrollBar, public Adapter {
public:
    ScrollBarWidget(HScrollBar& model, QWidget* parent);
    QWidget* widget() override { return this; }
    // Where the thumb is drawn now, in the widget's pixels.
    QRect thumbRect() const;

protected:
    void apply(Prop p) override;
    void paintEvent(QPaintEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    HScrollBar& bar() const { return static_cast<HScrollBar&>(control()); }
    void onAction(int action);
    void onReleased();
};

} // namespace hn::ui
