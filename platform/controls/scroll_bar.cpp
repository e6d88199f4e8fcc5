#include "platform/controls/scroll_bar.h"

#include "platform/controls/bevels.h"
#include "platform/controls/focus.h"
#include "platform/controls/units.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionSlider>

#include <algorithm>

namespace hn::ui {

namespace {

// The thumb of these bars is a square as tall as the bar, whatever the range:
// the style's usual minimum would fill most of a short bar.
class SquareThumbStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_ScrollBarSliderMin && widget) return widget->height();
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

QStyle* squareThumbStyle()
{
    static QStyle* style = [] {
        auto* s = new SquareThumbStyle;
        s->setParent(qApp);
        return s;
    }();
    return style;
}

} // namespace

ScrollBarWidget::ScrollBarWidget(HScrollBar& model, QWidget* parent)
    : QScrollBar(Qt::Horizontal, parent), Adapter(model)
{
    setStyle(squareThumbStyle());
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
    // The model only raises Change at the end of a drag; Qt must not settle the value on its own.
    setTracking(true);
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) { onAction(action); });
    connect(this, &QAbstractSlider::sliderReleased, this, [this] { onReleased(); });
}

QRect ScrollBarWidget::thumbRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
}

void ScrollBarWidget::paintEvent(QPaintEvent*)
{
    // Drawn as the window definitions knew it: raised arrow boxes, a dotted
    // track and a raised square thumb, in the button colours.
    QStyleOptionSlider option;
    initStyleOption(&option);
    const auto part = [&](QStyle::SubControl sc) {
        return style()->subControlRect(QStyle::CC_ScrollBar, &option, sc, this);
    };
    const auto held = [&](QStyle::SubControl sc) {
        return (option.activeSubControls & sc) && (option.state & QStyle::State_Sunken);
    };
    QPainter p(this);
    const QPalette pal = palette();
    const QColor face = pal.color(QPalette::Button);
    p.fillRect(rect(), face);
    p.fillRect(part(QStyle::SC_ScrollBarGroove), QBrush(pal.color(QPalette::Light), Qt::Dense4Pattern));

    const QColor arrow = isEnabled() ? pal.color(QPalette::ButtonText) : pal.color(QPalette::Dark);
    for (const auto sc : {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine}) {
        const QRect box = part(sc);
        const bool pressed = held(sc);
        drawRaisedFace(p, box, face, pressed);
        const QPointF c = QRectF(box).center() + (pressed ? QPointF(1, 1) : QPointF());
        const double s = std::max(2.0, box.height() / 5.0);
        const double tip = sc == QStyle::SC_ScrollBarSubLine ? -s : s;
        const QPointF triangle[] = {
            {c.x() + tip, c.y()}, {c.x() - tip, c.y() - 1.6 * s}, {c.x() - tip, c.y() + 1.6 * s}};
        p.setPen(Qt::NoPen);
        p.setBrush(arrow);
        p.drawPolygon(triangle, 3);
    }
    if (isEnabled() && maximum() > minimum()) {
        const QRect thumb = part(QStyle::SC_ScrollBarSlider);
        drawRaisedFace(p, thumb, face, false);
        if (hasFocus()) {
            QPen dotted(pal.color(QPalette::Shadow));
            dotted.setStyle(Qt::DotLine);
            p.setPen(dotted);
            p.setBrush(Qt::NoBrush);
            p.drawRect(thumb.adjusted(2, 2, -3, -3));
        }
    }
}

void ScrollBarWidget::apply(Prop p)
{
    const HScrollBar& b = bar();
    if (applyPlacement(*this, b, p)) return;
    switch (p) {
    case Prop::ToolTipText:
        setToolTip(b.toolTipText());
        break;
    case Prop::Range:
        setRange(std::min(b.min(), b.max()), std::max(b.min(), b.max()));
        setSingleStep(b.smallChange());
        setPageStep(b.largeChange());
        [[fallthrough]];
    case Prop::Value:
        setValue(b.value());
        break;
    default:
        break;
    }
}

void ScrollBarWidget::onAction(int action)
{
    if (!attached() || ModelSync::active()) return;
    HScrollBar& b = bar();
    if (b.reachable()) {
        // Qt has moved its thumb to where it proposes; the model's value wins,
        // as its events may well change it again.
        switch (action) {
        case SliderSingleStepAdd:
            b.step(b.smallChange());
            break;
        case SliderSingleStepSub:
            b.step(-b.smallChange());
            break;
        case SliderPageStepAdd:
            b.step(b.largeChange());
            break;
        case SliderPageStepSub:
            b.step(-b.largeChange());
            break;
        case SliderToMinimum:
            b.setValue(b.min());
            break;
        case SliderToMaximum:
            b.setValue(b.max());
            break;
        case SliderMove:
            // The thumb under the mouse; a wheel turn moves it too, but settles at once.
            if (isSliderDown())
                b.dragMove(sliderPosition());
            else
                b.setValue(sliderPosition());
            break;
        default:
            break;
        }
    }
    if (!attached()) return;
    ModelSync sync;
    setSliderPosition(bar().value());
}

void ScrollBarWidget::onReleased()
{
    if (attached()) bar().dragEnd();
}

void ScrollBarWidget::keyPressEvent(QKeyEvent* e)
{
    // A scroll bar's keys normally follow the page it scrolls (PageUp goes
    // back, and Qt inverts the arrows to match), but these bars set a value
    // whose thumb moves right as it grows: each key goes the way the thumb
    // goes, and Home and End are the least and the most.
    SliderAction action = SliderNoAction;
    switch (e->key()) {
    case Qt::Key_Right:
    case Qt::Key_Up:
        action = SliderSingleStepAdd;
        break;
    case Qt::Key_Left:
    case Qt::Key_Down:
        action = SliderSingleStepSub;
        break;
    case Qt::Key_PageUp:
        action = SliderPageStepAdd;
        break;
    case Qt::Key_PageDown:
        action = SliderPageStepSub;
        break;
    case Qt::Key_Home:
        action = SliderToMinimum;
        break;
    case Qt::Key_End:
        action = SliderToMaximum;
        break;
    default:
        break;
    }
    if (action == SliderNoAction || (e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QScrollBar::keyPressEvent(e);
        return;
    }
    // Through the same action as a click on an arrow or the track, so the
    // model's Change is raised as for those.
    triggerAction(action);
    e->accept();
}

void ScrollBarWidget::focusInEvent(QFocusEvent* e)
{
    QScrollBar::focusInEvent(e);
    reportFocus(*this);
}

} // namespace hn::ui
