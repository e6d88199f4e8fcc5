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
    ModelSync sync;
    for (Prop p :
         {Prop::Font,      Prop::Left,        Prop::Top,         Prop::Width,     Prop::Height,    Prop::Enabled,
          Prop::Caption,   Prop::Text,        Prop::ToolTipText, Prop::ForeColor, Prop::BackColor, Prop::BackStyle,
          Prop::Alignment, Prop::BorderStyle, Prop::MultiLine,   Prop::Style,     Prop::Range,     Prop::Value,
          Prop::Selection, Prop::Picture,     Prop::Stretch,     Prop::LineEnds,  Prop::Visible})
        apply(p);
}

} // namespace hn::ui
