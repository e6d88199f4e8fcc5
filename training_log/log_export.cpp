#include "training_log/log_export.h"

#include "training_log/utc_time.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>
#include <optional>
#include <span>

namespace hn::training {

namespace {

const QStringList& columns()
{
    static const QStringList names = {
        QStringLiteral("played_at"),  QStringLiteral("played_at_local"),
        QStringLiteral("mode"),        QStringLiteral("item_count"),
        QStringLiteral("display_ms"), QStringLiteral("peek_ms"),     QStringLiteral("correct"),
        QStringLiteral("success"),    QStringLiteral("player"),      QStringLiteral("record"),
        QStringLiteral("shown_ms"),   QStringLiteral("source"),      QStringLiteral("run_id"),
        QStringLiteral("trial"),      QStringLiteral("answer"),      QStringLiteral("unmatched"),
        QStringLiteral("hits"),       QStringLiteral("false_picks"), QStringLiteral("digits")};
    return names;
}

QString shortest(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// The counts that belong to a row's kind of answer or trial, by column; a
// count with no meaning for the row is left empty (null in JSON).
struct ExtraCounts {
    std::optional<int> unmatched, hits, falsePicks, digits;
};

ExtraCounts extraCounts(const LoggedTrial& t)
{
    ExtraCounts c;
    if (t.check.method == AnswerMethod::Typed) c.unmatched = t.check.unmatched;
    if (t.check.method == AnswerMethod::Chosen) {
        c.hits = t.check.hits;
        c.falsePicks = t.check.falsePicks;
    }
    if (t.kind == TrialKind::Drill) c.digits = t.digits;
    return c;
}

QString countText(std::optional<int> count)
{
    return count ? QString::number(*count) : QString();
}

QJsonValue countValue(std::optional<int> count)
{
    return count ? QJsonValue(*count) : QJsonValue(QJsonValue::Null);
}

// A text a spreadsheet would take for a formula is made plain text: a
// leading ', and quotes.
QString csvText(const QString& text)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (text.isEmpty() || !formulaStarts.contains(text.front())) return text;
    return u'\'' + text;
}

QString csvField(const QString& value, bool isText)
{
    const QString text = isText ? csvText(value) : value;
    const bool quote = text != value || text.contains(u',') || text.contains(u'"') || text.contains(u'\r') ||
                       text.contains(u'\n') || (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quote) return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// The CSV lines of trials [first, last), without the header.
QString csvRows(const LoggedTrial* first, const LoggedTrial* last, const QTimeZone& zone)
{
    // The columns of free text; the others hold numbers, times and names the program writes.
    static const std::vector<bool> isText = {false, false, true, false, false, false, false, false, true, true,
                                             false, true,  true, false, false, false, false, false, false};
    QString text;
    for (const LoggedTrial& t : std::span(first, last)) {
        const QStringList fields = {
            isoUtc(t.playedAtMs),
            QDateTime::fromMSecsSinceEpoch(t.playedAtMs, zone).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
            kindName(t.kind),
            QString::number(t.itemCount),
            QString::number(t.displayMs),
            QString::number(t.peekMs),
            QString::number(t.correct),
            t.success ? QStringLiteral("1") : QStringLiteral("0"),
            t.player,
            t.record,
            t.shownMs ? shortest(*t.shownMs) : QString(),
            t.source,
            t.runId,
            QString::number(t.trial),
            answerName(t.check.method),
            countText(extraCounts(t).unmatched),
            countText(extraCounts(t).hits),
            countText(extraCounts(t).falsePicks),
            countText(extraCounts(t).digits)};
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (i > 0) text += u',';
            text += csvField(fields[i], isText[static_cast<size_t>(i)]);
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}

QByteArray csvStart()
{
    return QByteArray("\xEF\xBB\xBF") + (columns().join(u',') + QStringLiteral("\r\n")).toUtf8();
}

QJsonArray jsonRows(const LoggedTrial* first, const LoggedTrial* last)
{
    QJsonArray rows;
    for (const LoggedTrial& t : std::span(first, last)) {
        QJsonObject o;
        o.insert(QStringLiteral("played_at"), isoUtc(t.playedAtMs));
        o.insert(QStringLiteral("mode"), kindName(t.kind));
        o.insert(QStringLiteral("item_count"), t.itemCount);
        o.insert(QStringLiteral("display_ms"), t.displayMs);
        o.insert(QStringLiteral("peek_ms"), t.peekMs);
        o.insert(QStringLiteral("correct"), t.correct);
        o.insert(QStringLiteral("success"), t.success);
        o.insert(QStringLiteral("player"), t.player);
        o.insert(QStringLiteral("record"), t.record);
        o.insert(QStringLiteral("shown_ms"), t.shownMs ? QJsonValue(*t.shownMs) : QJsonValue(QJsonValue::Null));
        o.insert(QStringLiteral("source"), t.source.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(t.source));
        o.insert(QStringLiteral("run_id"), t.runId);
        o.insert(QStringLiteral("trial"), static_cast<qint64>(t.trial));
        const QString answer = answerName(t.check.method);
        o.insert(QStringLiteral("answer"), answer.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(answer));
        const ExtraCounts extra = extraCounts(t);
        o.insert(QStringLiteral("unmatched"), countValue(extra.unmatched));
        o.insert(QStringLiteral("hits"), countValue(extra.hits));
        o.insert(QStringLiteral("false_picks"), countValue(extra.falsePicks));
        o.insert(QStringLiteral("digits"), countValue(extra.digits));
        rows.append(o);
    }
    return rows;
}

} // namespace

QByteArray exportCsv(const std::vector<LoggedTrial>& trials, const QTimeZone& zone)
{
    return csvStart() + csvRows(trials.data(), trials.data() + trials.size(), zone).toUtf8();
}

QByteArray exportJson(const std::vector<LoggedTrial>& trials)
{
    return QJsonDocument(jsonRows(trials.data(), trials.data() + trials.size())).toJson(QJsonDocument::Indented);
}

bool writeExport(const std::vector<LoggedTrial>& trials, ExportFormat format, QIODevice& out,
                 const std::function<bool(size_t done, size_t total)>& goOn, const QTimeZone& zone)
{
    constexpr size_t kPiece = 2000;
    const size_t total = trials.size();
    const auto wrote = [&out](const QByteArray& bytes) { return out.write(bytes) == bytes.size(); };
    // An empty array is written whole: its brackets share no piece with rows.
    if (format == ExportFormat::Json && total == 0) return wrote(exportJson(trials));
    if (format == ExportFormat::Csv && !wrote(csvStart())) return false;
    if (format == ExportFormat::Json && !wrote(QByteArrayLiteral("[\n"))) return false;
    for (size_t done = 0; done < total; done += kPiece) {
        if (goOn && !goOn(done, total)) return false;
        const LoggedTrial* first = trials.data() + done;
        const LoggedTrial* last = trials.data() + std::min(total, done + kPiece);
        QByteArray bytes;
        if (format == ExportFormat::Csv) {
            bytes = csvRows(first, last, zone).toUtf8();
        } else {
            // A piece of rows as an indented array of its own, its brackets
            // cut away, is exactly those rows' part of the whole array, which
            // joins its objects with ",\n".
            bytes = QJsonDocument(jsonRows(first, last)).toJson(QJsonDocument::Indented);
            bytes = bytes.mid(2, bytes.size() - 5);
            bytes += last == trials.data() + total ? QByteArrayLiteral("\n") : QByteArrayLiteral(",\n");
        }
        if (!wrote(bytes)) return false;
    }
    if (goOn && !goOn(total, total)) return false;
    return format == ExportFormat::Csv || wrote(QByteArrayLiteral("]\n"));
}

bool wantsJson(const QString& fileName)
{
    return fileName.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive);
}

} // namespace hn::training
