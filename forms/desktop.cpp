#include "forms/desktop.h"

namespace hn {

namespace {
// East Asian wide and full-width characters take a whole em in a Japanese
// Gothic face; everything else about half of one.
bool isWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD) || c == 0x2025 || c == 0x2605;
}
}  // namespace

float GridTextMeasure::width(const QString& text, float pointSize, bool) const
{
    // One point is 20 twips; the toolkit leaves a 12-twip margin around the text.
    float ems = 0;
    for (char32_t c : text.toUcs4()) ems += isWide(c) ? 1.0f : 0.5f;
    return ems * pointSize * 20.0f + 12.0f;
}

float GridTextMeasure::height(const QString&, float pointSize, bool) const { return pointSize * 20.0f; }

Desktop::Desktop() : measure(&gridMeasure_) {}

void Desktop::enrol(Form& form) { forms_.push_back(&form); }

void Desktop::controlDestroyed(Control& c)
{
    for (Form* f : forms_)
        if (f->lastFocus == &c) f->lastFocus = nullptr;
    if (focus_ != &c) return;
    focus_ = nullptr;
    if (focusObserver) focusObserver(nullptr);
}

bool Desktop::setFocus(Control& c)
{
    if (c.kind() == Kind::Form) {
        activate(static_cast<Form&>(c));
        if (focus_ && focus_->form() == &c) return true;
        focus_ = nullptr;
        if (focusObserver) focusObserver(nullptr);
        return true;
    }
    if (!c.takesFocus() || !c.reachable() || !c.form()->shown()) return false;
    activate(*c.form());
    c.form()->lastFocus = &c;
    if (focus_ == &c) return true;
    focus_ = &c;
    if (focusObserver) focusObserver(&c);
    return true;
}

void Desktop::clearFocus()
{
    if (!focus_) return;
    if (Form* f = focus_->form(); f && f->lastFocus == focus_) f->lastFocus = nullptr;
    focus_ = nullptr;
    if (focusObserver) focusObserver(nullptr);
}

void Desktop::activate(Form& form)
{
    if (active_ == &form) return;
    active_ = &form;
    // A window that comes back to the front gets back the control that had its focus.
    Control* back = form.lastFocus;
    focus_ = back && back->reachable() ? back : nullptr;
    if (activateObserver) activateObserver(form);
    if (focusObserver) focusObserver(focus_);
}

void Desktop::forget(Form& form)
{
    // The window's controls are gone already; controlDestroyed has let go of them.
    if (focus_ == &form) focus_ = nullptr;
    if (active_ == &form) active_ = nullptr;
    std::erase(forms_, &form);
    // The window left behind becomes the active one again.
    if (!active_ && !forms_.empty()) activate(*forms_.front());
}

}  // namespace hn
