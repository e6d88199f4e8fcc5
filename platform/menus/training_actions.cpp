#include "platform/menus/training_actions.h"

#include "platform/dialogs/generated_numbers_dialog.h"

#include <QAction>

namespace hn::ui {

void bindTrainingActions(QAction* adaptive, AdaptiveTraining& training, QAction* numbers, GeneratedNumbers& source,
                         std::function<QWidget*()> parent)
{
    if (adaptive) {
        adaptive->setCheckable(true);
        adaptive->setChecked(training.enabled());
        QObject::connect(adaptive, &QAction::toggled, adaptive, [&training](bool on) { training.setEnabled(on); });
    }
    if (numbers) {
        QObject::connect(numbers, &QAction::triggered, numbers, [&source, parent] {
            GeneratedNumbersDialog dialog(source.enabled(), source.options(), parent ? parent() : nullptr);
            dialog.setWindowModality(Qt::ApplicationModal);
            if (dialog.exec() != QDialog::Accepted) return;
            source.setOptions(dialog.options());
            source.setEnabled(dialog.inUse());
        });
    }
}

} // namespace hn::ui
