#pragma once
// Check boxes and option buttons. Qt does not change their state by itself:
// a click (or Space) is the player's click on the model, which toggles the
// check box or selects the option, clears the others of its container and
// raises Click; the widget then shows the model's value.

#include "platform/controls/adapter.h"

#include <QCheckBox>
#include <QRadioButton>

namespace hn::ui {

class CheckBoxWidget : public QCheckBox, public Adapter {
public:
    CheckBoxWidget(CheckBox& model, QWidget* parent);
    QWidget* widget() override { return this; }

protected:
    void apply(Prop p) override;
    void nextCheckState() override;
    void focusInEvent(QFocusEvent* e) override;
};

class OptionButtonWidget : public QRadioButton, public Adapter {
public:
    OptionButtonWidget(OptionButton& model, QWidget* parent);
    QWidget* widget() override { return this; }

protected:
    void apply(Prop p) override;
    void nextCheckState() override;
    void focusInEvent(QFocusEvent* e) override;
};

} // namespace hn::ui
