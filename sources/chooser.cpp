#include "game/game.h"
#include "sources/source_handlers.h"

namespace hn {

void cmdPath_Click(Game& g)
{
    // Each entry is "description|pattern"; the dialog opens on the first, so
    // the kind of file the ticked box wants comes first.
    const QString text = QStringLiteral("テキストファイル (*.txt)|*.txt");
    const QString pictures = QStringLiteral("*.jpg/*.jpeg/*.gif/*.bmp|*.jpg;*.jpeg;*.gif;*.bmp");
    const QString all = QStringLiteral("すべてのファイル (*.*)|*.*");
    const QStringList filters =
        g.windows.main.chk1.value() == 1 ? QStringList{text, pictures, all} : QStringList{pictures, text, all};
    if (g.services.openFile) {
        if (std::optional<QString> chosen = g.services.openFile->open(filters, 0)) g.state.memory.CommonDialog1FileName = *chosen;
    }
    // A cancelled dialog puts back the last file chosen, or empties the box.
    g.windows.main.txtPath.setText(g.state.memory.CommonDialog1FileName);
}

} // namespace hn
