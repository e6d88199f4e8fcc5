#pragma once
// The log written out for other programs: CSV for spreadsheets and JSON for
// tools. Both carry every column under the log's own column names.

#include "training_log/logged_trial.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace hn::training {

// UTF-8 with a byte-order mark (spreadsheets take the file for the local
// code page without one), a header row, CR LF line ends, and every field that
// holds a comma, a quote, a line break or an edge blank in quotes, its quotes
// doubled.
QByteArray exportCsv(const std::vector<LoggedTrial>& trials);

// An array of objects, one per trial; `shown_ms` is null where not measured.
QByteArray exportJson(const std::vector<LoggedTrial>& trials);

// Which format a chosen file name asks for: JSON for ".json", else CSV.
bool wantsJson(const QString& fileName);

} // namespace hn::training
