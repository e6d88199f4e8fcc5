#include "training_log/sqlite_log_store.h"

#include "training_log/utc_time.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <initializer_list>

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

struct Connection {
    QString name;
    LogProblem problem = LogProblem::None;
};

void closeConnection(const QString& name)
{
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Reads the file's layout version and brings it up to date.
LogProblem setUp(QSqlDatabase& db, const QString& path)
{
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(SqliteLogStore::kBusyTimeoutMs));
    if (!db.open()) return classify(db.lastError(), path);

    QSqlQuery q(db);
    // The first read of the file tells a database from anything else.
    if (!run(q, QStringLiteral("PRAGMA user_version")) || !q.next()) return classify(q.lastError(), path);
    int version = q.value(0).toInt();
    if (version > SqliteLogStore::kSchemaVersion) return LogProblem::Newer;
    if (!run(q, QStringLiteral("PRAGMA journal_mode = WAL"))) return classify(q.lastError(), path);
    // In WAL mode this keeps the file whole through a crash of the machine
    // and saves a disk flush on every trial.
    if (!run(q, QStringLiteral("PRAGMA synchronous = NORMAL"))) return classify(q.lastError(), path);
    if (version == SqliteLogStore::kSchemaVersion) return LogProblem::None;

    // Another copy may be bringing the file up to date at this very moment:
    // take the write lock first, then look again.
    if (!run(q, QStringLiteral("BEGIN IMMEDIATE"))) return classify(q.lastError(), path);
    bool ok = run(q, QStringLiteral("PRAGMA user_version")) && q.next();
    if (ok) version = q.value(0).toInt();
    const auto& steps = migrationSteps();
    for (int step = version; ok && step < SqliteLogStore::kSchemaVersion; ++step)
        for (const char* sql : steps[static_cast<size_t>(step)])
            if (ok) ok = run(q, QString::fromLatin1(sql));
    // A pragma takes no bound value; the version is our own constant.
    if (ok) ok = run(q, QStringLiteral("PRAGMA user_version = %1").arg(SqliteLogStore::kSchemaVersion));
    if (ok) ok = run(q, QStringLiteral("COMMIT"));
    if (ok) return LogProblem::None;
    const LogProblem problem = classify(q.lastError(), path);
    QSqlQuery rollback(db);
    rollback.exec(QStringLiteral("ROLLBACK"));
    return problem;
}

// Opens the file on a connection of its own, left open only when nothing went wrong.
Connection connect(const QString& path)
{
    Connection c{newConnectionName()};
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(kDriver, c.name);
        c.problem = setUp(db, path);
    }
    if (c.problem != LogProblem::None) closeConnection(c.name);
    return c;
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

SqliteLogStore::Opened SqliteLogStore::open(const QString& path)
{
    Opened result;
    if (!QSqlDatabase::isDriverAvailable(kDriver)) {
        result.problem = LogProblem::Unavailable;
        return result;
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        result.problem = writable(QFileInfo(path).absolutePath()) ? LogProblem::Unavailable : LogProblem::ReadOnly;
        return result;
    }
    Connection c = connect(path);
    if (c.problem == LogProblem::Damaged) {
        result.movedAside = moveAside(path);
        if (result.movedAside.isEmpty()) {
            result.problem = LogProblem::Damaged;
            return result;
        }
        c = connect(path);
    }
    result.problem = c.problem;
    if (c.problem == LogProblem::None) result.store.reset(new SqliteLogStore(path, c.name));
    return result;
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
    // A file that turned out broken is closed and set aside at once, so that
    // nothing writes into it again, and the next start begins a new log.
    if (problem == LogProblem::Damaged && !connection_.isEmpty()) {
        closeConnection(connection_);
        connection_.clear();
        movedAside_ = moveAside(path_);
    }
    return problem;
}

LogProblem SqliteLogStore::save(const LoggedTrial& t)
{
    if (connection_.isEmpty()) return LogProblem::Damaged;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    const bool ok = run(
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
         optionalText(t.source), QVariant::fromValue<qlonglong>(t.playedAtMs), optionalText(answerName(t.check.method)),
         countFor(t.check.method == AnswerMethod::Typed, t.check.unmatched),
         countFor(t.check.method == AnswerMethod::Chosen, t.check.hits),
         countFor(t.check.method == AnswerMethod::Chosen, t.check.falsePicks),
         countFor(t.kind == TrialKind::Drill, t.digits)});
    return ok ? LogProblem::None : failed(classify(q.lastError(), path_));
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
    q.setForwardOnly(true);
    // The window reads every row when it opens, and Qt SQL's cost is per
    // value read: the time comes as milliseconds and the rest packed into one
    // number, which holds a long log's reading to a few dozen milliseconds.
    // A row another tool added without `played_ms` is timed from `played_at`.
    // The kind takes three bits: its number, or 7 for a name no kind has.
    static_assert(kTrialKindCount < 7);
    QString kindNumber = QStringLiteral(" CASE mode");
    for (int k = 0; k < kTrialKindCount; ++k)
        kindNumber += QStringLiteral(" WHEN '%1' THEN %2").arg(kindName(static_cast<TrialKind>(k))).arg(k);
    kindNumber += QStringLiteral(" ELSE 7 END");
    if (!run(q,
             QStringLiteral(
                 "SELECT coalesce(played_ms, CAST(round((julianday(played_at) - 2440587.5) * 86400000.0) AS INTEGER)),") +
                 kindNumber +
                 QStringLiteral(
                     " + 8 * (success <> 0) + 16 * min(max(item_count, 0), 255)"
                     " + 4096 * (min(max(correct, -32768), 32767) + 32768) + 268435456 * min(max(display_ms, 0), 65535)"
                     " FROM trials WHERE run_id IS NOT ?"),
             {runOtherThan(exceptRun)}))
        return failed(classify(q.lastError(), path_));
    out.reserve(static_cast<size_t>(std::max(0, q.size())));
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
    if (q.lastError().isValid()) return failed(classify(q.lastError(), path_));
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
    return readRows(QStringLiteral("played_at, id"), std::nullopt, out);
}

LogProblem SqliteLogStore::readRecent(int count, std::vector<LoggedTrial>& out)
{
    return readRows(QStringLiteral("played_at DESC, id DESC"), count, out);
}

LogProblem SqliteLogStore::readSnapshot(const QString& exceptRun, int recentCount, LogSnapshot& out)
{
    out = {};
    if (connection_.isEmpty()) return LogProblem::Damaged;
    // One read transaction, so that the summaries, the recent rows and the
    // newest row's number all see the file at the same moment.
    QSqlQuery begin(QSqlDatabase::database(connection_, false));
    if (!run(begin, QStringLiteral("BEGIN"))) return failed(classify(begin.lastError(), path_));
    LogProblem problem = lastRowId(exceptRun, out.lastRowId);
    if (problem == LogProblem::None) problem = readSummaries(out.summaries, exceptRun);
    if (problem == LogProblem::None)
        problem = readRows(QStringLiteral("played_at DESC, id DESC"), recentCount, out.recent, exceptRun);
    if (!connection_.isEmpty()) QSqlQuery(QSqlDatabase::database(connection_, false)).exec(QStringLiteral("COMMIT"));
    return problem;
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
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (!run(q, QStringLiteral("DELETE FROM trials"))) return failed(classify(q.lastError(), path_));
    if (!run(q, QStringLiteral("DELETE FROM sessions"))) return failed(classify(q.lastError(), path_));
    return LogProblem::None;
}

LogProblem SqliteLogStore::saveSession(const PracticeSummary& session)
{
    if (connection_.isEmpty()) return LogProblem::Damaged;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    const bool ok = run(q,
                        QStringLiteral("INSERT INTO sessions (mode, started_ms, duration_ms, trials, successes,"
                                       " items_shown, items_right, longest_span) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                        {kindName(session.kind), qint64(session.startedAtMs), qint64(session.durationMs),
                         session.trials, session.successes, session.itemsShown, session.itemsRight,
                         session.longestSpan});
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

} // namespace hn::training
