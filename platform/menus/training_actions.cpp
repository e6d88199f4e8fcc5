#include "platform/menus/training_actions.h"

#include "platform/dialogs/generated_numbers_dialog.h"
#include "platform/menus/menu_bar.h"

#include <QAction>

namespace hn::ui {

void bindTrainingActions(MenuBar& menus, AdaptiveTraining& training, GeneratedNumbers& source,
                         std::function<QWidget*()> parent)
{
    menus.adaptive->setChecked(training.enabled());
    MenuBar::connect(*menus.adaptive, [&training](bool on) { training.setEnabled(on); });
    MenuBar::connect(*menus.generatedNumbers, [&source, parent](bool) {
        GeneratedNumbersDialog dialog(source.enabled(), source.options(), parent ? parent() : nullptr);
        dialog.setWindowModality(Qt::ApplicationModal);
        if (dialog.exec() != QDialog::Accepted) return;
        source.setOptions(dialog.options());
        source.setEnabled(dialog.inUse());
    });
}

} // namespace hn::ui
