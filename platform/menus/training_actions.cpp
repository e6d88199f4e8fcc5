/*
 * Connects the settings menu's adaptive training switch and the generated numbers dialog to their
 * logic, and shows adaptive training's level and notes on the main window.
 */
#include "platform/menus/training_actions.h"

#include "platform/dialogs/generated_numbers_dialog.h"
#include "platform/frame/game_window.h"
#include "platform/menus/menu_bar.h"

#include <QAction>
#include <QPointer>

namespace hn::ui {

void bindTrainingActions(MenuBar& menus, AdaptiveTraining& training, GeneratedNumbers& source,
                         std::function<QWidget*()> parent)
{
    // The check mark starts from the training's own state, so each trigger passes the toggled
    // state on.
    menus.adaptive->setChecked(training.enabled());
    MenuBar::connect(*menus.adaptive, [&training](bool on) { training.setEnabled(on); });
    MenuBar::connect(*menus.generatedNumbers, [&source, parent](bool) {
        GeneratedNumbersDialog dialog(source.enabled(), source.options(), parent ? parent() : nullptr);
        dialog.setWindowModality(Qt::ApplicationModal);
        // A cancelled dialog changes nothing; on OK the options are set first, then whether the
        // numbers are in use.
        if (dialog.exec() != QDialog::Accepted) return;
        source.setOptions(dialog.options());
        source.setEnabled(dialog.inUse());
    });
}

void showAdaptiveLevel(GameWindow& frame, AdaptiveTraining& training)
{
    // The frame goes with the main window, which may be before the training goes.
    QPointer<GameWindow> window(&frame);
    // These assignments replace any callbacks set before; the QPointer turns them into no-ops once
    // the frame is gone.
    training.changed = [window, &training] {
        if (window) window->setStatusText(training.statusText());
    };
    training.moved = [window](const QString& note) {
        if (window) window->showNote(note);
    };
    // Shows the current level at once, not only after the first change.
    frame.setStatusText(training.statusText());
}

} // namespace hn::ui
