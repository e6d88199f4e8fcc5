#pragma once
// What the windows share: the keyboard focus, the active window, and the
// services that stand between the game and the outside world. Tests and the
// scenario runner hand in fakes; the program hands in the Qt ones.

#include "forms/controls.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace hn {

class TimerService {
public:
    virtual ~TimerService() = default;
    // Starts or restarts the timer's count from now.
    virtual void start(TimerControl& timer, int intervalMs) = 0;
    virtual void stop(TimerControl& timer) = 0;
};

// Sizes an AutoSize label to its caption, in twips.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual float width(const QString& text, float pointSize, bool bold) const = 0;
    virtual float height(const QString& text, float pointSize, bool bold) const = 0;
};

// The measure the model uses everywhere, so that layout figures do not depend
// on which fonts a machine has: a wide (full-width) character is one em, any
// other character half an em, plus the small margin the toolkit adds.
class GridTextMeasure : public TextMeasure {
public:
    float width(const QString& text, float pointSize, bool bold) const override;
    float height(const QString& text, float pointSize, bool bold) const override;
};

class Desktop {
public:
    Desktop();

    Control* focus() const { return focus_; }
    Form* activeForm() const { return active_; }
    // Moves the focus to a control that can take it; false (and no change) otherwise.
    bool setFocus(Control& c);
    void activate(Form& form);
    // Leaves no control with the focus, as when the focused one disappears.
    void clearFocus();
    // Called by a form that is being destroyed, so nothing points into it.
    void forget(Form& form);
    void enrol(Form& form);
    void controlDestroyed(Control& c);

    TimerService* timers = nullptr;
    const TextMeasure* measure;

    // The Qt layer listens here to move the real focus and raise the real window.
    std::function<void(Control*)> focusObserver;
    std::function<void(Form&)> activateObserver;

private:
    GridTextMeasure gridMeasure_;
    Control* focus_ = nullptr;
    Form* active_ = nullptr;
    std::vector<Form*> forms_;
};

}  // namespace hn
