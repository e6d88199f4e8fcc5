#include "training_log/sqlite_log_store.h"

#include "training_log/utc_time.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUrl>
#include <QVariant>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <initializer_list>
#include <limits>
#include <mutex>
#include <span>
#include <utility>

namespace hn::training {

namespace {

const QString kDriver = QStringLiteral("QSQLITE");

// Each step brings the layout from its index to the next version. The first
// layout had neither the success flag nor the items' source; a log written
// then gets both, the flag worked out from the counts. `played_ms` is
// `played_at` as milliseconds since 1970, which the window reads far faster.
const std::vector<std::vector<const char*>>& migrationSteps()
{
    static const std::vector<std::vector<const char*>> steps = {
        {
            "CREATE TABLE trials ("
            " id INTEGER PRIMARY KEY,"
            " run_id TEXT NOT NULL,"
            " trial INTEGER NOT NULL,"
            " played_at TEXT NOT NULL,"
            " mode TEXT NOT NULL,"
            " item_count INTEGER NOT NULL,"
            " display_ms INTEGER NOT NULL,"
            " peek_ms INTEGER NOT NULL,"
            " correct INTEGER NOT NULL,"
            " player TEXT NOT NULL,"
            " record TEXT NOT NULL,"
            " shown_ms REAL,"
            " UNIQUE (run_id, trial))",
        },
        {
            "ALTER TABLE trials ADD COLUMN success INTEGER NOT NULL DEFAULT 0",
            "ALTER TABLE trials ADD COLUMN source TEXT",
            "ALTER TABLE trials ADD COLUMN played_ms INTEGER",
            "UPDATE trials SET success = CASE WHEN mode = 'flash' THEN correct = 1 ELSE correct = item_count END,"
            " played_ms = CAST(round((julianday(played_at) - 2440587.5) * 86400000.0) AS INTEGER)",
            "CREATE INDEX trials_by_time ON trials (played_at)",
        },
        // Answers the program checked, and the drill: `answer` is 'typed' or
        // 'chosen' where the program found the count (NULL: self-scored or
        // checked cell by cell), with the typed words that matched nothing,
        // or the pictures picked right and wrong; `digits` is the drill's.
        {
            "ALTER TABLE trials ADD COLUMN answer TEXT",
            "ALTER TABLE trials ADD COLUMN unmatched INTEGER",
            "ALTER TABLE trials ADD COLUMN hits INTEGER",
            "ALTER TABLE trials ADD COLUMN false_picks INTEGER",
            "ALTER TABLE trials ADD COLUMN digits INTEGER",
        },
        // Practice sessions, one row each as it ended; `mode` names the kind
        // as the trials' column does.
        {
            "CREATE TABLE sessions ("
            " id INTEGER PRIMARY KEY,"
            " mode TEXT NOT NULL,"
            " started_ms INTEGER NOT NULL,"
            " duration_ms INTEGER NOT NULL,"
            " trials INTEGER NOT NULL,"
            " successes INTEGER NOT NULL,"
            " items_shown INTEGER NOT NULL,"
            " items_right INTEGER NOT NULL,"
            " longest_span INTEGER NOT NULL)",
        },
        // The rows are found by time through `played_ms`, a number, rather
        // than through the text of `played_at`: the index takes a third of the
        // room. A row another tool added without `played_ms` gets it here.
        {
            "UPDATE trials SET played_ms = CAST(round((julianday(played_at) - 2440587.5) * 86400000.0) AS INTEGER)"
            " WHERE played_ms IS NULL",
            "DROP INDEX IF EXISTS trials_by_time",
            "CREATE INDEX trials_by_played ON trials (played_ms)",
            // The trials' sums by UTC day (see trial_sums.h), changed in the
            // same transaction as the row they sum, and how many rows they
            // were last known to sum: a count that differs at a read tells
            // that another tool added or took away rows, and the sums are
            // worked out again. Filled from the trials once the step is done.
            "CREATE TABLE trial_sums (day INTEGER PRIMARY KEY, sums BLOB NOT NULL)",
            "CREATE TABLE log_facts (name TEXT PRIMARY KEY, value INTEGER NOT NULL)",
        },
    };
    return steps;
}

constexpr const char* kColumns =
    "run_id, trial, played_at, mode, item_count, display_ms, peek_ms, correct, success, player, record, shown_ms, "
    "source, played_ms, answer, unmatched, hits, false_picks, digits";

QString newConnectionName()
{
    static std::atomic<int> next{0};
    return QStringLiteral("training-log-%1").arg(next++);
}

bool writable(const QString& path)
{
    const QFileInfo file(path);
    if (file.exists()) return file.isWritable() && QFileInfo(file.absolutePath()).isWritable();
    return QFileInfo(file.absolutePath()).isWritable();
}

LogProblem classify(const QSqlError& error, const QString& path)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    if (!ok) return LogProblem::Unavailable;
    switch (code) {
    case 5: // busy
    case 6: // locked
        return LogProblem::Locked;
    case 8: // read-only
        return LogProblem::ReadOnly;
    case 13: // full
        return LogProblem::Full;
    case 11: // corrupt
    case 26: // not a database
        return LogProblem::Damaged;
    case 14: // cannot open
        return writable(path) ? LogProblem::Unavailable : LogProblem::ReadOnly;
    default:
        return LogProblem::Unavailable;
    }
}

// Runs one statement; the error, if any, stays readable on the query.
bool run(QSqlQuery& query, const QString& sql, std::initializer_list<QVariant> values = {})
{
    if (!query.prepare(sql)) return false;
    for (const QVariant& v : values)
        query.addBindValue(v);
    return query.exec();
}

// An empty name is a name: Qt SQL would bind a null text as NULL.
QVariant requiredText(const QString& text)
{
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

QVariant optionalText(const QString& text)
{
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

// A count that belongs to the row's kind of answer, and NULL where it has no meaning.
QVariant countFor(bool meant, int count)
{
    return meant ? QVariant(count) : QVariant(QMetaType::fromType<int>());
}

// The value for "run_id IS NOT ?": no run at all, so every row, when none is named.
QVariant runOtherThan(const QString& run)
{
    return run.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(run);
}

bool readRow(const QSqlQuery& q, LoggedTrial& t)
{
    const auto mode = kindFromName(q.value(3).toString());
    const auto at = parseIsoUtc(q.value(2).toString());
    if (!mode || !at) return false;
    t.runId = q.value(0).toString();
    t.trial = q.value(1).toLongLong();
    t.playedAtMs = *at;
    t.kind = *mode;
    t.itemCount = q.value(4).toInt();
    t.displayMs = q.value(5).toInt();
    t.peekMs = q.value(6).toInt();
    t.correct = q.value(7).toInt();
    t.success = q.value(8).toInt() != 0;
    t.player = q.value(9).toString();
    t.record = q.value(10).toString();
    const QVariant shown = q.value(11);
    t.shownMs = shown.isNull() ? std::nullopt : std::optional<double>(shown.toDouble());
    t.source = q.value(12).toString();
    t.check = {};
    t.check.method = answerFromName(q.value(14).toString());
    t.check.count = t.check.method == AnswerMethod::SelfScored ? 0 : t.correct;
    t.check.unmatched = q.value(15).toInt();
    t.check.hits = q.value(16).toInt();
    t.check.falsePicks = q.value(17).toInt();
    t.digits = q.value(18).toInt();
    return true;
}

// Reads the summaries of the rows `where` (our own SQL text, one bound
// value) selects. The window reads every row when it opens, and Qt SQL's cost
// is per value read: the time comes as milliseconds and the rest packed into
// one number, which holds a long log's reading to a few dozen milliseconds.
// A row another tool added without `played_ms` is timed from `played_at`.
// The kind takes three bits: its number, or 7 for a name no kind has. The
// sums kept in the file count exactly the rows this read gives.
bool readPacked(QSqlQuery& q, const QString& where, const QVariant& value, std::vector<TrialSummary>& out)
{
    q.setForwardOnly(true);
    // Every save reads a row this way twice: the text is put together once.
    static const QString select = [] {
        static_assert(kTrialKindCount < 7);
        QString kindNumber = QStringLiteral(" CASE mode");
        for (int k = 0; k < kTrialKindCount; ++k)
            kindNumber += QStringLiteral(" WHEN '%1' THEN %2").arg(kindName(static_cast<TrialKind>(k))).arg(k);
        kindNumber += QStringLiteral(" ELSE 7 END");
        return QStringLiteral("SELECT coalesce(played_ms, CAST(round((julianday(played_at) - 2440587.5) * 86400000.0)"
                              " AS INTEGER)),") +
               kindNumber +
               QStringLiteral(
                   " + 8 * (success <> 0) + 16 * min(max(item_count, 0), 255)"
                   " + 4096 * (min(max(correct, -32768), 32767) + 32768) + 268435456 * min(max(display_ms, 0), 65535)"
                   " FROM trials WHERE ");
    }();
    if (!run(q, select + where, {value})) return false;
    while (q.next()) {
        const QVariant at = q.value(0);
        const qlonglong packed = q.value(1).toLongLong();
        // A row some other tool wrote in a shape of its own is left out, not trusted.
        if (at.isNull() || (packed & 7) >= kTrialKindCount) continue;
        TrialSummary s;
        s.playedAtMs = at.toLongLong();
        s.kind = static_cast<TrialKind>(packed & 7);
        s.success = (packed & 8) != 0;
        s.itemCount = static_cast<int16_t>((packed >> 4) & 255);
        s.correct = static_cast<int16_t>(((packed >> 12) & 65535) - 32768);
        s.displayMs = static_cast<int32_t>((packed >> 28) & 65535);
        out.push_back(s);
    }
    return !q.lastError().isValid();
}

const QString kSummedRows = QStringLiteral("summed_rows");
const QString kSummedLastId = QStringLiteral("summed_last_id");
// The layout that first kept the sums.
constexpr int kSumsVersion = 5;

// Works out the sums of every trial anew, within the caller's transaction.
// On failure `error` says why.
bool rebuildSums(const QSqlDatabase& db, QSqlError& error)
{
    QSqlQuery q(db);
    auto fail = [&] {
        error = q.lastError();
        return false;
    };
    std::vector<TrialSummary> all;
    if (!readPacked(q, QStringLiteral("1 = ?"), 1, all)) return fail();
    std::vector<TrialSum> sums;
    sums.reserve(all.size());
    for (const TrialSummary& t : all)
        sums.push_back(sumOf(t));
    std::vector<TrialSummary>().swap(all);
    std::sort(sums.begin(), sums.end(), [](const TrialSum& a, const TrialSum& b) {
        return std::tuple(a.quarter, static_cast<int>(a.kind), a.displayMs, a.items) <
               std::tuple(b.quarter, static_cast<int>(b.kind), b.displayMs, b.items);
    });
    if (!run(q, QStringLiteral("DELETE FROM trial_sums"))) return fail();
    if (!q.prepare(QStringLiteral("INSERT INTO trial_sums (day, sums) VALUES (?, ?)"))) return fail();
    std::vector<TrialSum> day;
    for (size_t i = 0; i < sums.size();) {
        const int64_t utcDay = utcDayOf(sums[i].quarter);
        day.clear();
        for (; i < sums.size() && utcDayOf(sums[i].quarter) == utcDay; ++i) {
            if (!day.empty() && day.back().sameKey(sums[i])) {
                day.back().trials += sums[i].trials;
                day.back().successes += sums[i].successes;
                day.back().right += sums[i].right;
            } else {
                day.push_back(sums[i]);
            }
        }
        q.addBindValue(QVariant::fromValue<qlonglong>(utcDay));
        q.addBindValue(packDay(utcDay, day));
        if (!q.exec()) return fail();
    }
    if (!run(q,
             QStringLiteral("INSERT OR REPLACE INTO log_facts (name, value) VALUES (?, (SELECT count(*) FROM trials)),"
                            " (?, (SELECT coalesce(max(id), 0) FROM trials))"),
             {kSummedRows, kSummedLastId}))
        return fail();
    return true;
}

// Adds `change` to the sums kept for its day, within the caller's transaction.
// A record that does not unpack has the sums worked out anew.
bool changeSums(const QSqlDatabase& db, const TrialSum& change, QSqlError& error)
{
    QSqlQuery q(db);
    const QVariant utcDay = QVariant::fromValue<qlonglong>(utcDayOf(change.quarter));
    bool ok = run(q, QStringLiteral("SELECT sums FROM trial_sums WHERE day = ?"), {utcDay});
    std::vector<TrialSum> day;
    if (ok && q.next() && !unpackDay(utcDay.toLongLong(), q.value(0).toByteArray(), day)) return rebuildSums(db, error);
    ok = ok && !q.lastError().isValid();
    if (ok) {
        addInto(day, change);
        ok = day.empty() ? run(q, QStringLiteral("DELETE FROM trial_sums WHERE day = ?"), {utcDay})
                         : run(q, QStringLiteral("INSERT OR REPLACE INTO trial_sums (day, sums) VALUES (?, ?)"),
                               {utcDay, packDay(utcDay.toLongLong(), std::move(day))});
    }
    if (!ok) error = q.lastError();
    return ok;
}

// The id of the row of `run` and `trial`, or null when there is none.
QVariant rowOf(const QSqlDatabase& db, const QString& run_, int64_t trial)
{
    QSqlQuery q(db);
    if (run(q, QStringLiteral("SELECT id FROM trials WHERE run_id = ? AND trial = ?"),
            {requiredText(run_), QVariant::fromValue<qlonglong>(trial)}) &&
        q.next())
        return q.value(0);
    return QVariant(QMetaType::fromType<qlonglong>());
}

// Ends the caller's transaction without its changes.
void rollBack(const QSqlDatabase& db)
{
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
}

// The columns of each layout version, in the table's order.
const QStringList& layoutColumns(int version)
{
    static const QStringList first = {
        QStringLiteral("id"),         QStringLiteral("run_id"),  QStringLiteral("trial"),
        QStringLiteral("played_at"),  QStringLiteral("mode"),    QStringLiteral("item_count"),
        QStringLiteral("display_ms"), QStringLiteral("peek_ms"), QStringLiteral("correct"),
        QStringLiteral("player"),     QStringLiteral("record"),  QStringLiteral("shown_ms")};
    static const QStringList second =
        first + QStringList{QStringLiteral("success"), QStringLiteral("source"), QStringLiteral("played_ms")};
    static const QStringList third =
        second + QStringList{QStringLiteral("answer"), QStringLiteral("unmatched"), QStringLiteral("hits"),
                             QStringLiteral("false_picks"), QStringLiteral("digits")};
    return version <= 1 ? first : version == 2 ? second : third;
}

void closeConnection(const QString& name)
{
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// One connection of its own to a file, closed when it goes. A read-only one
// never writes the file, not even the checkpoint SQLite makes when the last
// connection to a WAL file closes. An immutable one reads a file that cannot
// be written, in a folder that cannot be written either, where SQLite could
// not otherwise read a WAL file.
enum class Access { ReadWrite, ReadOnly, Immutable };

class Link {
public:
    Link(const QString& path, Access access) : name_(newConnectionName())
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(kDriver, name_);
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(SqliteLogStore::kBusyTimeoutMs);
        if (access != Access::ReadWrite) options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        if (access == Access::Immutable) {
            options += QStringLiteral(";QSQLITE_OPEN_URI");
            db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?immutable=1"));
        } else {
            db.setDatabaseName(path);
        }
        db.setConnectOptions(options);
        if (!db.open()) problem = classify(db.lastError(), path);
    }
    ~Link() { close(); }
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }
    // Hands the connection over: the link no longer closes it.
    QString release() { return std::exchange(name_, QString()); }
    void close()
    {
        if (!name_.isEmpty()) closeConnection(std::exchange(name_, QString()));
    }

    LogProblem problem = LogProblem::None;

private:
    QString name_;
};

// Brings the layout up to `target`, and the file into WAL mode. Called only
// on a file known to be ours: new, or of a layout this program wrote.
LogProblem setUp(const QSqlDatabase& db, const QString& path, int target)
{
    QSqlQuery q(db);
    if (!run(q, QStringLiteral("PRAGMA user_version")) || !q.next()) return classify(q.lastError(), path);
    int version = q.value(0).toInt();
    // Another copy may have changed the file since it was looked at.
    if (version > SqliteLogStore::kSchemaVersion) return LogProblem::Newer;
    if (!run(q, QStringLiteral("PRAGMA journal_mode = WAL"))) return classify(q.lastError(), path);
    // In WAL mode this keeps the file whole through a crash of the machine
    // and saves a disk flush on every trial.
    if (!run(q, QStringLiteral("PRAGMA synchronous = NORMAL"))) return classify(q.lastError(), path);
    if (version >= target) return LogProblem::None;

    // Another copy may be bringing the file up to date at this very moment:
    // take the write lock first, then look again.
    if (!run(q, QStringLiteral("BEGIN IMMEDIATE"))) return classify(q.lastError(), path);
    bool ok = run(q, QStringLiteral("PRAGMA user_version")) && q.next();
    if (ok) version = q.value(0).toInt();
    const auto& steps = migrationSteps();
    for (int step = version; ok && step < target; ++step)
        for (const char* sql : steps[static_cast<size_t>(step)])
            if (ok) ok = run(q, QString::fromLatin1(sql));
    QSqlError sumsError;
    if (ok && version < kSumsVersion && target >= kSumsVersion && !rebuildSums(db, sumsError)) {
        rollBack(db);
        return classify(sumsError, path);
    }
    // A pragma takes no bound value; the version is our own constant.
    if (ok && version < target) ok = run(q, QStringLiteral("PRAGMA user_version = %1").arg(target));
    if (ok) ok = run(q, QStringLiteral("COMMIT"));
    if (ok) return LogProblem::None;
    const LogProblem problem = classify(q.lastError(), path);
    QSqlQuery rollback(db);
    rollback.exec(QStringLiteral("ROLLBACK"));
    return problem;
}

// What a look at a file, reading only, found.
struct Inspection {
    LogProblem problem = LogProblem::None; // the file cannot be used as it stands, nor mended
    bool damaged = false;                  // its pages are broken, or it is no database at all
};

// Whether the file holds the layout of `version`: nothing at all for 0; the
// trials table with its columns in order for a later one. A column some tool
// added after ours is no harm as long as a row can be added without it.
std::optional<bool> fitsLayout(QSqlQuery& q, int version)
{
    if (version == 0) {
        if (!run(q, QStringLiteral("SELECT count(*) FROM sqlite_schema")) || !q.next()) return std::nullopt;
        return q.value(0).toLongLong() == 0;
    }
    if (!run(q, QStringLiteral("SELECT name, \"notnull\", dflt_value FROM pragma_table_info('trials')")))
        return std::nullopt;
    const QStringList& expected = layoutColumns(version);
    qsizetype index = 0;
    bool fits = true;
    while (q.next()) {
        if (index < expected.size())
            fits = fits && q.value(0).toString() == expected[index];
        else
            fits = fits && (q.value(1).toInt() == 0 || !q.value(2).isNull());
        ++index;
    }
    if (q.lastError().isValid()) return std::nullopt;
    return fits && index >= expected.size();
}

Inspection inspect(const QString& path, Access access)
{
    Inspection found;
    Link link(path, access);
    if (link.problem != LogProblem::None) {
        found.problem = link.problem;
        return found;
    }
    QSqlQuery q(link.db());
    auto broken = [&](const QSqlError& error) {
        const LogProblem problem = classify(error, path);
        if (problem == LogProblem::Damaged)
            found.damaged = true;
        else
            found.problem = problem;
        return found;
    };
    // The first read of the file tells a database from anything else.
    if (!run(q, QStringLiteral("PRAGMA user_version")) || !q.next()) return broken(q.lastError());
    const int version = q.value(0).toInt();
    if (version > SqliteLogStore::kSchemaVersion) {
        found.problem = LogProblem::Newer;
        return found;
    }
    const std::optional<bool> fits = fitsLayout(q, version);
    if (!fits) return broken(q.lastError());
    if (!*fits) {
        found.problem = LogProblem::Foreign;
        return found;
    }
    // Every page of the table and of its indexes: a broken index page would
    // otherwise go unnoticed until a read that needs it fails mid-run.
    if (!run(q, QStringLiteral("PRAGMA quick_check"))) return broken(q.lastError());
    QStringList findings;
    while (q.next())
        findings << q.value(0).toString();
    if (q.lastError().isValid()) return broken(q.lastError());
    found.damaged = findings != QStringList{QStringLiteral("ok")};
    return found;
}

// What copying the trials out of a damaged file came to.
struct Rescue {
    LogProblem problem = LogProblem::None; // the new log could not take them
    int64_t rows = 0;
    std::optional<int64_t> held;
};

enum class Seek { Failed, Nothing, Found };

// The first row at or after the id `at`, or the damage met on the way there.
Seek seek(QSqlQuery& q, int64_t at, int64_t& found)
{
    if (!run(q, QStringLiteral("SELECT id FROM trials WHERE id >= ? ORDER BY id LIMIT 1"),
             {QVariant::fromValue<qlonglong>(at)}))
        return Seek::Failed;
    if (!q.next()) return q.lastError().isValid() ? Seek::Failed : Seek::Nothing;
    found = q.value(0).toLongLong();
    return Seek::Found;
}

// The first row after `after` that can be reached past damaged pages: the
// seeks go further and further until one gets past the damage, then close in
// on where the readable rows begin again.
std::optional<int64_t> firstReadableAfter(QSqlQuery& q, int64_t after)
{
    constexpr int64_t kLast = std::numeric_limits<int64_t>::max();
    int64_t failed = after;
    int64_t step = 1;
    int64_t found = 0;
    for (;;) {
        const int64_t at = failed > kLast - step ? kLast : failed + step;
        const Seek result = seek(q, at, found);
        if (result == Seek::Failed) {
            if (at == kLast) return std::nullopt;
            failed = at;
            step = step > kLast / 2 ? kLast : step * 2;
            continue;
        }
        int64_t reached = at;
        Seek last = result;
        int64_t lastFound = found;
        while (reached - failed > 1) {
            const int64_t middle = failed + (reached - failed) / 2;
            const Seek r = seek(q, middle, found);
            if (r == Seek::Failed) {
                failed = middle;
            } else {
                reached = middle;
                last = r;
                lastFound = found;
            }
        }
        if (last == Seek::Nothing) return std::nullopt;
        return lastFound;
    }
}

// The layout version of a damaged file, where it can still be read and is
// one this program wrote.
std::optional<int> damagedVersion(const QSqlDatabase& damaged)
{
    QSqlQuery q(damaged);
    // SQLite takes a file shorter than its header says for damaged as a
    // whole; this lets it read the pages that are there.
    if (!run(q, QStringLiteral("PRAGMA writable_schema = ON"))) return std::nullopt;
    if (!run(q, QStringLiteral("PRAGMA user_version")) || !q.next()) return std::nullopt;
    const int version = q.value(0).toInt();
    if (version < 1 || version > SqliteLogStore::kSchemaVersion) return std::nullopt;
    const std::optional<bool> fits = fitsLayout(q, version);
    if (!fits || !*fits) return std::nullopt;
    return version;
}

// Copies every row of the damaged file (of layout `version`) that can still
// be read into `into`, in the order of their ids, in one transaction. The
// damaged file is only read.
Rescue rescue(const QSqlDatabase& damaged, int version, const QSqlDatabase& into)
{
    Rescue result;
    const QStringList& columns = layoutColumns(version);
    QSqlQuery read(damaged);
    read.setForwardOnly(true);
    // Each index holds one entry a row: one that reads whole tells how many
    // rows there were, even where the rows themselves are lost. (A plain
    // count would take the smallest index, whichever it is.)
    QStringList indexes = {QStringLiteral("sqlite_autoindex_trials_1 WHERE run_id")};
    if (version >= 5)
        indexes << QStringLiteral("trials_by_played WHERE played_ms");
    else if (version >= 2)
        indexes << QStringLiteral("trials_by_time WHERE played_at");
    for (const QString& index : indexes)
        if (run(read,
                QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM trials INDEXED BY %1 >= -9e999)").arg(index)) &&
            read.next())
            result.held = std::max<int64_t>(result.held.value_or(0), read.value(0).toLongLong());

    QSqlQuery write(into);
    if (!run(write, QStringLiteral("BEGIN IMMEDIATE"))) {
        result.problem = classify(write.lastError(), QString());
        return result;
    }
    QString marks = QStringLiteral("?");
    for (qsizetype i = 1; i < columns.size(); ++i)
        marks += QStringLiteral(", ?");
    const QString insert =
        QStringLiteral("INSERT INTO trials (%1) VALUES (%2)").arg(columns.join(QStringLiteral(", ")), marks);
    const QString scan =
        QStringLiteral("SELECT %1 FROM trials WHERE id > ? ORDER BY id").arg(columns.join(QStringLiteral(", ")));
    int64_t after = std::numeric_limits<int64_t>::min();
    for (;;) {
        const int64_t before = after;
        bool whole = run(read, scan, {QVariant::fromValue<qlonglong>(after)});
        while (whole && read.next()) {
            std::vector<QVariant> values;
            for (qsizetype i = 0; i < columns.size(); ++i)
                values.push_back(read.value(static_cast<int>(i)));
            after = values[0].toLongLong();
            if (!write.prepare(insert)) break;
            for (const QVariant& v : values)
                write.addBindValue(v);
            if (write.exec()) {
                ++result.rows;
                continue;
            }
            // A row that broke into values the layout does not allow is
            // passed over; the new log failing to take rows ends the rescue.
            const int code = write.lastError().nativeErrorCode().toInt() & 0xff;
            if (code != 19 /* constraint */) {
                result.problem = classify(write.lastError(), QString());
                QSqlQuery(into).exec(QStringLiteral("ROLLBACK"));
                return result;
            }
        }
        whole = whole && !read.lastError().isValid();
        if (whole) break;
        const std::optional<int64_t> next = firstReadableAfter(read, after);
        if (!next) break;
        // A row that the seek reaches but that cannot be read itself is
        // passed over, so that the copying always moves on.
        after = after == before && *next - 1 <= after ? *next : *next - 1;
        if (after < before) break;
    }
    if (!run(write, QStringLiteral("COMMIT"))) {
        result.problem = classify(write.lastError(), QString());
        QSqlQuery(into).exec(QStringLiteral("ROLLBACK"));
        return result;
    }
    if (result.held) result.held = std::max<int64_t>(*result.held, result.rows);
    return result;
}

void removeLogFiles(const QString& path)
{
    for (const QString& file : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")})
        QFile::remove(file);
}

bool moveBack(const QString& aside, const QString& path)
{
    if (!QFile::rename(aside, path)) return false;
    for (const char* suffix : {"-wal", "-shm"})
        if (QFile::exists(aside + QLatin1String(suffix)))
            QFile::rename(aside + QLatin1String(suffix), path + QLatin1String(suffix));
    return true;
}

} // namespace

QString moveAside(const QString& path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = path + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFile::exists(target) || QFile::exists(target + QStringLiteral("-wal")); ++n)
        target = path + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    if (!QFile::rename(path, target)) return {};
    for (const char* suffix : {"-wal", "-shm"}) {
        const QString companion = path + QLatin1String(suffix);
        if (QFile::exists(companion)) QFile::rename(companion, target + QLatin1String(suffix));
    }
    return target;
}

namespace {

// Moves the damaged file at `path` aside and starts a new log in its place,
// with every trial of it that can still be read.
SqliteLogStore::Opened rebuild(const QString& path, const std::function<SqliteLogStore::Opened(QString)>& adopt)
{
    SqliteLogStore::Opened result;
    result.opening.damaged = path;
    const QString aside = moveAside(path);
    if (aside.isEmpty()) {
        // It stays where it is, as it is: the log cannot begin anew beside it.
        result.opening.problem = LogProblem::Damaged;
        return result;
    }
    Link damaged(aside, Access::ReadOnly);
    // 0 when no trial of it can be read.
    const int version = damaged.problem == LogProblem::None ? damagedVersion(damaged.db()).value_or(0) : 0;
    Link link(path, Access::ReadWrite);
    LogProblem problem = link.problem;
    // The new log first takes the damaged file's own layout, so that its rows
    // fit as they are, and then comes up to date as any older log does.
    if (problem == LogProblem::None)
        problem = setUp(link.db(), path, version > 0 ? version : SqliteLogStore::kSchemaVersion);
    Rescue rescued;
    if (problem == LogProblem::None && version > 0) {
        rescued = rescue(damaged.db(), version, link.db());
        problem = rescued.problem;
    }
    damaged.close();
    if (problem == LogProblem::None) problem = setUp(link.db(), path, SqliteLogStore::kSchemaVersion);
    // The rows came over as they were; their sums are worked out from them,
    // here or, for an older layout, as it was brought up to date.
    if (problem == LogProblem::None && version >= kSumsVersion) {
        QSqlQuery q(link.db());
        QSqlError error;
        if (!run(q, QStringLiteral("BEGIN IMMEDIATE")))
            error = q.lastError();
        else if (rebuildSums(link.db(), error) && !run(q, QStringLiteral("COMMIT")))
            error = q.lastError();
        if (error.isValid()) {
            problem = classify(error, path);
            rollBack(link.db());
        }
    }
    if (problem != LogProblem::None) {
        // The new log could not be made (a full disk, say): the damaged file
        // goes back where it was, so that the next try rescues its trials.
        link.close();
        removeLogFiles(path);
        if (!moveBack(aside, path)) result.opening.movedAside = aside;
        result.opening.problem = problem;
        return result;
    }
    result = adopt(link.release());
    result.opening.damaged = path;
    result.opening.movedAside = aside;
    result.opening.rescued = rescued.rows;
    result.opening.damagedTrials = rescued.held;
    return result;
}

} // namespace

SqliteLogStore::Opened SqliteLogStore::open(const QString& path)
{
    Opened result;
    if (!QSqlDatabase::isDriverAvailable(kDriver)) {
        result.opening.problem = LogProblem::Unavailable;
        return result;
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        result.opening.problem =
            writable(QFileInfo(path).absolutePath()) ? LogProblem::Unavailable : LogProblem::ReadOnly;
        return result;
    }
    auto adopt = [&path](QString connection) {
        Opened opened;
        opened.store.reset(new SqliteLogStore(path, std::move(connection)));
        return opened;
    };
    // Nothing is written before the file is known to be ours, of a layout we
    // know, and whole.
    Inspection found = QFileInfo::exists(path) ? inspect(path, Access::ReadOnly) : Inspection{};
    // In a folder that cannot be written SQLite cannot read a file in WAL
    // mode as it stands; read as it stands, it may turn out damaged as well.
    if ((found.problem == LogProblem::ReadOnly || found.problem == LogProblem::Unavailable) &&
        !writable(QFileInfo(path).absolutePath())) {
        const Inspection again = inspect(path, Access::Immutable);
        if (again.damaged) found = again;
    }
    if (found.problem != LogProblem::None) {
        result.opening.problem = found.problem;
        return result;
    }
    if (found.damaged) return rebuild(path, adopt);
    Link link(path, Access::ReadWrite);
    LogProblem problem = link.problem;
    if (problem == LogProblem::None) problem = setUp(link.db(), path, kSchemaVersion);
    if (problem != LogProblem::None) {
        result.opening.problem = problem;
        return result;
    }
    return adopt(link.release());
}

std::unique_ptr<SqliteLogStore> SqliteLogStore::connect(const QString& path, LogProblem& problem)
{
    problem = LogProblem::None;
    if (!QFileInfo::exists(path)) {
        problem = LogProblem::Unavailable;
        return nullptr;
    }
    Link link(path, Access::ReadWrite);
    problem = link.problem;
    if (problem != LogProblem::None) return nullptr;
    {
        QSqlQuery q(link.db());
        if (!run(q, QStringLiteral("PRAGMA user_version")) || !q.next())
            problem = classify(q.lastError(), path);
        else if (q.value(0).toInt() != kSchemaVersion)
            problem = LogProblem::Unavailable;
    }
    if (problem != LogProblem::None) return nullptr;
    return std::unique_ptr<SqliteLogStore>(new SqliteLogStore(path, link.release()));
}

SqliteLogStore::SqliteLogStore(QString path, QString connection)
    : path_(std::move(path)), connection_(std::move(connection))
{
}

SqliteLogStore::~SqliteLogStore()
{
    if (!connection_.isEmpty()) closeConnection(connection_);
}

LogProblem SqliteLogStore::failed(LogProblem problem)
{
    // A file that turned out broken is closed at once, so that nothing writes
    // into it again. It stays where it is: the next opening finds it damaged,
    // moves it aside and copies what it can still read into a new log.
    if (problem == LogProblem::Damaged && !connection_.isEmpty()) {
        closeConnection(connection_);
        connection_.clear();
    }
    return problem;
}

LogProblem SqliteLogStore::checkpoint()
{
    if (connection_.isEmpty()) return LogProblem::Damaged;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (!run(q, QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"))) return failed(classify(q.lastError(), path_));
    return LogProblem::None;
}

LogProblem SqliteLogStore::save(const LoggedTrial& t)
{
    if (connection_.isEmpty()) return LogProblem::Damaged;
    const QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    // The row and the sums change together or not at all. The write lock is
    // taken first, so that another copy's trial cannot come between the
    // row's old score being read and its sums being changed.
    if (!run(q, QStringLiteral("BEGIN IMMEDIATE"))) return failed(classify(q.lastError(), path_));
    // The row's summary before and after, as a read of the file gives it.
    const QVariant rowId = rowOf(db, t.runId, t.trial);
    std::vector<TrialSummary> before, after;
    QSqlQuery read(db);
    bool ok = rowId.isNull() || readPacked(read, QStringLiteral("id = ?"), rowId, before);
    QSqlError error = read.lastError();
    if (ok) {
        ok = run(
            q,
            QStringLiteral("INSERT INTO trials (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                           " ON CONFLICT (run_id, trial) DO UPDATE SET played_at = excluded.played_at,"
                           " mode = excluded.mode, item_count = excluded.item_count, display_ms = excluded.display_ms,"
                           " peek_ms = excluded.peek_ms, correct = excluded.correct, success = excluded.success,"
                           " player = excluded.player, record = excluded.record, shown_ms = excluded.shown_ms,"
                           " source = excluded.source, played_ms = excluded.played_ms, answer = excluded.answer,"
                           " unmatched = excluded.unmatched, hits = excluded.hits,"
                           " false_picks = excluded.false_picks, digits = excluded.digits")
                .arg(QLatin1String(kColumns)),
            {requiredText(t.runId), QVariant::fromValue<qlonglong>(t.trial), isoUtc(t.playedAtMs), kindName(t.kind),
             t.itemCount, t.displayMs, t.peekMs, t.correct, t.success ? 1 : 0, requiredText(t.player),
             requiredText(t.record), t.shownMs ? QVariant(*t.shownMs) : QVariant(QMetaType::fromType<double>()),
             optionalText(t.source), QVariant::fromValue<qlonglong>(t.playedAtMs),
             optionalText(answerName(t.check.method)),
             countFor(t.check.method == AnswerMethod::Typed, t.check.unmatched),
             countFor(t.check.method == AnswerMethod::Chosen, t.check.hits),
             countFor(t.check.method == AnswerMethod::Chosen, t.check.falsePicks),
             countFor(t.kind == TrialKind::Drill, t.digits)});
        error = q.lastError();
    }
    const QVariant savedId = ok && rowId.isNull() ? q.lastInsertId() : rowId;
    if (ok) {
        ok = readPacked(read, QStringLiteral("id = ?"), savedId, after);
        error = read.lastError();
    }
    for (const TrialSummary& s : before)
        if (ok) ok = changeSums(db, sumOf(s, -1), error);
    for (const TrialSummary& s : after)
        if (ok) ok = changeSums(db, sumOf(s, 1), error);
    if (ok && rowId.isNull()) {
        ok = run(q,
                 QStringLiteral("UPDATE log_facts SET value = CASE name WHEN ? THEN value + 1 ELSE max(value, ?) END"
                                " WHERE name IN (?, ?)"),
                 {kSummedRows, savedId, kSummedRows, kSummedLastId});
        error = q.lastError();
    }
    if (ok) {
        ok = run(q, QStringLiteral("COMMIT"));
        error = q.lastError();
    }
    if (ok) return LogProblem::None;
    rollBack(db);
    return failed(classify(error, path_));
}

LogProblem SqliteLogStore::readSummaries(std::vector<TrialSummary>& out)
{
    return readSummaries(out, QString());
}

LogProblem SqliteLogStore::readSummaries(std::vector<TrialSummary>& out, const QString& exceptRun)
{
    out.clear();
    if (connection_.isEmpty()) return LogProblem::Damaged;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (!readPacked(q, QStringLiteral("run_id IS NOT ?"), runOtherThan(exceptRun), out))
        return failed(classify(q.lastError(), path_));
    return LogProblem::None;
}

LogProblem SqliteLogStore::readRows(const QString& order, std::optional<int> limit, std::vector<LoggedTrial>& out,
                                    const QString& exceptRun)
{
    out.clear();
    if (connection_.isEmpty()) return LogProblem::Damaged;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    QString sql =
        QStringLiteral("SELECT %1 FROM trials WHERE run_id IS NOT ? ORDER BY %2").arg(QLatin1String(kColumns), order);
    if (limit) sql += QStringLiteral(" LIMIT ?");
    if (!run(q, sql,
             limit ? std::initializer_list<QVariant>{runOtherThan(exceptRun), *limit}
                   : std::initializer_list<QVariant>{runOtherThan(exceptRun)}))
        return failed(classify(q.lastError(), path_));
    LoggedTrial row;
    while (q.next())
        if (readRow(q, row)) out.push_back(row);
    if (q.lastError().isValid()) return failed(classify(q.lastError(), path_));
    return LogProblem::None;
}

LogProblem SqliteLogStore::readAll(std::vector<LoggedTrial>& out)
{
    return readRows(QStringLiteral("played_ms, id"), std::nullopt, out);
}

LogProblem SqliteLogStore::readRecent(int count, std::vector<LoggedTrial>& out)
{
    return readRows(QStringLiteral("played_ms DESC, id DESC"), count, out);
}

LogProblem SqliteLogStore::readSnapshot(const QString& exceptRun, int recentCount, LogSnapshot& out)
{
    out = {};
    if (connection_.isEmpty()) return LogProblem::Damaged;
    const QSqlDatabase db = QSqlDatabase::database(connection_, false);
    for (int attempt = 0;; ++attempt) {
        out = {};
        // One read transaction, so that the sums, this run's rows, the recent
        // rows and the newest row's number all see the file at the same moment.
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!run(q, QStringLiteral("BEGIN"))) return failed(classify(q.lastError(), path_));
        // A row another tool added has an id past the last one summed; one
        // it took away leaves fewer rows than were summed.
        bool whole =
            run(q,
                QStringLiteral("SELECT (SELECT count(*) FROM trials) IS (SELECT value FROM log_facts WHERE name = ?)"
                               " AND (SELECT coalesce(max(id), 0) FROM trials) IS"
                               " (SELECT value FROM log_facts WHERE name = ?)"),
                {kSummedRows, kSummedLastId}) &&
            q.next();
        whole = whole && q.value(0).toBool();
        bool ok = !q.lastError().isValid();
        // Sums just worked out again are read as they are, even if yet
        // another tool came between: the window shows what it can rather
        // than nothing.
        if (attempt > 0) whole = true;
        if (ok && whole) {
            ok = run(q, QStringLiteral("SELECT day, sums FROM trial_sums ORDER BY day"));
            std::vector<TrialSum> check;
            while (ok && whole && q.next()) {
                DaySums day{q.value(0).toLongLong(), q.value(1).toByteArray()};
                check.clear();
                if (unpackDay(day.utcDay, day.packed, check))
                    out.sums.push_back(std::move(day));
                else if (attempt == 0)
                    whole = false;
            }
            ok = ok && !q.lastError().isValid();
        }
        LogProblem problem = ok ? LogProblem::None : failed(classify(q.lastError(), path_));
        if (problem == LogProblem::None && whole) {
            problem = lastRowId(exceptRun, out.lastRowId);
            if (problem == LogProblem::None && !exceptRun.isEmpty()) {
                QSqlQuery own(db);
                if (!readPacked(own, QStringLiteral("run_id = ?"), exceptRun, out.own))
                    problem = failed(classify(own.lastError(), path_));
            }
            if (problem == LogProblem::None)
                problem = readRows(QStringLiteral("played_ms DESC, id DESC"), recentCount, out.recent, exceptRun);
        }
        if (!connection_.isEmpty()) {
            QSqlQuery(db).exec(QStringLiteral("COMMIT"));
            // The pages of every day's sums are not read again before the next
            // such read: the connection lets their cache go rather than hold
            // megabytes for the rest of the run.
            QSqlQuery(db).exec(QStringLiteral("PRAGMA shrink_memory"));
        }
        if (problem != LogProblem::None || whole) return problem;
        // Another tool added or took away rows, or changed the sums: they are
        // worked out again from the rows, and read once more.
        problem = rebuildSumsNow();
        if (problem != LogProblem::None) return problem;
    }
}

LogProblem SqliteLogStore::rebuildSumsNow()
{
    if (connection_.isEmpty()) return LogProblem::Damaged;
    const QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    QSqlError error;
    if (!run(q, QStringLiteral("BEGIN IMMEDIATE")))
        error = q.lastError();
    else if (rebuildSums(db, error) && !run(q, QStringLiteral("COMMIT")))
        error = q.lastError();
    if (!error.isValid()) return LogProblem::None;
    rollBack(db);
    return failed(classify(error, path_));
}

LogProblem SqliteLogStore::lastRowId(const QString& exceptRun, int64_t& out)
{
    out = 0;
    if (connection_.isEmpty()) return LogProblem::Damaged;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    // Walks back from the newest row past this run's own, which are few.
    if (!run(q, QStringLiteral("SELECT id FROM trials WHERE run_id IS NOT ? ORDER BY id DESC LIMIT 1"),
             {runOtherThan(exceptRun)}))
        return failed(classify(q.lastError(), path_));
    if (q.next()) out = q.value(0).toLongLong();
    return LogProblem::None;
}

LogProblem SqliteLogStore::deleteAll()
{
    if (connection_.isEmpty()) return LogProblem::Damaged;
    const QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    // Everything goes at once, or nothing does.
    const bool ok = run(q, QStringLiteral("BEGIN IMMEDIATE")) && run(q, QStringLiteral("DELETE FROM trials")) &&
                    run(q, QStringLiteral("DELETE FROM sessions")) &&
                    run(q, QStringLiteral("DELETE FROM trial_sums")) &&
                    run(q, QStringLiteral("INSERT OR REPLACE INTO log_facts (name, value) VALUES (?, 0), (?, 0)"),
                        {kSummedRows, kSummedLastId}) &&
                    run(q, QStringLiteral("COMMIT"));
    if (ok) return LogProblem::None;
    const QSqlError error = q.lastError();
    rollBack(db);
    return failed(classify(error, path_));
}

LogProblem SqliteLogStore::saveSession(const PracticeSummary& session)
{
    if (connection_.isEmpty()) return LogProblem::Damaged;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    const bool ok =
        run(q,
            QStringLiteral("INSERT INTO sessions (mode, started_ms, duration_ms, trials, successes,"
                           " items_shown, items_right, longest_span) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {kindName(session.kind), qint64(session.startedAtMs), qint64(session.durationMs), session.trials,
             session.successes, session.itemsShown, session.itemsRight, session.longestSpan});
    if (!ok) return failed(classify(q.lastError(), path_));
    return LogProblem::None;
}

LogProblem SqliteLogStore::lastSession(TrialKind kind, std::optional<PracticeSummary>& out)
{
    out.reset();
    if (connection_.isEmpty()) return LogProblem::Damaged;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (!run(q,
             QStringLiteral("SELECT started_ms, duration_ms, trials, successes, items_shown, items_right,"
                            " longest_span FROM sessions WHERE mode = ? ORDER BY started_ms DESC, id DESC LIMIT 1"),
             {kindName(kind)}))
        return failed(classify(q.lastError(), path_));
    if (!q.next()) return LogProblem::None;
    PracticeSummary s;
    s.kind = kind;
    s.startedAtMs = q.value(0).toLongLong();
    s.durationMs = q.value(1).toLongLong();
    s.trials = q.value(2).toInt();
    s.successes = q.value(3).toInt();
    s.itemsShown = q.value(4).toInt();
    s.itemsRight = q.value(5).toInt();
    s.longestSpan = q.value(6).toInt();
    out = s;
    return LogProblem::None;
}

namespace {

// readPages reads every row as readRow would, with less of Qt SQL's cost,
// which is per value and most of all per text, turned into UTF-16 by SQLite
// for Qt to copy: the texts come as their UTF-8 bytes, decoded here, and the
// player's name, the same in almost every row, as NULL where it is the
// newest row's.
const char* const kQuickColumns =
    "CAST(played_at AS BLOB), CAST(run_id AS BLOB), CASE WHEN player = ? THEN NULL ELSE CAST(player AS BLOB) END,"
    " CAST(record AS BLOB), CAST(mode AS BLOB), trial, item_count, display_ms, peek_ms, correct, success, shown_ms,"
    " unmatched, hits, false_picks, digits, CAST(answer AS BLOB), CAST(source AS BLOB)";

// A text column's bytes read as readRow reads its value. In a column of
// text affinity a value is a text or a blob: SQLite decodes a text's UTF-8
// for readRow, Qt a blob's, and both read well-formed UTF-8 alike, but for
// U+FFFE and U+FFFF, which SQLite reads as U+FFFD. Anything else the
// program never writes; false sends its row to readRow itself.
bool decodeText(const QByteArray& bytes, QString& text)
{
    text.resize(bytes.size());
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.constData());
    const unsigned char* end = in + bytes.size();
    while (in < end) {
        const unsigned c = *in++;
        if (c < 0x80) {
            *out++ = static_cast<char16_t>(c);
            continue;
        }
        const int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
        if (more < 0 || end - in < more) return false;
        char32_t u = c & (0x3Fu >> more);
        for (int i = 0; i < more; ++i) {
            if ((in[i] & 0xC0) != 0x80) return false;
            u = (u << 6) | (in[i] & 0x3Fu);
        }
        in += more;
        static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (u < kLeast[more] || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF) || u == 0xFFFE || u == 0xFFFF)
            return false;
        if (u > 0xFFFF) {
            *out++ = static_cast<char16_t>(0xD7C0 + (u >> 10));
            *out++ = static_cast<char16_t>(0xDC00 | (u & 0x3FF));
        } else {
            *out++ = static_cast<char16_t>(u);
        }
    }
    text.truncate(out - reinterpret_cast<const char16_t*>(text.constData()));
    return true;
}

// QVariant::toInt() as readRow reads a count, the whole number SQLite gives
// narrowed as Qt narrows it but directly: Qt's general conversion looks for
// converters under a lock, for every value.
int intOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::LongLong) return static_cast<int>(value.toLongLong());
    return value.isNull() ? 0 : value.toInt();
}

// A blob's bytes; a NULL, which Qt gives as a null text, is none.
QByteArray bytesOf(const QVariant& value)
{
    return value.isNull() ? QByteArray() : value.toByteArray();
}

// Whether every text column has text affinity, as the program declares them:
// a value of one is then a text or a blob, never a number (whose text SQLite
// would write otherwise than Qt).
bool textColumnsHoldText(QSqlQuery& q)
{
    if (!run(q, QStringLiteral("SELECT name, upper(type) FROM pragma_table_info('trials')"))) return false;
    const QStringList texts = {QStringLiteral("played_at"), QStringLiteral("run_id"), QStringLiteral("player"),
                               QStringLiteral("record"),    QStringLiteral("mode"),   QStringLiteral("answer"),
                               QStringLiteral("source")};
    qsizetype found = 0;
    while (q.next()) {
        if (!texts.contains(q.value(0).toString())) continue;
        const QString type = q.value(1).toString();
        if (type.contains(u"INT") || !(type.contains(u"CHAR") || type.contains(u"CLOB") || type.contains(u"TEXT")))
            return false;
        ++found;
    }
    return found == texts.size();
}

// What the readers of one read in pages share: the read's shape, the
// pages' turns and how it ended. The rows with no time go first, then page
// after page of the rest; a page is handed on in its turn, once the one before
// it has been, so that a reader ahead of the other waits with one page in hand.
struct PagedRead {
    explicit PagedRead(TrialPages& pages) : pages(pages) {}

    TrialPages& pages;
    bool quick = true;    // the rows come as kQuickColumns, else as kColumns for readRow
    QString commonPlayer; // the text whose rows give the player as NULL
    int64_t untimed = 0;  // rows with no played_ms
    int readers = 1;

    std::mutex mutex;
    std::condition_variable turned;
    bool shaped = false;  // the fields above are set
    int64_t turn = 0;     // 0 for the rows with no time, then 1 + a page's number
    bool stopped = false; // the pages said stop, or a reader failed
    LogProblem problem = LogProblem::None;

    // The first reader sets the read's shape, which the others wait for.
    void shape()
    {
        std::lock_guard lock(mutex);
        shaped = true;
        turned.notify_all();
    }
    bool awaitShape()
    {
        std::unique_lock lock(mutex);
        turned.wait(lock, [&] { return shaped || stopped; });
        return !stopped;
    }
    bool going()
    {
        std::lock_guard lock(mutex);
        return !stopped;
    }

    // Waits for the turn; false once the read is to stop.
    bool await(int64_t mine)
    {
        std::unique_lock lock(mutex);
        turned.wait(lock, [&] { return turn == mine || stopped; });
        return !stopped;
    }
    // Hands rows on in the caller's turn; false once the read is to stop.
    bool give(std::span<const LoggedTrial> rows)
    {
        if (rows.empty() || pages.page(rows)) return true;
        stop(LogProblem::None);
        return false;
    }
    void pass()
    {
        std::lock_guard lock(mutex);
        ++turn;
        turned.notify_all();
    }
    void stop(LogProblem why)
    {
        std::lock_guard lock(mutex);
        if (problem == LogProblem::None) problem = why;
        stopped = true;
        turned.notify_all();
    }
};

// One reader of a read in pages, on a connection of its own in the shared
// read transaction: the rows with no time (the first reader), then every
// `readers`th page of the rest, each found by its first row's time and id.
class PageReader {
public:
    PageReader(PagedRead& read, const QSqlDatabase& db, QString path, int index)
        : read_(read), db_(db), path_(std::move(path)), index_(index), page_(kPageRows)
    {
        for (int k = 0; k < kTrialKindCount; ++k)
            kindNames_[static_cast<size_t>(k)] = kindName(static_cast<TrialKind>(k)).toUtf8();
    }

    void read()
    {
        if (!readAll()) read_.stop(problem_ != LogProblem::None ? problem_ : LogProblem::Unavailable);
    }

private:
    // False on an error, which problem_ tells; true also when the read was stopped.
    bool readAll()
    {
        const QString columns = QLatin1String(read_.quick ? kQuickColumns : kColumns);
        QSqlQuery rows(db_), start(db_);
        rows.setForwardOnly(true);
        start.setForwardOnly(true);
        if (index_ == 0) {
            if (!prepare(rows, QStringLiteral("SELECT %1 FROM trials WHERE played_ms IS NULL ORDER BY id").arg(columns),
                         true))
                return false;
            // They are few if any, and go in one turn however many pages they fill.
            if (!read_.await(0)) return true;
            bool more = true;
            if (!readRows(rows, 0, [&](std::span<const LoggedTrial> page) { return more = read_.give(page); }))
                return false;
            if (!more) return true;
            read_.pass();
        }
        // The rows from a time and id on, in order.
        const QString from =
            QStringLiteral(" FROM trials WHERE played_ms >= ? AND (played_ms > ? OR id >= ?) ORDER BY played_ms, id");
        if (!prepare(start, QStringLiteral("SELECT played_ms, id") + from + QStringLiteral(" LIMIT 1 OFFSET ?"),
                     false) ||
            !prepare(rows, QStringLiteral("SELECT ") + columns + from + QStringLiteral(" LIMIT ?"), true))
            return false;
        const int first = read_.quick ? 1 : 0; // the player's value comes first
        const auto bindFrom = [](QSqlQuery& q, int at, int64_t ms, int64_t id) {
            q.bindValue(at, QVariant::fromValue<qlonglong>(ms));
            q.bindValue(at + 1, QVariant::fromValue<qlonglong>(ms));
            q.bindValue(at + 2, QVariant::fromValue<qlonglong>(id));
        };
        constexpr int64_t kPage = static_cast<int64_t>(kPageRows);
        int64_t ms = std::numeric_limits<int64_t>::min(), id = ms;
        // The first row of the reader's first page, then of every page after
        // its next: the pages between are the other readers'.
        int64_t skip = index_ * kPage;
        for (int64_t page = index_;; page += read_.readers) {
            if (skip > 0) {
                bindFrom(start, 0, ms, id);
                start.bindValue(3, QVariant::fromValue<qlonglong>(skip));
                if (!start.exec()) return failed(start);
                if (!start.next()) return !start.lastError().isValid() || failed(start);
                ms = start.value(0).toLongLong();
                id = start.value(1).toLongLong();
            }
            skip = read_.readers * kPage;
            bindFrom(rows, first, ms, id);
            rows.bindValue(first + 3, QVariant::fromValue<qlonglong>(kPage));
            std::span<const LoggedTrial> got;
            int64_t given = 0;
            if (!readRows(
                    rows, read_.untimed + page * kPage,
                    [&](std::span<const LoggedTrial> rows) {
                        got = rows;
                        return true;
                    },
                    &given))
                return false;
            if (!read_.await(1 + page) || !read_.give(got)) return true;
            read_.pass();
            if (given < kPage) return true;
        }
    }

    // Prepares `sql`; of a query for rows, the player's value is the first.
    bool prepare(QSqlQuery& q, const QString& sql, bool forRows)
    {
        if (!q.prepare(sql)) return failed(q);
        if (forRows && read_.quick)
            q.bindValue(0, read_.commonPlayer.isNull() ? QVariant(QMetaType::fromType<QString>())
                                                       : QVariant(read_.commonPlayer));
        return true;
    }

    bool failed(const QSqlQuery& q)
    {
        problem_ = classify(q.lastError(), path_);
        return false;
    }

    // Runs `q`, its values bound, and reads its rows, the first of them the
    // `position`th of the whole order, a page at a time into the reader's
    // page; each page full and the last part full go to `page` in turn,
    // which says whether to go on. `given` gets how many rows the query gave.
    template <typename Page> bool readRows(QSqlQuery& q, int64_t position, const Page& page, int64_t* given = nullptr)
    {
        if (!q.exec()) return failed(q);
        size_t filled = 0;
        int64_t rows = 0;
        for (; q.next(); ++rows) {
            LoggedTrial& t = page_[filled];
            bool kept = false;
            if (!read_.quick) {
                kept = readRow(q, t);
            } else {
                const Quick quick = readQuick(q, t);
                kept = quick == Quick::Kept;
                if (quick == Quick::Whole && !readWhole(position + rows, t, kept)) return false;
            }
            if (kept && ++filled == kPageRows) {
                filled = 0;
                if (!page(std::span<const LoggedTrial>(page_))) return true;
            }
        }
        if (q.lastError().isValid()) return failed(q);
        if (given) *given = rows;
        if (filled > 0 || rows == 0) page(std::span<const LoggedTrial>(page_).first(filled));
        return true;
    }

    enum class Quick { Kept, Left, Whole };

    // readRow for a row of kQuickColumns: Left where readRow leaves it out,
    // Whole where only readRow itself can read it.
    Quick readQuick(const QSqlQuery& q, LoggedTrial& t)
    {
        // kindFromName and answerFromName of the text, whatever its bytes.
        const QByteArray mode = bytesOf(q.value(4));
        const auto named = std::find(kindNames_.begin(), kindNames_.end(), mode);
        const QByteArray run = bytesOf(q.value(1));
        const QVariant player = q.value(2);
        // A run's trials come one after another: its name is read once.
        const bool sameRun = run == lastRun_ && !lastRunText_.isNull();
        const bool clean =
            decodeText(bytesOf(q.value(0)), playedAt_) && (sameRun || decodeText(run, lastRunText_)) &&
            (player.isNull() ? (t.player = read_.commonPlayer, true) : decodeText(player.toByteArray(), t.player)) &&
            decodeText(bytesOf(q.value(3)), t.record) && decodeText(bytesOf(q.value(17)), t.source);
        lastRun_ = run;
        if (!clean) {
            lastRunText_.clear();
            return Quick::Whole;
        }
        const auto at = parseIsoUtc(playedAt_);
        if (named == kindNames_.end() || !at) return Quick::Left;
        t.runId = lastRunText_;
        t.playedAtMs = *at;
        t.kind = static_cast<TrialKind>(named - kindNames_.begin());
        t.trial = q.value(5).toLongLong();
        t.itemCount = intOf(q.value(6));
        t.displayMs = intOf(q.value(7));
        t.peekMs = intOf(q.value(8));
        t.correct = intOf(q.value(9));
        t.success = intOf(q.value(10)) != 0;
        const QVariant shown = q.value(11);
        t.shownMs = shown.isNull() ? std::nullopt : std::optional<double>(shown.toDouble());
        t.check = {};
        const QByteArray answer = bytesOf(q.value(16));
        t.check.method = answer == "typed"    ? AnswerMethod::Typed
                         : answer == "chosen" ? AnswerMethod::Chosen
                                              : AnswerMethod::SelfScored;
        t.check.count = t.check.method == AnswerMethod::SelfScored ? 0 : t.correct;
        t.check.unmatched = intOf(q.value(12));
        t.check.hits = intOf(q.value(13));
        t.check.falsePicks = intOf(q.value(14));
        t.digits = intOf(q.value(15));
        return Quick::Kept;
    }

    // The row at `position` of the order, read by readRow.
    bool readWhole(int64_t position, LoggedTrial& t, bool& kept)
    {
        QSqlQuery whole(db_);
        whole.setForwardOnly(true);
        if (!run(whole,
                 QStringLiteral("SELECT %1 FROM trials ORDER BY played_ms, id LIMIT 1 OFFSET ?")
                     .arg(QLatin1String(kColumns)),
                 {QVariant::fromValue<qlonglong>(position)}))
            return failed(whole);
        kept = whole.next() && readRow(whole, t);
        return !whole.lastError().isValid() || failed(whole);
    }

    PagedRead& read_;
    QSqlDatabase db_;
    QString path_;
    int index_;
    std::vector<LoggedTrial> page_;
    std::array<QByteArray, kTrialKindCount> kindNames_;
    QByteArray lastRun_;
    QString lastRunText_, playedAt_;
    LogProblem problem_ = LogProblem::None;
};

// Below this many rows a second reader costs more than it saves.
constexpr int64_t kRowsForTwoReaders = 2 * static_cast<int64_t>(kPageRows);

} // namespace

LogProblem SqliteLogStore::readPages(TrialPages& pages)
{
    if (connection_.isEmpty()) return LogProblem::Damaged;
    const QSqlDatabase db = QSqlDatabase::database(connection_, false);
    PagedRead read(pages);
    // A second reader, on a thread and a connection of its own, reads every
    // other page, and must see the file as this one does: both begin their
    // reads while a third connection holds the write lock, so that no write
    // comes between them, and the writers wait only for that moment. Where
    // the lock cannot be had (a file that cannot be written), or the log is
    // short, one reader reads all.
    LogProblem problem = LogProblem::None;
    std::unique_ptr<SqliteLogStore> lock = connect(path_, problem);
    bool locked = false;
    if (lock) {
        QSqlQuery take(QSqlDatabase::database(lock->connection_, false));
        locked = run(take, QStringLiteral("BEGIN IMMEDIATE"));
    }
    const auto unlock = [&] {
        if (locked) QSqlQuery(QSqlDatabase::database(lock->connection_, false)).exec(QStringLiteral("ROLLBACK"));
        lock.reset();
    };
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The read begins with its first look at the file.
    if (!run(q, QStringLiteral("BEGIN")) || !run(q, QStringLiteral("SELECT max(id) FROM trials")) || !q.next()) {
        const LogProblem why = classify(q.lastError(), path_);
        unlock();
        return failed(why);
    }
    std::unique_ptr<QThread> second;
    std::mutex ready;
    std::condition_variable begun;
    std::optional<bool> secondBegun;
    if (locked && q.value(0).toLongLong() >= kRowsForTwoReaders) {
        read.readers = 2;
        second.reset(QThread::create([&] {
            LogProblem problem = LogProblem::None;
            std::unique_ptr<SqliteLogStore> other = connect(path_, problem);
            bool ok = false;
            if (other) {
                QSqlQuery begin(QSqlDatabase::database(other->connection_, false));
                ok = run(begin, QStringLiteral("BEGIN")) && run(begin, QStringLiteral("SELECT 1 FROM trials LIMIT 1"));
            }
            {
                std::lock_guard lock(ready);
                secondBegun = ok;
            }
            begun.notify_all();
            if (!ok) return;
            const QSqlDatabase otherDb = QSqlDatabase::database(other->connection_, false);
            if (read.awaitShape()) PageReader(read, otherDb, path_, 1).read();
            QSqlQuery(otherDb).exec(QStringLiteral("COMMIT"));
        }));
        second->start();
        std::unique_lock wait(ready);
        begun.wait(wait, [&] { return secondBegun.has_value(); });
        if (!*secondBegun) read.readers = 1;
    }
    unlock();

    int64_t total = 0;
    if (run(q, QStringLiteral("SELECT count(*), count(*) - count(played_ms) FROM trials")) && q.next()) {
        total = q.value(0).toLongLong();
        read.untimed = q.value(1).toLongLong();
        // The texts' bytes are UTF-8, and a text column's values texts or
        // blobs, in a file as the program makes it; any other file is read
        // through readRow.
        read.quick = run(q, QStringLiteral("PRAGMA encoding")) && q.next() &&
                     q.value(0).toString() == QLatin1String("UTF-8") && textColumnsHoldText(q);
        // Only a text stands for the rows equal to it.
        if (run(q, QStringLiteral("SELECT player FROM trials ORDER BY id DESC LIMIT 1")) && q.next() &&
            q.value(0).typeId() == QMetaType::QString)
            read.commonPlayer = q.value(0).toString();
    }
    if (q.lastError().isValid())
        read.stop(classify(q.lastError(), path_));
    else if (!pages.start(static_cast<size_t>(total)))
        read.stop(LogProblem::None);
    q.finish();
    read.shape();
    if (read.going()) PageReader(read, db, path_, 0).read();
    if (second) second->wait();
    QSqlQuery(db).exec(QStringLiteral("COMMIT"));
    return read.problem == LogProblem::None ? LogProblem::None : failed(read.problem);
}

} // namespace hn::training
