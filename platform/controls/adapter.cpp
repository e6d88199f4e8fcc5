/*
 * Ties a model control to its on-screen form. The constructor installs an observer that copies
 * each changed property through apply, and detach removes it. Every copy runs under a ModelSync,
 * so Qt's echoes of it do not flow back into the model.
 */
#include "platform/controls/adapter.h"

#include "platform/controls/units.h"

#include <QWidget>

namespace hn::ui {

Adapter::Adapter(Control& model) : model_(&model)
{
    // The observer captures this, which is why the destructor must detach before the adapter is
    // gone.
    model.observer = [this](Prop p) {
        ModelSync sync;
        apply(p);
    };
}

Adapter::~Adapter()
{
    detach();
}

void Adapter::detach()
{
    if (!model_) return;
    model_->observer = nullptr;
    model_ = nullptr;
}

void Adapter::applyAll()
{
    // Text before its selection, a range before its value, and visibility last,
    // so that a widget appears complete.
    static constexpr Prop order[] = {
        Prop::Font,      Prop::Left,        Prop::Top,         Prop::Width,      Prop::Height,    Prop::Enabled,
        Prop::Caption,   Prop::Text,        Prop::ToolTipText, Prop::ForeColor,  Prop::BackColor, Prop::BackStyle,
        Prop::Alignment, Prop::BorderStyle, Prop::MultiLine,   Prop::ScrollBars, Prop::Style,     Prop::Range,
        Prop::Value,     Prop::Selection,   Prop::Picture,     Prop::Stretch,    Prop::LineEnds,  Prop::Visible,
    };
    ModelSync sync;
    for (Prop p : order)
        apply(p);
}

void Adapter::applyScale()
{
    ModelSync sync;
    // Only these three are copied, because every placement property sets the whole rectangle from
    // pixelRect.
    for (Prop p : {Prop::Font, Prop::Left, Prop::Width})
        apply(p);
}

bool applyPlacement(QWidget& w, const Control& c, Prop p)
{
    switch (p) {
    case Prop::Left:
    case Prop::Top:
    case Prop::Width:
    case Prop::Height:
        w.setGeometry(pixelRect(c));
        return true;
    case Prop::Visible:
        w.setVisible(c.visible());
        return true;
    case Prop::Enabled:
        w.setEnabled(c.enabled());
        return true;
    default:
        return false;
    }
}

} // namespace hn::ui
