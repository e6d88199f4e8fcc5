#pragma once
// Where the word list and the picture folder are read from, given the text
// of the path box: one rule for the handlers that load them and for whatever
// remembers what was loaded.

#include <QString>

#include <optional>

namespace hn {

// The word list file: the box's text when it ends in "txt" (case and all),
// else the default file beside the program.
QString wordListPath(const QString& box);
// The picture folder: the default folder for an empty box, else everything
// before the box's last "/"; nullopt for a text without one.
std::optional<QString> pictureFolderPath(const QString& box);

} // namespace hn
