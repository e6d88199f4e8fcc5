/*
 * Implements the control model's setters. Most go through assign, which stores the value and
 * notifies the observer only when it differs. Events such as Change, Click, Scroll and Resize are
 * raised after the store. Focus and timers go through the Desktop of the window a control was
 * adopted into, so those calls do nothing before adoption. Form::adopt links each control to its
 * container and window, and the window's list then drives lookup by full name and tab order.
 */
#include "forms/controls.h"

#include "forms/desktop.h"

#include <algorithm>

namespace hn {

Control::Control(Kind kind, QString name, int index) : kind_(kind), name_(std::move(name)), index_(index) {}

// Index 4 of "lblSu" gives "lblSu(4)"; the default index of -1 keeps the bare name.
QString Control::fullName() const
{
    if (index_ < 0) return name_;
    return name_ + u'(' + QString::number(index_) + u')';
}

void Control::setLeft(float v) { assign(left_, v, Prop::Left); }
void Control::setTop(float v) { assign(top_, v, Prop::Top); }
void Control::setWidth(float v) { assign(width_, v, Prop::Width); }
void Control::setHeight(float v) { assign(height_, v, Prop::Height); }

// Four separate setters, so one observer notification is sent for each side that changes. On a
// shown Form the virtual width and height overrides may each raise Resize.
void Control::move(float left, float top, float width, float height)
{
    setLeft(left);
    setTop(top);
    setWidth(width);
    setHeight(height);
}

void Control::setVisible(bool v)
{
    // The focus is dropped only when the control actually becomes hidden, not when it is already
    // hidden.
    if (assign(visible_, v, Prop::Visible) && !v) dropFocusFromInside();
}

void Control::setEnabled(bool v)
{
    if (assign(enabled_, v, Prop::Enabled) && !v) dropFocusFromInside();
}

// Walks up from the focused control through its containers, so hiding a frame also takes the focus
// from any control inside it.
void Control::dropFocusFromInside()
{
    // A control that disappears or is disabled cannot keep the keyboard focus.
    if (!form_ || kind_ == Kind::Form) return;
    for (Control* c = form_->desktop().focus(); c; c = c->container_)
        if (c == this) {
            form_->desktop().clearFocus();
            return;
        }
}

// A control that was never adopted has no form and is unreachable, even with every flag set.
bool Control::reachable() const
{
    for (const Control* c = this; c; c = c->container_)
        if (!c->visible_ || !c->enabled_) return false;
    return form_ != nullptr;
}

void Control::setForeColor(int32_t v) { assign(foreColor_, v, Prop::ForeColor); }
void Control::setBackColor(int32_t v) { assign(backColor_, v, Prop::BackColor); }
void Control::setToolTipText(const QString& v) { assign(toolTip_, v, Prop::ToolTipText); }

// All three parts are compared together, and any change is sent as a single Font notification.
void Control::setFont(const QString& name, float size, bool bold)
{
    if (fontName_ == name && fontSize_ == size && fontBold_ == bold) return;
    fontName_ = name;
    fontSize_ = size;
    fontBold_ = bold;
    changed(Prop::Font);
}

void Control::setFontSize(float v) { setFont(fontName_, v, fontBold_); }

bool Control::setFocus()
{
    if (!form_) return false;
    return form_->desktop().setFocus(*this);
}

bool Control::hasFocus() const { return form_ && form_->desktop().focus() == this; }

void Label::setCaption(const QString& v)
{
    if (!assign(caption_, v, Prop::Caption)) return;
    if (autoSize_) fitToCaption();
}

void Label::setAutoSize(bool v)
{
    // Switching autosize on fits the label at once; switching it off leaves the size as it is.
    if (assign(autoSize_, v, Prop::AutoSize) && v) fitToCaption();
}

void Label::fitToCaption()
{
    // Without a window or a measurer, the size stays unchanged.
    const TextMeasure* m = form() ? form()->desktop().measure : nullptr;
    if (!m) return;
    setWidth(m->width(caption_, fontSize(), fontBold()));
    setHeight(m->height(caption_, fontSize(), fontBold()));
}

void TextBox::setText(const QString& v)
{
    if (text_ == v) return;
    text_ = v;
    // The caret and selection stay inside the new text.
    selStart_ = std::min(selStart_, static_cast<int>(text_.size()));
    selLength_ = std::min(selLength_, static_cast<int>(text_.size()) - selStart_);
    changed(Prop::Text);
    if (Change) Change();
}

void TextBox::setSelStart(int v)
{
    // Setting the start collapses the selection. It is a no-op only when the start is unchanged
    // and the length is already 0.
    v = std::clamp(v, 0, static_cast<int>(text_.size()));
    if (selStart_ == v && selLength_ == 0) return;
    selStart_ = v;
    selLength_ = 0;
    changed(Prop::Selection);
}

void TextBox::setSelLength(int v)
{
    // The length is capped at the text after the start: with 5 characters and start 3, at most 2.
    v = std::clamp(v, 0, static_cast<int>(text_.size()) - selStart_);
    if (assign(selLength_, v, Prop::Selection)) return;
}

void CheckBox::setValue(int v)
{
    if (!assign(value_, v, Prop::Value)) return;
    if (Click) Click();
}

void OptionButton::setValue(bool v)
{
    if (!assign(value_, v, Prop::Value)) return;
    if (!v) return;
    // The siblings are cleared through assign directly. Their observers hear it, but only this
    // button raises Click.
    if (Control* parent = container()) {
        for (Control* sibling : parent->children())
            if (sibling != this && sibling->kind() == Kind::OptionButton) {
                auto* other = static_cast<OptionButton*>(sibling);
                other->assign(other->value_, false, Prop::Value);
            }
    }
    if (Click) Click();
}

// The value is not re-clamped, so it may lie outside the new range.
void HScrollBar::setRange(int min, int max, int smallChange, int largeChange)
{
    min_ = min;
    max_ = max;
    smallChange_ = smallChange;
    largeChange_ = largeChange;
    changed(Prop::Range);
}

// The bounds are ordered first, so a reversed range with min 10 and max 0 still clamps into 0..10.
int HScrollBar::clamp(int v) const { return std::clamp(v, std::min(min_, max_), std::max(min_, max_)); }

bool HScrollBar::setValue(int v)
{
    // Refuses out-of-range values. Returns true without Change when the value is unchanged.
    if (v != clamp(v)) return false;
    if (!assign(value_, v, Prop::Value)) return true;
    if (Change) Change();
    return true;
}

void HScrollBar::drag(int v)
{
    const int before = value_;
    v = clamp(v);
    assign(value_, v, Prop::Value);
    if (Scroll) Scroll();
    // Scroll is raised on every drag. Change is raised only if the value differs from before.
    if (value_ != before && Change) Change();
}

void HScrollBar::dragMove(int v)
{
    // The first move records the starting value, which dragEnd compares against.
    if (!dragging_) {
        dragging_ = true;
        dragStart_ = value_;
    }
    assign(value_, clamp(v), Prop::Value);
    if (Scroll) Scroll();
}

void HScrollBar::dragEnd()
{
    if (!dragging_) return;
    dragging_ = false;
    if (value_ != dragStart_ && Change) Change();
}

// For example, value 30, max 32 and delta 5 clamp to 32 before setValue.
void HScrollBar::step(int delta) { setValue(clamp(value_ + delta)); }

void Image::setPicture(Picture v)
{
    if (picture_ == v) return;
    picture_ = std::move(v);
    changed(Prop::Picture);
}

void Line::setEnds(float x1, float y1, float x2, float y2)
{
    if (x1_ == x1 && y1_ == y1 && x2_ == x2 && y2_ == y2) return;
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    changed(Prop::LineEnds);
}

void TimerControl::setInterval(int v)
{
    // Stored and notified even when unchanged, so the timer always restarts.
    interval_ = v;
    changed(Prop::Interval);
    TimerService* service = form() ? form()->desktop().timers : nullptr;
    if (!service) return;
    if (v == 0)
        service->stop(*this);
    else
        service->start(*this, v);
}

Form::Form(QString name, Desktop& desktop) : Control(Kind::Form, std::move(name)), desktop_(desktop)
{
    // A window is its own form, so focus and timer lookups on it reach its desktop.
    form_ = this;
    desktop_.enrol(*this);
}

Form::~Form() { desktop_.forget(*this); }

Control::~Control()
{
    // The controls of a window die before the window itself: nothing may keep
    // pointing at them, and a dead timer must never tick.
    if (form_ && form_ != this) form_->desktop().controlDestroyed(*this);
}

TimerControl::~TimerControl()
{
    if (form() && form()->desktop().timers) form()->desktop().timers->stop(*this);
}

void Form::setWidth(float v)
{
    if (v == width()) return;
    Control::setWidth(v);
    if (shown_ && Resize) Resize();
}

void Form::setHeight(float v)
{
    if (v == height()) return;
    Control::setHeight(v);
    if (shown_ && Resize) Resize();
}

void Form::resize(float width, float height)
{
    // One size change, one Resize, as a window manager delivers it.
    const bool changedSize = width != this->width() || height != this->height();
    Control::setWidth(width);
    Control::setHeight(height);
    // Resize is raised once even when both sides change.
    if (changedSize && shown_ && Resize) Resize();
}

void Form::show()
{
    // Activates the window on every call, even when it is already shown.
    desktop_.activate(*this);
    if (shown_) return;
    shown_ = true;
    changed(Prop::Visible);
    // The first showing raises Resize whatever the size.
    if (Resize) Resize();
    // A window that opens gives the focus to the first control in its tab
    // order that can take it, as the toolkit does.
    if (!desktop_.focus() || desktop_.focus()->form() != this)
        for (Control* c : tabOrder())
            if (c->setFocus()) break;
}

void Form::adopt(Control& c, Control* container)
{
    // A null container means the window itself.
    Control* parent = container ? container : this;
    c.container_ = parent;
    c.form_ = this;
    parent->children_.push_back(&c);
    all_.push_back(&c);
}

Control* Form::find(const QString& fullName) const
{
    // Returns the first match in adoption order.
    for (Control* c : all_)
        if (c->fullName() == fullName) return c;
    return nullptr;
}

std::vector<Control*> Form::tabOrder() const
{
    std::vector<Control*> order;
    for (Control* c : all_)
        if (c->takesFocus()) order.push_back(c);
    // The stable sort keeps adoption order among equal tab indexes, such as the default -1.
    std::stable_sort(order.begin(), order.end(),
                     [](const Control* a, const Control* b) { return a->tabIndex() < b->tabIndex(); });
    return order;
}

}  // namespace hn
