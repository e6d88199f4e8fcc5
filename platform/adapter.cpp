#include "platform/adapter.h"

namespace hn::ui {

Adapter::Adapter(Control& model) : model_(&model)
{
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

} // namespace hn::ui
