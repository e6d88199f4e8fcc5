/*
 * Builds a form that starts from a given PracticePlan and reads a new plan back from its widgets
 * on demand. The constructor fills each control from the plan, with fallbacks, and showWhatApplies
 * enables only the controls that matter for the chosen kind and length. plan() converts the
 * controls back, so it may be called at any time, including while the dialog is open.
 */
#include "platform/drills/practice_dialog.h"

#include "platform/log_window/training_log_window.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

namespace hn::ui {

const std::vector<TrialKind>& PracticeDialog::kinds()
{
    static const std::vector<TrialKind> list = {TrialKind::Number, TrialKind::Picture, TrialKind::Word,
                                                TrialKind::Drill};
    return list;
}

PracticeDialog::PracticeDialog(const PracticePlan& plan, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("練習メニュー"));
    kind_ = new QComboBox(this);
    for (TrialKind kind : kinds())
        kind_->addItem(kindLabel(kind));
    const auto found = std::find(kinds().begin(), kinds().end(), plan.kind);
    // A kind not in the list opens the dialog on the first entry.
    kind_->setCurrentIndex(found == kinds().end() ? 0 : int(found - kinds().begin()));

    // The main window's own ranges: its count and time scroll bars.
    count_ = new QSpinBox(this);
    count_->setRange(1, 9);
    count_->setSuffix(QStringLiteral("個"));
    count_->setValue(plan.count);
    seconds_ = new QDoubleSpinBox(this);
    seconds_->setRange(0.1, 10.0);
    seconds_->setDecimals(1);
    seconds_->setSingleStep(0.1);
    seconds_->setSuffix(QStringLiteral("秒"));
    seconds_->setValue(plan.displayMs / 1000.0);

    byTrials_ = new QRadioButton(QStringLiteral("回数で(&T)"), this);
    byMinutes_ = new QRadioButton(QStringLiteral("時間で(&M)"), this);
    trials_ = new QSpinBox(this);
    trials_->setRange(1, 200);
    trials_->setSuffix(QStringLiteral("回"));
    // A length of 0 means it is not used, and such a field starts at 10; a plan with neither
    // trials nor minutes opens on minutes.
    trials_->setValue(plan.trials > 0 ? plan.trials : 10);
    minutes_ = new QSpinBox(this);
    minutes_->setRange(1, 120);
    minutes_->setSuffix(QStringLiteral("分"));
    minutes_->setValue(plan.minutes > 0 ? plan.minutes : 10);
    (plan.trials > 0 ? byTrials_ : byMinutes_)->setChecked(true);

    auto* length = new QHBoxLayout;
    length->addWidget(byTrials_);
    length->addWidget(trials_);
    length->addWidget(byMinutes_);
    length->addWidget(minutes_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("始める"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("やめる"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("種類(&K)："), kind_);
    form->addRow(QStringLiteral("個数(&C)："), count_);
    form->addRow(QStringLiteral("表示時間(&S)："), seconds_);
    form->addRow(QStringLiteral("長さ："), length);
    form->addRow(buttons);

    connect(kind_, &QComboBox::currentIndexChanged, this, [this] { showWhatApplies(); });
    // Only one radio button is watched: the two share a parent, so they are exclusive and checking
    // either one toggles this one.
    connect(byTrials_, &QRadioButton::toggled, this, [this] { showWhatApplies(); });
    showWhatApplies();
}

void PracticeDialog::showWhatApplies()
{
    // The drill keeps the terms, digits and seconds of its own window.
    const bool mainWindow = plan().kind != TrialKind::Drill;
    count_->setEnabled(mainWindow);
    seconds_->setEnabled(mainWindow);
    trials_->setEnabled(byTrials_->isChecked());
    minutes_->setEnabled(!byTrials_->isChecked());
}

PracticePlan PracticeDialog::plan() const
{
    PracticePlan p;
    // The clamp turns the -1 of an empty combo box into the first kind.
    p.kind = kinds()[std::clamp(kind_->currentIndex(), 0, int(kinds().size()) - 1)];
    p.count = count_->value();
    // Counts whole tenths before scaling, so a binary fraction cannot truncate: 1.5 s gives
    // lround(15.0) = 15, then 1500 ms.
    p.displayMs = int(std::lround(seconds_->value() * 10)) * 100;
    // Exactly one of trials and minutes is non-zero in the result.
    p.trials = byTrials_->isChecked() ? trials_->value() : 0;
    p.minutes = byTrials_->isChecked() ? 0 : minutes_->value();
    return p;
}

} // namespace hn::ui
