// The log written out as CSV and JSON, read back as a spreadsheet or a tool
// would read it.

#include "training_log/log_export_job.h"
#include "training_log/utc_time.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <future>

namespace hn::training {
namespace {

// RFC 4180 as spreadsheets read it: quoted fields may hold commas, doubled
// quotes and line breaks.
std::vector<QStringList> readCsv(const QString& text)
{
    // Reads the text one character at a time, with `quoted` telling whether the current field is
    // inside quotes. Only a CR followed by LF outside quotes closes a row, so a row is kept only
    // if such a break ends it. The row-count checks below therefore also require every exported
    // row, the last one included, to end in CRLF.
    std::vector<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one quote, so `"say ""hi"""` reads back as
            // say "hi".
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                // A closing quote only leaves quoted mode. Any characters after it, up to the next
                // comma, are still added to the same field.
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            // A quote seen outside quotes opens quoted mode without being added to the field.
            quoted = true;
        } else if (c == u',') {
            row << field;
            field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            row << field;
            field.clear();
            rows.push_back(row);
            row.clear();
            // Skips the LF of the pair that was just consumed.
            ++i;
        } else {
            field += c;
        }
    }
    // A field or row left open at the end of the text is not pushed.
    return rows;
}

std::vector<LoggedTrial> hostileTrials()
{
    // Each name tests a different case: commas, quotes, a line break, padding, an empty value,
    // non-ASCII text, and every character that makes a spreadsheet read a cell as a formula.
    const QStringList names = {QStringLiteral("無名"),        QStringLiteral("Smith, John"),
                               QStringLiteral("say \"hi\""),  QStringLiteral("two\r\nlines"),
                               QStringLiteral(" padded "),    QString(),
                               QStringLiteral("=1+1"),        QStringLiteral("\""),
                               QStringLiteral("+81 90"),      QStringLiteral("-2+3"),
                               QStringLiteral("@SUM(A1:A9)"), QStringLiteral("\tTab"),
                               QStringLiteral("\rCR"),        QStringLiteral("=HYPERLINK(\"http://x\",\"y\")")};
    std::vector<LoggedTrial> trials;
    int64_t number = 0;
    for (const QString& name : names) {
        LoggedTrial t;
        t.runId = QStringLiteral("run-1");
        t.trial = ++number;
        // Trials fall one millisecond apart after a fixed instant. Trial 1 is at 09:00:01.001Z,
        // which the byte check further down looks for.
        t.playedAtMs = *parseIsoUtc(u"2026-12-13T09:00:01.000Z") + number;
        // The kind cycles with the trial number, so the 14 trials cover every kind.
        t.kind = static_cast<TrialKind>(number % kTrialKindCount);
        t.itemCount = 7;
        t.displayMs = 1000;
        t.peekMs = number % 2 ? 1250 : 0;
        t.correct = 5;
        t.player = name;
        t.record = QStringLiteral("（%1）,‥,［ 数 ］ ,7個中－5個正解, 71.4% ,‥,1秒,＋1.2秒追加").arg(name);
        // Trials 3, 6, 9 and 12 leave shownMs unset, which tests the empty cell. Trial 1, for
        // example, gets 1001.25.
        if (number % 3) t.shownMs = 1000.25 + static_cast<double>(number);
        if (t.kind != TrialKind::Number && t.kind != TrialKind::Drill) t.source = QStringLiteral("builtin");
        // Only odd word and picture trials carry answer details. All others keep the default
        // check.
        if (t.kind == TrialKind::Word && number % 2) t.check = {AnswerMethod::Typed, 5, 2, 0, 0};
        if (t.kind == TrialKind::Picture && number % 2) t.check = {AnswerMethod::Chosen, 5, 0, 6, 1};
        if (t.kind == TrialKind::Drill) t.digits = 3;
        // Every text column can hold a text some other tool wrote.
        if (number == 9) t.source = QStringLiteral("=own");
        if (number == 10) t.runId = QStringLiteral("@run");
        if (number == 11) t.record = QStringLiteral("-1,‥");
        trials.push_back(t);
    }
    return trials;
}

// A text a spreadsheet would take for a formula: a leading ' and quotes,
// which a spreadsheet shows as the text itself.
QString fromSpreadsheet(const QString& cell)
{
    // Undoes the export's guard. One leading apostrophe is removed only when a formula character
    // follows it: "'=1+1" becomes "=1+1", while "'abc" stays as it is.
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (cell.size() >= 2 && cell.front() == u'\'' && formulaStarts.contains(cell[1])) return cell.mid(1);
    return cell;
}

TEST(Export, CsvCarriesABomAHeaderAndEveryHostileNameBackIntact)
{
    const std::vector<LoggedTrial> trials = hostileTrials();
    const QTimeZone tokyo(QByteArray("Asia/Tokyo"));
    const QByteArray bytes = exportCsv(trials, tokyo);
    // The UTF-8 byte order mark comes first. Its three bytes are cut off before the text is
    // parsed.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const auto rows = readCsv(QString::fromUtf8(bytes.mid(3)));
    // The header row plus one row per trial. An extra row here would mean a break inside a field
    // was left unquoted.
    ASSERT_EQ(rows.size(), trials.size() + 1);
    EXPECT_EQ(rows[0].join(u','),
              QStringLiteral("played_at,played_at_local,mode,item_count,display_ms,peek_ms,correct,success,"
                             "player,record,shown_ms,source,run_id,trial,answer,unmatched,hits,false_picks,"
                             "digits"));
    for (size_t i = 0; i < trials.size(); ++i) {
        const QStringList& r = rows[i + 1];
        const LoggedTrial& t = trials[i];
        ASSERT_EQ(r.size(), 19) << i;
        LoggedTrial back;
        // A time that cannot be parsed becomes -1, so the comparison below fails instead of
        // dereferencing an empty value.
        back.playedAtMs = parseIsoUtc(r[0]).value_or(-1);
        // The local time as spreadsheets read a date and time.
        EXPECT_EQ(r[1], QDateTime::fromMSecsSinceEpoch(t.playedAtMs, tokyo).toString(u"yyyy-MM-dd HH:mm:ss"));
        back.kind = kindFromName(r[2]).value_or(TrialKind::Number);
        back.itemCount = r[3].toInt();
        back.displayMs = r[4].toInt();
        back.peekMs = r[5].toInt();
        back.correct = r[6].toInt();
        back.success = r[7] == u"1";
        back.player = fromSpreadsheet(r[8]);
        back.record = fromSpreadsheet(r[9]);
        if (!r[10].isEmpty()) back.shownMs = r[10].toDouble();
        back.source = fromSpreadsheet(r[11]);
        back.runId = fromSpreadsheet(r[12]);
        back.trial = r[13].toLongLong();
        // The answer count has no column of its own. It is rebuilt from `correct` except for
        // SelfScored, which agrees with the trials above, where the count 5 equals correct 5.
        back.check.method = answerFromName(r[14]);
        if (back.check.method != AnswerMethod::SelfScored) back.check.count = back.correct;
        back.check.unmatched = r[15].toInt();
        back.check.hits = r[16].toInt();
        back.check.falsePicks = r[17].toInt();
        back.digits = r[18].toInt();
        EXPECT_EQ(back, t) << i;
        // No text cell begins with what a spreadsheet takes for a formula.
        for (int column : {2, 8, 9, 11, 12})
            EXPECT_FALSE(!r[column].isEmpty() && QStringLiteral("=+-@\t\r").contains(r[column].front()))
                << i << " " << column;
    }
    // A plain field stays bare; the record, with its commas, is quoted.
    EXPECT_TRUE(bytes.contains(",無名,\"（無名）,‥,"));
    // Tokyo is UTC+9, so 09:00:01.001Z shows as 18:00:01 local time, with the milliseconds
    // dropped.
    EXPECT_TRUE(bytes.contains("2026-12-13T09:00:01.001Z,2026-12-13 18:00:01,"));
    // Each guarded cell is written with an apostrophe first and then quoted. The quotes inside
    // HYPERLINK are doubled by the CSV quoting.
    for (const char* cell :
         {",\"'=1+1\",", ",\"'+81 90\",", ",\"'-2+3\",", ",\"'@SUM(A1:A9)\",", ",\"'\tTab\",", ",\"'\rCR\",",
          ",\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\",", ",\"'=own\",", ",\"'@run\",", ",\"'-1,‥\","})
        EXPECT_TRUE(bytes.contains(cell)) << cell;
}

TEST(Export, JsonReadsBackToTheSameTrials)
{
    const std::vector<LoggedTrial> trials = hostileTrials();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(exportJson(trials), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    const QJsonArray rows = doc.array();
    ASSERT_EQ(rows.size(), static_cast<qsizetype>(trials.size()));
    for (size_t i = 0; i < trials.size(); ++i) {
        const QJsonObject o = rows[static_cast<qsizetype>(i)].toObject();
        LoggedTrial back;
        back.playedAtMs = parseIsoUtc(o[u"played_at"].toString()).value_or(-1);
        back.kind = kindFromName(o[u"mode"].toString()).value_or(TrialKind::Number);
        back.itemCount = o[u"item_count"].toInt();
        back.displayMs = o[u"display_ms"].toInt();
        back.peekMs = o[u"peek_ms"].toInt();
        back.correct = o[u"correct"].toInt();
        back.success = o[u"success"].toBool();
        back.player = o[u"player"].toString();
        back.record = o[u"record"].toString();
        // A missing key reads as undefined rather than null and would give 0, so this expects the
        // export to write shown_ms as null when it is unset.
        if (!o[u"shown_ms"].isNull()) back.shownMs = o[u"shown_ms"].toDouble();
        back.source = o[u"source"].toString();
        back.runId = o[u"run_id"].toString();
        // toInteger keeps the trial number as 64 bits.
        back.trial = o[u"trial"].toInteger();
        back.check.method = answerFromName(o[u"answer"].toString());
        if (back.check.method != AnswerMethod::SelfScored) back.check.count = back.correct;
        back.check.unmatched = o[u"unmatched"].toInt();
        back.check.hits = o[u"hits"].toInt();
        back.check.falsePicks = o[u"false_picks"].toInt();
        back.digits = o[u"digits"].toInt();
        EXPECT_EQ(back, trials[i]) << i;
    }
    // The extension check ignores case.
    EXPECT_TRUE(wantsJson(QStringLiteral("log.JSON")));
    EXPECT_FALSE(wantsJson(QStringLiteral("log.csv")));
}

// The export writes the local time and the measured time itself; each cell
// must read as Qt writes the same value: the local time on both sides of
// every transition of a year, in zones that move by an hour, by half an hour
// and by odd seconds (local mean time before standard time), and in years
// Qt writes in other than four digits; the measured time from the
// smallest to the largest.
TEST(Export, CsvWritesEveryMomentAndMeasuredTimeAsQtWritesThem)
{
    // The last zone is not a valid id. Its result still only has to match what Qt produces for the
    // same zone.
    const std::vector<QTimeZone> zones = {
        QTimeZone(QByteArray("Europe/Berlin")),       QTimeZone(QByteArray("America/New_York")),
        QTimeZone(QByteArray("Australia/Lord_Howe")), QTimeZone(QByteArray("Asia/Tokyo")),
        QTimeZone(QByteArray("Asia/Kolkata")),        QTimeZone::utc(),
        QTimeZone(QByteArray("No/Such_Zone"))};
    // Measured times cycle over the trials: fractions, a value just under 100000, a very small and
    // a very large exponent, a negative value and zero.
    const std::vector<double> shown = {
        1,    1.5, 1016.6666666666666, 10000, 12000, 99999.99999999999, 100000, 123456.5, 1200000, 0.25, 1e-7, 1e21,
        -3.5, 0};
    // Fixed moments: one before standard time, one millisecond before the epoch, a year written in
    // fewer than four digits, and the last millisecond of year 9999.
    std::vector<int64_t> moments = {
        *parseIsoUtc(u"1887-06-01T00:00:00.000Z"), *parseIsoUtc(u"1969-12-31T23:59:59.999Z"),
        *parseIsoUtc(u"0800-01-01T12:00:00.000Z"), *parseIsoUtc(u"9999-12-31T23:59:59.999Z")};
    const QDateTime yearStart =
        QDateTime::fromMSecsSinceEpoch(*parseIsoUtc(u"2026-01-01T00:00:00.000Z"), QTimeZone::utc());
    for (const QTimeZone& zone : zones) {
        // Each 2026 transition adds four moments: one second before, one millisecond before, the
        // instant itself, and one second after.
        for (const QTimeZone::OffsetData& step : zone.transitions(yearStart, yearStart.addYears(1)))
            for (const int64_t ms : {-1'000, -1, 0, 1'000})
                moments.push_back(step.atUtc.toMSecsSinceEpoch() + ms);
    }
    std::sort(moments.begin(), moments.end());
    std::vector<LoggedTrial> trials;
    for (size_t i = 0; i < moments.size(); ++i) {
        // Every trial copies the first hostile trial and changes only its time and measured time.
        LoggedTrial t = hostileTrials()[0];
        t.playedAtMs = moments[i];
        t.shownMs = shown[i % shown.size()];
        trials.push_back(t);
    }
    for (const QTimeZone& zone : zones) {
        const auto rows = readCsv(QString::fromUtf8(exportCsv(trials, zone).mid(3)));
        ASSERT_EQ(rows.size(), trials.size() + 1);
        for (size_t i = 0; i < trials.size(); ++i) {
            const QDateTime at = QDateTime::fromMSecsSinceEpoch(trials[i].playedAtMs, zone);
            EXPECT_EQ(rows[i + 1][1], at.toString(u"yyyy-MM-dd HH:mm:ss")) << zone.id().toStdString() << " " << i;
            // Column 10 must use the shortest text that reads back as the same double.
            EXPECT_EQ(rows[i + 1][10], QString::number(*trials[i].shownMs, 'g', QLocale::FloatingPointShortest)) << i;
        }
    }
    // Half of a UTF-16 pair alone is written as Qt writes it, unquoted.
    LoggedTrial t = hostileTrials()[0];
    // A lone high surrogate. The expected bytes are whatever toUtf8 makes of it, and the check
    // requires them to appear without quotes.
    t.player = QStringLiteral("x") + QChar(0xD800) + QStringLiteral("y");
    EXPECT_TRUE(exportCsv({t}).contains("," + t.player.toUtf8() + ","));
}

// More trials than one piece of an export holds, the last piece part full.
std::vector<LoggedTrial> longLog()
{
    const std::vector<LoggedTrial> hostile = hostileTrials();
    std::vector<LoggedTrial> trials;
    // 4500 trials cycle through the 14 hostile trials, renumbered from 1 and placed a minute
    // apart.
    for (int64_t i = 0; i < 4500; ++i) {
        LoggedTrial t = hostile[static_cast<size_t>(i) % hostile.size()];
        t.trial = i + 1;
        t.playedAtMs += i * 60000;
        trials.push_back(t);
    }
    return trials;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ExportJob, AFinishedExportHoldsTheWholeTextByteForByte)
{
    const QTimeZone tokyo(QByteArray("Asia/Tokyo"));
    // The three logs are empty, short and long, so there are zero, one, and several pieces with a
    // partly filled last piece.
    const std::vector<std::vector<LoggedTrial>> logs = {{}, hostileTrials(), longLog()};
    QTemporaryDir dir;
    for (const ExportFormat format : {ExportFormat::Csv, ExportFormat::Json}) {
        for (const std::vector<LoggedTrial>& trials : logs) {
            // The file name depends only on the log size, so the JSON pass overwrites the CSV file
            // of the same log.
            const QString path = dir.filePath(QStringLiteral("log-%1.out").arg(trials.size()));
            {
                // The reader hands every trial to the pages and reports no problem.
                LogExportJob job(
                    [&trials](TrialPages& pages) {
                        handOut(trials, pages);
                        return LogProblem::None;
                    },
                    path, format, tokyo);
                // Blocks until the job ends. The scope destroys the job before the file is read.
                job.wait();
                const LogExportJob::Status status = job.status();
                EXPECT_EQ(status.state, LogExportJob::State::Written);
                EXPECT_EQ(status.done, trials.size());
            }
            // The file written piece by piece must equal the export built in one buffer, so pieces
            // must join without gaps or repeats.
            const QByteArray whole = format == ExportFormat::Csv ? exportCsv(trials, tokyo) : exportJson(trials);
            EXPECT_EQ(fileBytes(path), whole) << trials.size() << (format == ExportFormat::Csv ? " csv" : " json");
        }
    }
}

TEST(ExportJob, AStoppedExportLeavesNoFile)
{
    QTemporaryDir dir;
    const std::vector<LoggedTrial> trials = longLog();
    // Stopped while the log is read: the job ends without writing.
    {
        const QString path = dir.filePath(QStringLiteral("during-read.csv"));
        // The shared future keeps the reader waiting until cancel has been called, so the stop
        // lands while the log is being read.
        std::promise<void> stopped;
        std::shared_future<void> stop = stopped.get_future().share();
        LogExportJob job(
            [&trials, stop](TrialPages& pages) {
                // Released only by set_value, after cancel.
                stop.wait();
                handOut(trials, pages);
                return LogProblem::None;
            },
            path, ExportFormat::Csv);
        job.cancel();
        stopped.set_value();
        job.wait();
        EXPECT_EQ(job.status().state, LogExportJob::State::Cancelled);
        EXPECT_FALSE(QFile::exists(path));
    }
    // Stopped between pieces, the way the job stops: nothing reaches the file's name.
    for (const ExportFormat format : {ExportFormat::Csv, ExportFormat::Json}) {
        const QString path = dir.filePath(QStringLiteral("during-write"));
        {
            // QSaveFile writes to a temporary file and replaces the target name only on commit.
            // Leaving the scope without a commit discards what was written.
            QSaveFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            size_t asked = 0;
            // The progress callback allows the first piece and refuses at the second call, because
            // asked becomes 2 and 2 < 2 is false. writeExport then reports failure.
            EXPECT_FALSE(writeExport(trials, format, file, [&asked](size_t, size_t) { return ++asked < 2; }));
            // Exactly two calls are expected: writing stops as soon as the callback says stop.
            EXPECT_EQ(asked, 2u);
        }
        EXPECT_FALSE(QFile::exists(path));
    }
    // A log that cannot be read writes nothing either.
    const QString path = dir.filePath(QStringLiteral("unread.csv"));
    // A reader that reports damage ends in ReadFailed, and no file is created.
    LogExportJob job([](TrialPages&) { return LogProblem::Damaged; }, path, ExportFormat::Csv);
    job.wait();
    EXPECT_EQ(job.status().state, LogExportJob::State::ReadFailed);
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
} // namespace hn::training
