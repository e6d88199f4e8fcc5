#pragma once
// The open-file dialog of the source-folder panel, over Qt's file dialog.

#include "game/services.h"

#include <functional>

class QWidget;

namespace hn::ui {

class QtOpenFileDialog : public OpenFileDialog {
public:
    // Modal to the window `parent` gives (none when unset). Yields the full
    // path of the first file chosen, or nullopt when the player cancels.
    std::optional<QString> open(const QStringList& filters, int firstFilter) override;

    std::function<QWidget*()> parent;
};

// A "description|pattern;pattern" entry as Qt's dialog takes it: the
// description with the patterns in parentheses after it, which the dialog is
// told to hide. "*.*" becomes "*", since a file name here need not hold a dot.
QString qtNameFilter(const QString& entry);

} // namespace hn::ui
