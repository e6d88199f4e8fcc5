#pragma once
// The game's windows on screen. Builds a real window for each form the game
// loads and tears it down when the form unloads, and keeps the keyboard focus
// and the active window of Qt and of the model in step.

#include "platform/controls/form_window.h"

#include "forms/desktop.h"

#include <functional>
#include <map>

namespace hn::ui {

class Screen {
public:
    explicit Screen(Desktop& desktop);
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // The window appears when the form is shown.
    FormWindow& bind(Form& form);
    // Call before the form is destroyed.
    void unbind(Form& form);

    FormWindow* window(const Form& form) const;
    QWidget* widget(const Control& c) const;

    // The close box of a window; the game decides what closing means.
    std::function<void(Form&)> closeRequested;

private:
    void focusMoved(Control* c);
    void activated(Form& form);

    Desktop& desktop_;
    std::map<const Form*, FormWindow*> windows_;
};

} // namespace hn::ui
