/*
 * Builds a modal form with a checkbox that turns generated numbers on, a digit-count spin box, a
 * negatives checkbox, and OK and Cancel buttons. The caller builds it from the current choices,
 * runs it, and reads inUse() and options() back. The dialog applies nothing itself.
 */
#include "platform/dialogs/generated_numbers_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace hn::ui {

GeneratedNumbersDialog::GeneratedNumbersDialog(bool inUse, const NumberOptions& options, QWidget* parent)
    : QDialog(parent), use_(new QCheckBox(QStringLiteral("字の問題に、自動で作った数字を出す(&U)"), this)),
      digits_(new QSpinBox(this)), negatives_(new QCheckBox(QStringLiteral("マイナスの数も出す(&M)"), this))
{
    setWindowTitle(QStringLiteral("自動で作る数字"));
    use_->setChecked(inUse);
    // The range is set before the value, because QSpinBox clamps setValue to its range. Reversing
    // the order would clamp the given digits to the default range first, so the result always lies
    // within the NumberOptions limits.
    digits_->setRange(NumberOptions::kFewestDigits, NumberOptions::kMostDigits);
    digits_->setValue(options.digits);
    digits_->setSuffix(QStringLiteral(" けた"));
    negatives_->setChecked(options.negatives);

    auto* note = new QLabel(QStringLiteral("問題ごとに新しい数字を作ります。「Fls」を押すとフラッシュ暗算になります。\n"
                                           "「単語を変える」で読み込んだ単語があるときは、そちらを使います。"),
                            this);

    auto* form = new QFormLayout;
    auto* digitsLabel = new QLabel(QStringLiteral("数字のけた数(&D)"), this);
    digitsLabel->setBuddy(digits_);
    form->addRow(digitsLabel, digits_);
    form->addRow(negatives_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(use_);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(buttons);

    // The length and sign mean nothing while the numbers are not in use.
    const auto follow = [this] {
        digits_->setEnabled(use_->isChecked());
        negatives_->setEnabled(use_->isChecked());
    };
    connect(use_, &QCheckBox::toggled, this, follow);
    // Runs once here so the enabled state matches the initial check before any toggle arrives.
    follow();
}

bool GeneratedNumbersDialog::inUse() const
{
    return use_->isChecked();
}

NumberOptions GeneratedNumbersDialog::options() const
{
    // Digits and sign are returned even when use is unchecked.
    return {digits_->value(), negatives_->isChecked()};
}

} // namespace hn::ui
