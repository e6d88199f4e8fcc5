#include "platform/controls/choice_buttons.h"

#include "platform/controls/focus.h"
#include "platform/controls/units.h"
#include "forms/player.h"

#include <QApplication>
#include <QProxyStyle>

#include <cmath>

namespace hn::ui {

namespace {

// The check and option marks grow with the window's zoom, as the captions
// beside them do; the style's own sizes are for an unzoomed window.
class ZoomedMarkStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        const int size = QProxyStyle::pixelMetric(metric, option, widget);
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
        case PM_CheckBoxLabelSpacing:
        case PM_RadioButtonLabelSpacing:
            if (widget) {
                const double zoom = widget->property(kZoomProperty).toDouble();
                if (zoom > 0) return static_cast<int>(std::lround(size * zoom));
            }
            return size;
        default:
            return size;
        }
    }
    static constexpr const char* kZoomProperty = "hoshinagiZoom";
};

QStyle* zoomedMarkStyle()
{
    static QStyle* style = [] {
        auto* s = new ZoomedMarkStyle;
        s->setParent(qApp);
        return s;
    }();
    return style;
}

// What check boxes and option buttons share: geometry, caption and colours.
void applyCommon(QAbstractButton& w, const Control& c, const QString& caption, Prop p)
{
    if (applyPlacement(w, c, p)) return;
    switch (p) {
    case Prop::Caption:
        w.setText(caption);
        break;
    case Prop::ToolTipText:
        w.setToolTip(c.toolTipText());
        break;
    case Prop::Font:
        w.setFont(fontFor(c));
        // A new zoom comes with the font (see Adapter::applyScale).
        w.setProperty(ZoomedMarkStyle::kZoomProperty, zoomOf(c));
        w.updateGeometry();
        w.update();
        break;
    case Prop::ForeColor:
    case Prop::BackColor: {
        QPalette pal = w.palette();
        // Buttons fill their background with the Button role and write with WindowText.
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            pal.setColor(group, QPalette::Window, toQColor(c.backColor()));
            pal.setColor(group, QPalette::Button, toQColor(c.backColor()));
        }
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            pal.setColor(group, QPalette::WindowText, toQColor(c.foreColor()));
            pal.setColor(group, QPalette::ButtonText, toQColor(c.foreColor()));
        }
        w.setPalette(pal);
        w.setAutoFillBackground(true);
        break;
    }
    default:
        break;
    }
}

} // namespace

CheckBoxWidget::CheckBoxWidget(CheckBox& model, QWidget* parent) : QCheckBox(parent), Adapter(model)
{
    setStyle(zoomedMarkStyle());
    setFocusPolicy(Qt::StrongFocus);
}

void CheckBoxWidget::apply(Prop p)
{
    auto& box = static_cast<CheckBox&>(control());
    if (p == Prop::Value)
        setCheckState(box.value() == 1 ? Qt::Checked : box.value() == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    else
        applyCommon(*this, box, box.caption(), p);
}

void CheckBoxWidget::nextCheckState()
{
    if (!attached()) return;
    player::click(control());
    // The Click handler may have put the value back, or torn the window down.
    if (attached()) {
        ModelSync sync;
        apply(Prop::Value);
    }
}

void CheckBoxWidget::focusInEvent(QFocusEvent* e)
{
    QCheckBox::focusInEvent(e);
    reportFocus(*this);
}

OptionButtonWidget::OptionButtonWidget(OptionButton& model, QWidget* parent) : QRadioButton(parent), Adapter(model)
{
    // The model keeps each container's options exclusive.
    setAutoExclusive(false);
    setStyle(zoomedMarkStyle());
    setFocusPolicy(Qt::StrongFocus);
}

void OptionButtonWidget::apply(Prop p)
{
    auto& option = static_cast<OptionButton&>(control());
    if (p == Prop::Value)
        setChecked(option.value());
    else
        applyCommon(*this, option, option.caption(), p);
}

void OptionButtonWidget::nextCheckState()
{
    if (!attached()) return;
    player::click(control());
    if (attached()) {
        ModelSync sync;
        apply(Prop::Value);
    }
}

void OptionButtonWidget::focusInEvent(QFocusEvent* e)
{
    QRadioButton::focusInEvent(e);
    reportFocus(*this);
}

} // namespace hn::ui
