#pragma once
// The log written out for other programs: CSV for spreadsheets and JSON for
// tools. Both carry every column under the log's own column names.

#include "training_log/logged_trial.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QTimeZone>

#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace hn::training {

// UTF-8 with a byte-order mark (spreadsheets take the file for the local
// code page without one), a header row, CR LF line ends, and every field that
// holds a comma, a quote, a line break or an edge blank in quotes, its quotes
// doubled.
//
// A spreadsheet takes a cell that begins with =, +, -, @, a tab or a carriage
// return for a formula: such a text (a player named "=1+2") gets a leading '
// and quotes, in every text column, so that it shows as text. After
// `played_at` (UTC, ISO 8601) comes `played_at_local`, the same moment in
// `zone` as "YYYY-MM-DD HH:MM:SS", which spreadsheets read as a date and time.
QByteArray exportCsv(const std::vector<LoggedTrial>& trials, const QTimeZone& zone = QTimeZone::systemTimeZone());

// An array of objects, one per trial, every text exactly as kept; `shown_ms`
// is null where not measured.
QByteArray exportJson(const std::vector<LoggedTrial>& trials);

enum class ExportFormat { Csv, Json };

// The same bytes as exportCsv or exportJson of all the trials handed to
// write() in turn, written to `out` as they come, so that a long log is
// written a page at a time as it is read and never needs its whole text, nor
// all its trials, in memory at once.
class ExportWriter {
public:
    ExportWriter(QIODevice& out, ExportFormat format, const QTimeZone& zone = QTimeZone::systemTimeZone());
    ~ExportWriter();
    ExportWriter(const ExportWriter&) = delete;
    ExportWriter& operator=(const ExportWriter&) = delete;

    // The next trials; false when the device did not take them.
    bool write(std::span<const LoggedTrial> trials);
    // What comes after the last trial. Until then `out` holds part of the text.
    bool finish();

private:
    class Csv;
    bool put(const QByteArray& bytes);

    QIODevice& out_;
    ExportFormat format_;
    std::unique_ptr<Csv> csv_;
    bool started_ = false;
};

// The same bytes as exportCsv or exportJson, written to `out` a piece at a
// time, so that a long log never needs its whole text in memory at once and
// can be stopped between pieces. `goOn(done, total)` is asked before each
// piece and at the end; when it says no, or a write fails, this returns false
// and leaves `out` with part of the text.
bool writeExport(const std::vector<LoggedTrial>& trials, ExportFormat format, QIODevice& out,
                 const std::function<bool(size_t done, size_t total)>& goOn,
                 const QTimeZone& zone = QTimeZone::systemTimeZone());

// Which format a chosen file name asks for: JSON for ".json", else CSV.
bool wantsJson(const QString& fileName);

} // namespace hn::training
