#pragma once
// The file the remembered settings are kept in, between runs.

#include "preferences/remembered_settings.h"

#include <optional>

class QSettings;

namespace hn::preferences {

// The settings file. Whether to remember at all is kept in it too; a file
// that is missing, unreadable or not a settings file reads as "do not
// remember", and a value that is missing or out of its range as its default.
bool rememberIsOn(QSettings& file);
std::optional<RememberedSettings> load(QSettings& file);
void save(QSettings& file, const RememberedSettings& settings);
// Turns remembering off and drops what was remembered.
void forget(QSettings& file);

} // namespace hn::preferences
