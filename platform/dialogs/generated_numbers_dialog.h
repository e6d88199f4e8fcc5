#pragma once
// The player's choices for the generated flash numbers: whether word trials
// use them, how many digits each number has and whether negative numbers
// may appear. A humble view: it shows the choices it is given and hands
// back what the player chose.

#include "drills/generated_numbers.h"

#include <QDialog>

class QCheckBox;
class QSpinBox;

namespace hn::ui {

class GeneratedNumbersDialog : public QDialog {
public:
    GeneratedNumbersDialog(bool inUse, const NumberOptions& options, QWidget* parent = nullptr);

    bool inUse() const;
    NumberOptions options() const;

    // The controls, for the binding tests.
    QCheckBox* useBox() const { return use_; }
    QSpinBox* digitsBox() const { return digits_; }
    QCheckBox* negativesBox() const { return negatives_; }

private:
    QCheckBox* use_;
    QSpinBox* digits_;
    QCheckBox* negatives_;
};

} // namespace hn::ui
