/*
 * Converts "description|patterns" entries into Qt name filters and runs a modal open dialog over
 * them, selecting the caller's chosen entry first. When several files are picked, only the first
 * path is returned.
 */
#include "platform/dialogs/file_dialog.h"

#include <QFileDialog>

namespace hn::ui {

// Splits at the first bar and at semicolons, dropping empty pieces. For example, "Text|*.txt;*.*"
// becomes "Text (*.txt *)". An entry with no bar is returned unchanged.
QString qtNameFilter(const QString& entry)
{
    const qsizetype bar = entry.indexOf(u'|');
    if (bar < 0) return entry;
    QStringList patterns = entry.mid(bar + 1).split(u';', Qt::SkipEmptyParts);
    for (QString& p : patterns) {
        if (p == u"*.*") p = QStringLiteral("*");
    }
    return entry.left(bar) + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

std::optional<QString> QtOpenFileDialog::open(const QStringList& filters, int firstFilter)
{
    QFileDialog dialog(parent ? parent() : nullptr);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    // The descriptions already show their patterns.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    QStringList names;
    for (const QString& f : filters)
        names.append(qtNameFilter(f));
    dialog.setNameFilters(names);
    // An index outside the list leaves Qt's default selection, the first filter, in place.
    if (firstFilter >= 0 && firstFilter < names.size()) dialog.selectNameFilter(names[firstFilter]);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    // Accepted with nothing chosen counts as a cancel.
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.first();
}

} // namespace hn::ui
