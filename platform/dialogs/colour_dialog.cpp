#include "platform/dialogs/colour_dialog.h"

#include "forms/controls.h"

#include <QColorDialog>

namespace hn::ui {

std::optional<int32_t> QtColourDialog::choose(int32_t initial)
{
    const QColor start(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF);
    QColorDialog dialog(start, parent ? parent() : nullptr);
    // Qt's own dialog on every desktop: its modal loop is Qt's event loop, so
    // the game's timers keep ticking while the player chooses, wherever it runs.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QColor chosen = dialog.selectedColor();
    if (!chosen.isValid()) return std::nullopt;
    return rgb(chosen.red(), chosen.green(), chosen.blue());
}

}  // namespace hn::ui
