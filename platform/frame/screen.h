#pragma once
// The game's windows on screen. Builds a real window for each form the game
// loads and tears it down when the form unloads, and keeps the keyboard focus
// and the active window of Qt and of the model in step.

#include "platform/controls/form_window.h"

#include "forms/desktop.h"

#include <QFont>

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace hn::ui {

// Opens `window` at `preferred` size where the screen `near` is on (or the
// primary screen) holds it, smaller where it does not, and places it whole
// inside that screen's available area, frame and title included.
void placeOnScreen(QWidget& window, QSize preferred, const QWidget* near = nullptr);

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

    // One zoom for every window the program opens: the forms' own windows
    // (the main window's frame zooms its client itself), and through the
    // application's font the menus, the log window, the guide and the dialogs.
    void setZoom(double zoom);
    double zoom() const { return zoom_; }

private:
    void focusMoved(Control* c);
    void activated(Form& form);

    Desktop& desktop_;
    std::map<const Form*, FormWindow*> windows_;
    double zoom_ = 1.0;
    // The application's font and the themed classes' own, as they were.
    std::vector<std::pair<const char*, QFont>> unzoomedFonts_;
};

} // namespace hn::ui
