#pragma once
// The dialog of 記録 → 練習メニュー…: the kind, its settings, and how long
// the session runs (a number of trials or of minutes). A humble form for a
// PracticePlan.

#include "drills/practice_session.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QRadioButton;
class QSpinBox;

namespace hn::ui {

class PracticeDialog : public QDialog {
public:
    explicit PracticeDialog(const PracticePlan& plan, QWidget* parent = nullptr);
    PracticePlan plan() const;

    // The kinds a session can be of, in the order the dialog lists them.
    static const std::vector<TrialKind>& kinds();

private:
    void showWhatApplies();

    QComboBox* kind_;
    QSpinBox* count_;
    QDoubleSpinBox* seconds_;
    QRadioButton* byTrials_;
    QRadioButton* byMinutes_;
    QSpinBox* trials_;
    QSpinBox* minutes_;
};

} // namespace hn::ui
