#pragma once
// The tie between one control of the model and what shows it on screen. The
// model is the truth: a changed property is copied onto the widget; the
// player's input becomes a model operation, whose events the handlers see.

#include "forms/controls.h"

class QWidget;

namespace hn::ui {

// Marks the time during which the Qt side copies the model onto widgets. What
// Qt does on its own meanwhile (moving the focus off a widget being hidden,
// resizing a window) is an echo of the model and must not flow back into it.
class ModelSync {
public:
    ModelSync() { ++depth_; }
    ~ModelSync() { --depth_; }
    ModelSync(const ModelSync&) = delete;
    ModelSync& operator=(const ModelSync&) = delete;
    static bool active() { return depth_ > 0; }

private:
    static inline int depth_ = 0;
};

class Adapter {
public:
    explicit Adapter(Control& model);
    virtual ~Adapter();
    Adapter(const Adapter&) = delete;
    Adapter& operator=(const Adapter&) = delete;

    // False once the window is being torn down: the model may already be gone.
    bool attached() const { return model_ != nullptr; }
    void detach();

    Control& control() const { return *model_; }
    // The widget of a windowed control; lightweight controls have none.
    virtual QWidget* widget() { return nullptr; }
    // Copies every property onto the screen, as when the window is built.
    void applyAll();
    // Copies the font, place and size again, after the window's zoom changed.
    void applyScale();

protected:
    // Copies one changed property onto the screen.
    virtual void apply(Prop p) = 0;

private:
    Control* model_;
};

// What every windowed control shares: its place, size, visibility and
// enabled state. Returns false for any other property.
bool applyPlacement(QWidget& w, const Control& c, Prop p);

} // namespace hn::ui
