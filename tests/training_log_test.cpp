// The training log on a real SQLite file: one row per trial, the layout's
// migration, a damaged file, two writers at once, a failing store, and the
// runner's clock and log commands.

#include "tools/scenario/runner.h"
#include "training_log/background_log_store.h"
#include "training_log/log_export_job.h"
#include "training_log/log_statistics.h"
#include "training_log/sqlite_log_store.h"
#include "training_log/trial_log.h"
#include "training_log/utc_time.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <iostream>
#include <numeric>
#include <thread>
#include <tuple>

namespace hn::training {
namespace {

int64_t utc(const char* iso)
{
    return *parseIsoUtc(QString::fromLatin1(iso));
}

// A plain connection of the test's own, to look at the file as another tool would.
class RawFile {
public:
    explicit RawFile(const QString& path) : name_(QStringLiteral("raw-%1").arg(next_++))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000"));
        EXPECT_TRUE(db.open());
    }
    ~RawFile()
    {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    void exec(const QString& sql)
    {
        QSqlQuery q(QSqlDatabase::database(name_, false));
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
    }
    QVariant value(const QString& sql)
    {
        QSqlQuery q(QSqlDatabase::database(name_, false));
        if (!q.exec(sql) || !q.next()) return {};
        return q.value(0);
    }

    const QString& name() const { return name_; }

private:
    static inline int next_ = 0;
    QString name_;
};

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

LoggedTrial trialOf(QString run, int64_t number, const char* at, int k = 5, int correct = 5)
{
    LoggedTrial t;
    t.runId = std::move(run);
    t.trial = number;
    t.playedAtMs = utc(at);
    t.kind = TrialKind::Number;
    t.itemCount = k;
    t.displayMs = 1000;
    t.correct = correct;
    t.success = correct == k;
    t.player = QStringLiteral("無名");
    t.record = QStringLiteral("（無名）,‥,［ 数 ］ ,5個中－5個正解, 100% ,‥,1秒,");
    return t;
}

// The log's first layout, as the first version of the program wrote it.
const QString kFirstLayout = QStringLiteral(
    "CREATE TABLE trials (id INTEGER PRIMARY KEY, run_id TEXT NOT NULL, trial INTEGER NOT NULL,"
    " played_at TEXT NOT NULL, mode TEXT NOT NULL, item_count INTEGER NOT NULL, display_ms INTEGER NOT NULL,"
    " peek_ms INTEGER NOT NULL, correct INTEGER NOT NULL, player TEXT NOT NULL, record TEXT NOT NULL,"
    " shown_ms REAL, UNIQUE (run_id, trial))");

// The third layout's trials table, as the program before the practice
// sessions wrote it (without its index by time).
void makeThirdLayout(RawFile& raw)
{
    raw.exec(kFirstLayout);
    for (const char* column : {"success INTEGER NOT NULL DEFAULT 0", "source TEXT", "played_ms INTEGER", "answer TEXT",
                               "unmatched INTEGER", "hits INTEGER", "false_picks INTEGER", "digits INTEGER"})
        raw.exec(QStringLiteral("ALTER TABLE trials ADD COLUMN ") + QString::fromLatin1(column));
}

// The fourth layout, as the program before the sums wrote it: the third
// with its index by time and the practice sessions.
void makeFourthLayout(RawFile& raw)
{
    makeThirdLayout(raw);
    raw.exec(QStringLiteral("CREATE INDEX trials_by_time ON trials (played_at)"));
    raw.exec(QStringLiteral("CREATE TABLE sessions (id INTEGER PRIMARY KEY, mode TEXT NOT NULL,"
                            " started_ms INTEGER NOT NULL, duration_ms INTEGER NOT NULL, trials INTEGER NOT NULL,"
                            " successes INTEGER NOT NULL, items_shown INTEGER NOT NULL,"
                            " items_right INTEGER NOT NULL, longest_span INTEGER NOT NULL)"));
    raw.exec(QStringLiteral("PRAGMA user_version = 4"));
}

class LogFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("hoshinagi/training-log.sqlite3"));

    std::unique_ptr<SqliteLogStore> open()
    {
        auto opened = SqliteLogStore::open(path);
        EXPECT_EQ(opened.opening.problem, LogProblem::None);
        return std::move(opened.store);
    }
};

TEST(UtcTime, WritesAndReadsTheLogsFormat)
{
    struct Case {
        const char* text;
        int64_t ms;
    };
    for (const Case& c : {Case{"1970-01-01T00:00:00.000Z", 0}, Case{"2026-12-13T09:00:01.000Z", 1797152401000},
                          Case{"2024-02-29T23:59:59.999Z", 1709251199999}, Case{"1969-12-31T23:59:59.999Z", -1}}) {
        EXPECT_EQ(isoUtc(c.ms), QString::fromLatin1(c.text));
        EXPECT_EQ(parseIsoUtc(QString::fromLatin1(c.text)), c.ms);
    }
    EXPECT_EQ(parseIsoUtc(u"2026-12-13T09:00:00Z"), 1797152400000);
    for (const char* bad : {"", "2026-12-13", "2026-13-01T00:00:00Z", "2026-04-31T00:00:00Z", "2026-12-13T09:00:00",
                            "2026-12-13T09:00:00+09:00", "2026-12-13T09:00:00.Z", "２０２６-12-13T09:00:00Z"})
        EXPECT_FALSE(parseIsoUtc(QString::fromUtf8(bad))) << bad;
}

TEST_F(LogFile, ANewFileHasTheColumnsToolsReadWalModeAndTheVersion)
{
    auto store = open();
    ASSERT_TRUE(store);
    LoggedTrial t = trialOf(QStringLiteral("run"), 1, "2026-12-13T09:00:01.000Z");
    t.shownMs = 1003.5;
    ASSERT_EQ(store->save(t), LogProblem::None);

    RawFile raw(path);
    EXPECT_EQ(raw.value(QStringLiteral("PRAGMA user_version")).toInt(), SqliteLogStore::kSchemaVersion);
    EXPECT_EQ(raw.value(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    EXPECT_EQ(raw.value(QStringLiteral("SELECT played_at || '|' || mode || '|' || item_count || '|' || display_ms"
                                       " || '|' || peek_ms || '|' || correct || '|' || player || '|' || shown_ms"
                                       " FROM trials"))
                  .toString(),
              QStringLiteral("2026-12-13T09:00:01.000Z|number|5|1000|0|5|無名|1003.5"));
    EXPECT_EQ(raw.value(QStringLiteral("SELECT record FROM trials")).toString(), t.record);
}

TEST_F(LogFile, ATrialScoredAgainKeepsOneRowWithItsLastScore)
{
    auto store = open();
    ASSERT_EQ(store->save(trialOf(QStringLiteral("a"), 1, "2026-12-13T09:00:01.000Z", 5, 3)), LogProblem::None);
    ASSERT_EQ(store->save(trialOf(QStringLiteral("a"), 2, "2026-12-13T09:00:05.000Z")), LogProblem::None);
    const LoggedTrial rescored = trialOf(QStringLiteral("a"), 1, "2026-12-13T09:00:09.000Z", 5, 4);
    ASSERT_EQ(store->save(rescored), LogProblem::None);
    // Another run's trial 1 is a trial of its own; an empty name is a name.
    LoggedTrial nameless = trialOf(QStringLiteral("b"), 1, "2026-12-13T09:00:10.000Z");
    nameless.player = QString();
    ASSERT_EQ(store->save(nameless), LogProblem::None);

    std::vector<LoggedTrial> rows;
    ASSERT_EQ(store->readAll(rows), LogProblem::None);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1], rescored);
    ASSERT_EQ(store->readRecent(2, rows), LogProblem::None);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].runId, QStringLiteral("b"));
    EXPECT_EQ(rows[1].trial, 1);

    ASSERT_EQ(store->deleteAll(), LogProblem::None);
    ASSERT_EQ(store->readAll(rows), LogProblem::None);
    EXPECT_TRUE(rows.empty());
}

TEST_F(LogFile, AnOlderLayoutIsBroughtUpToDateWithItsRows)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    {
        // The first layout: no success flag, no source.
        RawFile raw(path);
        raw.exec(kFirstLayout);
        raw.exec(QStringLiteral("INSERT INTO trials VALUES (1, 'old', 1, '2025-05-01T10:00:00.000Z', 'number', 6, 700,"
                                " 0, 6, 'A', 'r1', NULL), (2, 'old', 2, '2025-05-01T10:01:00.000Z', 'word', 6, 700, 0,"
                                " 4, 'A', 'r2', NULL), (3, 'old', 3, '2025-05-01T10:02:00.000Z', 'flash', 5, 700, 0, 1,"
                                " 'A', 'r3', NULL)"));
        raw.exec(QStringLiteral("PRAGMA user_version = 1"));
    }
    auto store = open();
    ASSERT_TRUE(store);
    std::vector<LoggedTrial> rows;
    ASSERT_EQ(store->readAll(rows), LogProblem::None);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[0].success);
    EXPECT_FALSE(rows[1].success);
    EXPECT_TRUE(rows[2].success);
    EXPECT_EQ(rows[1].record, QStringLiteral("r2"));
    EXPECT_EQ(RawFile(path).value(QStringLiteral("PRAGMA user_version")).toInt(), SqliteLogStore::kSchemaVersion);
    // The migrated file takes new rows like a new one.
    EXPECT_EQ(store->save(trialOf(QStringLiteral("new"), 1, "2026-01-01T00:00:00.000Z")), LogProblem::None);
}

TEST_F(LogFile, TheSecondLayoutGainsTheCheckedAnswersAndTheDrillAndKeepsItsRows)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    {
        // The second layout, as the program before the checked answers wrote it.
        RawFile raw(path);
        raw.exec(kFirstLayout);
        raw.exec(QStringLiteral("ALTER TABLE trials ADD COLUMN success INTEGER NOT NULL DEFAULT 0"));
        raw.exec(QStringLiteral("ALTER TABLE trials ADD COLUMN source TEXT"));
        raw.exec(QStringLiteral("ALTER TABLE trials ADD COLUMN played_ms INTEGER"));
        raw.exec(QStringLiteral("INSERT INTO trials VALUES (1, 'old', 1, '2025-05-01T10:01:00.000Z', 'word', 6, 700, 0,"
                                " 4, 'A', 'r2', NULL, 0, 'builtin', 1746093660000)"));
        raw.exec(QStringLiteral("PRAGMA user_version = 2"));
    }
    auto store = open();
    ASSERT_TRUE(store);
    std::vector<LoggedTrial> rows;
    ASSERT_EQ(store->readAll(rows), LogProblem::None);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].correct, 4);
    EXPECT_EQ(rows[0].check.method, AnswerMethod::SelfScored);
    EXPECT_EQ(RawFile(path).value(QStringLiteral("PRAGMA user_version")).toInt(), SqliteLogStore::kSchemaVersion);

    // Each new fact goes into its own column, and a count with no meaning for the row stays NULL.
    LoggedTrial typed = trialOf(QStringLiteral("new"), 1, "2026-01-01T00:00:00.000Z", 5, 3);
    typed.kind = TrialKind::Word;
    typed.check = {AnswerMethod::Typed, 3, 2, 0, 0};
    LoggedTrial chosen = trialOf(QStringLiteral("new"), 2, "2026-01-01T00:01:00.000Z", 5, 4);
    chosen.kind = TrialKind::Picture;
    chosen.check = {AnswerMethod::Chosen, 4, 0, 5, 1};
    LoggedTrial drill = trialOf(QStringLiteral("new"), 3, "2026-01-01T00:02:00.000Z", 10, 1);
    drill.kind = TrialKind::Drill;
    drill.digits = 2;
    drill.displayMs = 4933;
    for (const LoggedTrial& t : {typed, chosen, drill})
        ASSERT_EQ(store->save(t), LogProblem::None);
    ASSERT_EQ(store->readAll(rows), LogProblem::None);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1], typed);
    EXPECT_EQ(rows[2], chosen);
    EXPECT_EQ(rows[3], drill);
    RawFile raw(path);
    EXPECT_EQ(raw.value(QStringLiteral("SELECT group_concat(coalesce(answer, '-') || '|' || coalesce(unmatched, '-')"
                                       " || '|' || coalesce(hits, '-') || '|' || coalesce(false_picks, '-') || '|'"
                                       " || coalesce(digits, '-') || '|' || mode, ' ') FROM trials"))
                  .toString(),
              QStringLiteral("-|-|-|-|-|word typed|2|-|-|-|word chosen|-|5|1|-|picture -|-|-|-|2|drill"));
    std::vector<TrialSummary> summaries;
    ASSERT_EQ(store->readSummaries(summaries), LogProblem::None);
    ASSERT_EQ(summaries.size(), 4u);
    EXPECT_EQ(summaries[3].kind, TrialKind::Drill);
}

TEST_F(LogFile, TheThirdLayoutGainsThePracticeSessionsAndKeepsItsRows)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    {
        // The third layout, as the program before the practice sessions wrote it.
        RawFile raw(path);
        makeThirdLayout(raw);
        raw.exec(QStringLiteral("INSERT INTO trials VALUES (1, 'old', 1, '2025-05-01T10:01:00.000Z', 'drill', 6, 3000,"
                                " 0, 1, 'A', 'r', NULL, 1, NULL, 1746093660000, NULL, NULL, NULL, NULL, 2)"));
        raw.exec(QStringLiteral("PRAGMA user_version = 3"));
    }
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(RawFile(path).value(QStringLiteral("PRAGMA user_version")).toInt(), SqliteLogStore::kSchemaVersion);
    std::vector<LoggedTrial> rows;
    ASSERT_EQ(store->readAll(rows), LogProblem::None);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].kind, TrialKind::Drill);
    EXPECT_EQ(rows[0].digits, 2);

    // The last session is the latest of its own kind; another kind has none yet.
    std::optional<PracticeSummary> last;
    ASSERT_EQ(store->lastSession(TrialKind::Word, last), LogProblem::None);
    EXPECT_FALSE(last);
    const PracticeSummary older{TrialKind::Word, 1000, 60'000, 10, 4, 50, 40, 6};
    const PracticeSummary newer{TrialKind::Word, 2000, 90'000, 12, 8, 60, 55, 7};
    const PracticeSummary drill{TrialKind::Drill, 3000, 30'000, 5, 5, 5, 5, 8};
    for (const PracticeSummary& s : {newer, older, drill})
        ASSERT_EQ(store->saveSession(s), LogProblem::None);
    ASSERT_EQ(store->lastSession(TrialKind::Word, last), LogProblem::None);
    EXPECT_EQ(last, newer);
    ASSERT_EQ(store->lastSession(TrialKind::Number, last), LogProblem::None);
    EXPECT_FALSE(last);
    // Deleting the log forgets the sessions with the trials.
    ASSERT_EQ(store->deleteAll(), LogProblem::None);
    ASSERT_EQ(store->lastSession(TrialKind::Drill, last), LogProblem::None);
    EXPECT_FALSE(last);
}

TEST_F(LogFile, ALayoutFromALaterVersionIsLeftAlone)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    {
        RawFile raw(path);
        raw.exec(QStringLiteral("CREATE TABLE trials (x)"));
        raw.exec(QStringLiteral("PRAGMA user_version = 99"));
    }
    const QByteArray before = bytesOf(path);
    auto opened = SqliteLogStore::open(path);
    EXPECT_EQ(opened.opening.problem, LogProblem::Newer);
    EXPECT_FALSE(opened.store);
    EXPECT_EQ(bytesOf(path), before);
}

// A file that is a database, but whose trials table has another layout (or
// that holds other tables and no version), is not ours: nothing is written to
// it, not even the switch to WAL mode in its header, and the log stays off.
TEST_F(LogFile, AFileOfAnotherLayoutIsNeverWrittenTo)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    struct Case {
        const char* name;
        QStringList sql;
    };
    const Case cases[] = {
        {"our version, another trials table",
         {QStringLiteral("CREATE TABLE trials (id INTEGER PRIMARY KEY, name TEXT, score REAL)"),
          QStringLiteral("INSERT INTO trials VALUES (1, 'x', 2.5)"), QStringLiteral("PRAGMA user_version = 2")}},
        {"the first version, a column missing",
         {QStringLiteral("CREATE TABLE trials (id INTEGER PRIMARY KEY, run_id TEXT NOT NULL, trial INTEGER NOT NULL)"),
          QStringLiteral("PRAGMA user_version = 1")}},
        {"no version, tables of its own",
         {QStringLiteral("CREATE TABLE notes (body TEXT)"), QStringLiteral("INSERT INTO notes VALUES ('mine')")}},
        {"no version, a trials table of its own", {QStringLiteral("CREATE TABLE trials (when_played TEXT)")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        {
            RawFile raw(path);
            for (const QString& sql : c.sql)
                raw.exec(sql);
        }
        const QByteArray before = bytesOf(path);
        ASSERT_EQ(before.at(18), 1) << "a file in the rollback journal mode";
        auto opened = SqliteLogStore::open(path);
        EXPECT_EQ(opened.opening.problem, LogProblem::Foreign);
        EXPECT_FALSE(opened.store);
        EXPECT_EQ(bytesOf(path), before);
        EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal")));
    }
    EXPECT_TRUE(problemMessage(LogProblem::Foreign).contains(QStringLiteral("手を付けていません")));
}

TEST_F(LogFile, ADamagedFileIsMovedAsideUntouchedAndANewLogBegins)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QByteArray junk(8192, 'x');
    junk.prepend("not a database at all\n");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(junk);
    }
    auto opened = SqliteLogStore::open(path);
    ASSERT_EQ(opened.opening.problem, LogProblem::None);
    ASSERT_TRUE(opened.store);
    ASSERT_FALSE(opened.opening.movedAside.isEmpty());
    EXPECT_EQ(opened.opening.damaged, path);
    EXPECT_TRUE(opened.opening.movedAside.startsWith(path + QStringLiteral(".damaged-")));
    EXPECT_EQ(opened.opening.rescued, 0);
    EXPECT_FALSE(opened.opening.damagedTrials);
    EXPECT_EQ(bytesOf(opened.opening.movedAside), junk);
    EXPECT_EQ(opened.store->save(trialOf(QStringLiteral("r"), 1, "2026-01-01T00:00:00.000Z")), LogProblem::None);
}

// A log of `count` trials, its WAL file brought into the main file and gone.
void fillLog(const QString& path, int count)
{
    auto opened = SqliteLogStore::open(path);
    ASSERT_TRUE(opened.store);
    for (int i = 1; i <= count; ++i) {
        LoggedTrial t = trialOf(QStringLiteral("run-%1").arg(i / 40), i, "2026-01-01T10:00:00.000Z");
        t.playedAtMs += i * 60'000;
        ASSERT_EQ(opened.store->save(t), LogProblem::None);
    }
}

// The pages of one b-tree of the file (a table or an index): its interior
// pages, then its leaves, read from the file's bytes as SQLite lays them out.
struct Tree {
    std::vector<int> interior;
    std::vector<int> leaves;
};

Tree treeOf(const QString& path, const QString& name)
{
    const int root =
        RawFile(path).value(QStringLiteral("SELECT rootpage FROM sqlite_schema WHERE name = '%1'").arg(name)).toInt();
    const QByteArray bytes = bytesOf(path);
    const auto byte = [&](qsizetype at) { return static_cast<uint8_t>(bytes.at(at)); };
    const auto u16 = [&](qsizetype at) { return (byte(at) << 8) | byte(at + 1); };
    const auto u32 = [&](qsizetype at) {
        return static_cast<int>((uint32_t(byte(at)) << 24) | (uint32_t(byte(at + 1)) << 16) |
                                (uint32_t(byte(at + 2)) << 8) | byte(at + 3));
    };
    const int pageSize = u16(16);
    Tree tree;
    std::vector<int> pending = {root};
    while (!pending.empty()) {
        const int page = pending.back();
        pending.pop_back();
        const qsizetype start = qsizetype(page - 1) * pageSize;
        const qsizetype header = start + (page == 1 ? 100 : 0);
        const int type = byte(header);
        if (type == 13 || type == 10) {
            tree.leaves.push_back(page);
            continue;
        }
        tree.interior.push_back(page);
        const int cells = u16(header + 3);
        for (int i = 0; i < cells; ++i)
            pending.push_back(u32(start + u16(header + 12 + 2 * i)));
        pending.push_back(u32(header + 8));
    }
    std::sort(tree.leaves.begin(), tree.leaves.end());
    return tree;
}

void zeroPage(const QString& path, int page)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QByteArray bytes = f.read(100);
    const int pageSize = (static_cast<uint8_t>(bytes[16]) << 8) | static_cast<uint8_t>(bytes[17]);
    ASSERT_TRUE(f.seek(qint64(page - 1) * pageSize));
    f.write(QByteArray(pageSize, '\0'));
}

// A zeroed page of the index by time: the check at opening finds it before
// anything is written, and since the table itself reads whole, every trial
// goes into the new log. (Before, the run wrote into the damaged file, and a
// read by time failed later.)
TEST_F(LogFile, AnIndexPageZeroedIsFoundAtOpeningAndEveryTrialIsKept)
{
    fillLog(path, 1200);
    const Tree index = treeOf(path, QStringLiteral("trials_by_played"));
    ASSERT_GE(index.leaves.size(), 2u);
    zeroPage(path, index.leaves[1]);
    const QByteArray damaged = bytesOf(path);

    auto opened = SqliteLogStore::open(path);
    ASSERT_EQ(opened.opening.problem, LogProblem::None);
    ASSERT_TRUE(opened.store);
    EXPECT_EQ(opened.opening.damaged, path);
    EXPECT_EQ(bytesOf(opened.opening.movedAside), damaged) << "moved aside untouched";
    EXPECT_EQ(opened.opening.rescued, 1200);
    EXPECT_EQ(opened.opening.damagedTrials, 1200);
    std::vector<LoggedTrial> rows;
    ASSERT_EQ(opened.store->readRecent(1300, rows), LogProblem::None);
    ASSERT_EQ(rows.size(), 1200u);
    EXPECT_EQ(rows.front().trial, 1200);
    EXPECT_EQ(RawFile(path).value(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(opened.store->save(trialOf(QStringLiteral("next"), 1, "2026-02-01T00:00:00.000Z")), LogProblem::None);

    scenario::Runner r;
    r.log = std::make_unique<TrainingLog>(*r.game);
    r.log->attach(nullptr, opened.opening);
    EXPECT_TRUE(r.log->message().contains(QStringLiteral("すべての試行（1200回分）を新しい記録に移しました")))
        << r.log->message().toStdString();
    EXPECT_TRUE(r.log->message().contains(QFileInfo(opened.opening.movedAside).fileName()));
}

// A damaged log of the layout before the sums: its rows come across with
// every column of that layout, the checked answers and the drill's digits
// too. (Before, the rescue copied only the columns of the second layout.)
TEST_F(LogFile, ARescueKeepsEveryColumnOfTheDamagedFilesLayout)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    {
        RawFile raw(path);
        makeFourthLayout(raw);
        for (int n = 1; n <= 40; ++n)
            raw.exec(QStringLiteral("INSERT INTO trials (run_id, trial, played_at, mode, item_count, display_ms,"
                                    " peek_ms, correct, player, record, success, played_ms, answer, unmatched,"
                                    " hits, false_picks, digits) VALUES ('old', %1, '2025-05-01T10:00:00.000Z', %2)")
                         .arg(n)
                         .arg(n % 2 ? QStringLiteral("'word', 5, 1000, 0, 4, '', '', 0, 1746093600000, 'typed', 2,"
                                                     " NULL, NULL, NULL")
                                    : QStringLiteral("'drill', 6, 3000, 0, 1, '', '', 1, 1746093600000, NULL, NULL,"
                                                     " NULL, NULL, 3")));
    }
    zeroPage(path, treeOf(path, QStringLiteral("trials_by_time")).leaves.front());

    auto opened = SqliteLogStore::open(path);
    ASSERT_TRUE(opened.store);
    ASSERT_FALSE(opened.opening.movedAside.isEmpty());
    EXPECT_EQ(opened.opening.rescued, 40);
    std::vector<LoggedTrial> rows;
    ASSERT_EQ(opened.store->readAll(rows), LogProblem::None);
    ASSERT_EQ(rows.size(), 40u);
    for (const LoggedTrial& t : rows) {
        if (t.kind == TrialKind::Word) {
            EXPECT_EQ(t.check.method, AnswerMethod::Typed) << t.trial;
            EXPECT_EQ(t.check.unmatched, 2) << t.trial;
        } else {
            EXPECT_EQ(t.digits, 3) << t.trial;
        }
    }
}

// One zeroed leaf of the trials table, and a file cut in half: the damaged
// file is moved aside untouched and every row that can still be read is
// copied into the new log, the count of how many of how many told. (Before,
// the whole history went aside and the window started empty.)
TEST_F(LogFile, ADamagedTableGivesEveryRowThatCanStillBeRead)
{
    fillLog(path, 300);
    const Tree table = treeOf(path, QStringLiteral("trials"));
    ASSERT_GE(table.leaves.size(), 5u);
    const QString clean = path + QStringLiteral(".clean");
    ASSERT_TRUE(QFile::copy(path, clean));

    zeroPage(path, table.leaves[table.leaves.size() / 2]);
    const QByteArray damaged = bytesOf(path);
    auto opened = SqliteLogStore::open(path);
    ASSERT_EQ(opened.opening.problem, LogProblem::None);
    ASSERT_TRUE(opened.store);
    EXPECT_EQ(bytesOf(opened.opening.movedAside), damaged);
    EXPECT_EQ(opened.opening.damagedTrials, 300);
    // One leaf holds a few dozen rows; every other row comes across, in order.
    EXPECT_GT(opened.opening.rescued, 240);
    EXPECT_LT(opened.opening.rescued, 300);
    std::vector<LoggedTrial> rows;
    ASSERT_EQ(opened.store->readAll(rows), LogProblem::None);
    EXPECT_EQ(static_cast<int64_t>(rows.size()), opened.opening.rescued);
    EXPECT_EQ(rows.front().trial, 1);
    EXPECT_EQ(rows.back().trial, 300);
    std::cerr << "one zeroed leaf: " << opened.opening.rescued << " of " << *opened.opening.damagedTrials
              << " trials kept\n";
    const int64_t kept = opened.opening.rescued;
    scenario::Runner r;
    r.log = std::make_unique<TrainingLog>(*r.game);
    r.log->attach(nullptr, opened.opening);
    EXPECT_TRUE(r.log->message().contains(QStringLiteral("300回分の試行のうち、読み出せた%1回分を").arg(kept)))
        << r.log->message().toStdString();
    opened.store.reset();

    // The file cut in half.
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(clean, path));
    ASSERT_TRUE(QFile::resize(path, QFileInfo(path).size() / 2));
    opened = SqliteLogStore::open(path);
    ASSERT_EQ(opened.opening.problem, LogProblem::None);
    ASSERT_TRUE(opened.store);
    EXPECT_GT(opened.opening.rescued, 50);
    EXPECT_LT(opened.opening.rescued, 300);
    ASSERT_EQ(opened.store->readAll(rows), LogProblem::None);
    EXPECT_EQ(static_cast<int64_t>(rows.size()), opened.opening.rescued);
    std::cerr << "cut in half: " << opened.opening.rescued << " of "
              << (opened.opening.damagedTrials ? QString::number(*opened.opening.damagedTrials).toStdString()
                                               : std::string("?"))
              << " trials kept\n";
}

// A damaged file whose folder cannot be written stays where it is, as it
// is, and the log says so. (Before, the message said it had been renamed and
// a new log would begin next time; neither was true.)
TEST_F(LogFile, ADamagedFileThatCannotBeMovedAsideStaysAndTheLogSaysSo)
{
    const QString folder = QFileInfo(path).absolutePath();
    // A read-only folder: as root, who may write where the mode says not,
    // the folder is mounted read-only on itself.
    const bool root = geteuid() == 0;
    auto lock = [&] {
        if (!root) return QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const QByteArray at = folder.toLocal8Bit();
        return ::mount(at.constData(), at.constData(), nullptr, MS_BIND, nullptr) == 0 &&
               ::mount(nullptr, at.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    };
    auto unlock = [&] {
        if (root)
            ::umount(folder.toLocal8Bit().constData());
        else
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    };
    // A file that is no database at all, and a log in WAL mode with a zeroed leaf.
    for (const bool walLog : {false, true}) {
        SCOPED_TRACE(walLog ? "a damaged log" : "no database");
        QDir(folder).removeRecursively();
        if (walLog) {
            fillLog(path, 40);
            zeroPage(path, treeOf(path, QStringLiteral("trials")).leaves.front());
        } else {
            ASSERT_TRUE(QDir().mkpath(folder));
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        }
        const QByteArray damaged = bytesOf(path);
        if (!lock()) GTEST_SKIP() << "root, and no read-only mount to be had";
        auto opened = SqliteLogStore::open(path);
        const QStringList files = QDir(folder).entryList(QDir::Files);
        unlock();
        EXPECT_EQ(opened.opening.problem, LogProblem::Damaged);
        EXPECT_FALSE(opened.store);
        EXPECT_EQ(opened.opening.damaged, path);
        EXPECT_TRUE(opened.opening.movedAside.isEmpty());
        EXPECT_EQ(bytesOf(path), damaged);
        EXPECT_EQ(files, QStringList{QFileInfo(path).fileName()});

        scenario::Runner r;
        r.log = std::make_unique<TrainingLog>(*r.game);
        r.log->attach(nullptr, opened.opening);
        const QString message = r.log->message();
        EXPECT_TRUE(message.contains(QStringLiteral("名前を変えて残すことができなかった"))) << message.toStdString();
        EXPECT_TRUE(message.contains(folder));
        EXPECT_TRUE(message.contains(QStringLiteral("起動するたびに同じこと")));
        EXPECT_FALSE(message.contains(QStringLiteral("名前を変えて残しました")));
        EXPECT_FALSE(message.contains(QStringLiteral("次に起動したとき")));
    }
}

// Each write is followed, once the writer has nothing else to do, by a
// checkpoint: a copy of the main file alone, as a backup tool or a sync
// folder takes it while the game runs, holds every trial written. (Before,
// the main file caught up only every 300 trials or so: 200 of 210 rows were
// missing from such a copy.)
TEST_F(LogFile, TheMainFileAloneHoldsTheTrialsWritten)
{
    fillLog(path, 10);
    BackgroundLogStore store(path, nullptr);
    for (int i = 1; i <= 200; ++i) {
        ASSERT_EQ(store.save(trialOf(QStringLiteral("now"), i, "2026-01-02T10:00:00.000Z")), LogProblem::None);
        if (i % 20 == 0) store.flush();
    }
    store.flush();
    const QString copy = dir.filePath(QStringLiteral("backup.sqlite3"));
    ASSERT_TRUE(QFile::copy(path, copy));
    EXPECT_FALSE(QFile::exists(copy + QStringLiteral("-wal")));
    EXPECT_EQ(RawFile(copy).value(QStringLiteral("SELECT count(*) FROM trials")).toInt(), 210);
}

TEST_F(LogFile, TwoCopiesAppendToOneFileAndAWriterWaitsForAnothersTransaction)
{
    auto first = open();
    auto second = open();
    for (int i = 1; i <= 20; ++i) {
        ASSERT_EQ(first->save(trialOf(QStringLiteral("one"), i, "2026-01-01T10:00:00.000Z")), LogProblem::None);
        ASSERT_EQ(second->save(trialOf(QStringLiteral("two"), i, "2026-01-01T10:00:00.000Z")), LogProblem::None);
    }

    // A third writer holds the write lock for a moment; the save waits it out.
    std::atomic<bool> holding{false};
    std::thread other([&] {
        RawFile raw(path);
        raw.exec(QStringLiteral("BEGIN IMMEDIATE"));
        raw.exec(QStringLiteral("INSERT INTO trials (run_id, trial, played_at, mode, item_count, display_ms, peek_ms,"
                                " correct, player, record) VALUES ('three', 1, '2026-01-01T10:00:00.000Z', 'word', 3,"
                                " 500, 0, 3, '', '')"));
        holding = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        raw.exec(QStringLiteral("COMMIT"));
    });
    while (!holding)
        std::this_thread::yield();
    EXPECT_EQ(first->save(trialOf(QStringLiteral("one"), 21, "2026-01-01T10:00:00.000Z")), LogProblem::None);
    other.join();

    std::vector<TrialSummary> all;
    ASSERT_EQ(second->readSummaries(all), LogProblem::None);
    EXPECT_EQ(all.size(), 42u);
}

TEST_F(LogFile, WritesOnTheirOwnThreadAreAllReadBackAndAFailureStopsThem)
{
    std::atomic<int> news{0};
    {
        BackgroundLogStore store(path, [&] { ++news; });
        for (int i = 1; i <= 30; ++i)
            ASSERT_EQ(store.save(trialOf(QStringLiteral("bg"), i, "2026-01-01T10:00:00.000Z")), LogProblem::None);
        std::vector<TrialSummary> all;
        ASSERT_EQ(store.readSummaries(all), LogProblem::None);
        EXPECT_EQ(all.size(), 30u);
        EXPECT_EQ(store.progress()->written, 30);
        store.save(trialOf(QStringLiteral("bg"), 31, "2026-01-01T10:00:00.000Z"));
    }
    EXPECT_GE(news, 2) << "the opening, then the trials written";
    std::vector<TrialSummary> all;
    ASSERT_EQ(open()->readSummaries(all), LogProblem::None);
    EXPECT_EQ(all.size(), 31u) << "what was queued is written before the store goes";

    // A writer that cannot open its file reports it at the next save.
    QFile blocker(dir.filePath(QStringLiteral("a-file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    BackgroundLogStore broken(blocker.fileName() + QStringLiteral("/log.sqlite3"), nullptr);
    broken.flush();
    EXPECT_TRUE(broken.progress()->opened);
    EXPECT_NE(broken.progress()->stopped, LogProblem::None);
    EXPECT_NE(broken.save(trialOf(QStringLiteral("bg"), 32, "2026-01-01T10:00:00.000Z")), LogProblem::None);
}

// The window keeps the log in memory and adds each scoring to its sums; at
// every step that must equal reading the whole file afresh, also across a
// trial scored again, another copy's row, a training day's 4:00 boundary and
// deleting everything.
TEST_F(LogFile, TrialsKeptInMemoryEqualAFreshReadOfTheFile)
{
    const QTimeZone tokyo(QByteArray("Asia/Tokyo"));
    auto earlier = open();
    for (auto [n, at, k, correct] :
         {std::tuple{1, "2026-03-01T10:00:00.000Z", 5, 5}, std::tuple{2, "2026-03-01T10:00:00.000Z", 6, 2},
          std::tuple{3, "2026-03-02T18:59:00.000Z", 7, 7}}) // 3:59 in Tokyo: still the 1st
        ASSERT_EQ(earlier->save(trialOf(QStringLiteral("earlier"), n, at, k, correct)), LogProblem::None);

    scenario::Runner r;
    r.log = std::make_unique<TrainingLog>(*r.game);
    r.log->attach(open());
    // As the program reads the file: the other runs' sums are worked into
    // figures where they are read, and the log's own tally takes them over.
    r.log->readInBackground = [&](const QString& exceptRun, int recentCount) {
        LogSnapshot snapshot;
        const LogProblem problem = r.log->store()->readSnapshot(exceptRun, recentCount, snapshot);
        TrialTally::fold(snapshot, tokyo);
        r.log->snapshotRead(problem, std::move(snapshot));
    };
    r.log->catchUp();
    ASSERT_TRUE(r.log->summaries().read());
    TrialTally followed{TrainingCalendar(tokyo)};

    auto matchesTheFile = [&] {
        followed.follow(r.log->summaries());
        std::vector<TrialSummary> all;
        ASSERT_EQ(earlier->readSummaries(all), LogProblem::None);
        TrialTally fresh{TrainingCalendar(tokyo)};
        for (const TrialSummary& t : all)
            fresh.add(t);
        EXPECT_EQ(followed, fresh);
        // The sums the window shows, which the log keeps between its openings.
        EXPECT_EQ(r.log->tally(tokyo), fresh);
        EXPECT_EQ(followed.overview(utc("2026-03-02T12:00:00.000Z")),
                  overview(all, TrainingCalendar(tokyo), utc("2026-03-02T12:00:00.000Z")));
        EXPECT_EQ(r.log->tally(tokyo).overview(utc("2026-03-02T12:00:00.000Z")),
                  overview(all, TrainingCalendar(tokyo), utc("2026-03-02T12:00:00.000Z")));
        // The charts are kept from one look to the next and worked out again
        // from the first day changed; they must equal charts drawn afresh.
        for (auto measure : {ProgressMeasure::LongestSpan, ProgressMeasure::Accuracy})
            for (std::optional<int> ms : {std::optional<int>(), std::optional<int>(1000), std::optional<int>(500)}) {
                const auto fresh = progress(all, TrainingCalendar(tokyo), TrialKind::Number, measure, ms);
                EXPECT_EQ(followed.progress(TrialKind::Number, measure, ms), fresh);
                EXPECT_EQ(r.log->tally(tokyo).progress(TrialKind::Number, measure, ms), fresh);
            }
        std::vector<LoggedTrial> recent;
        ASSERT_EQ(earlier->readRecent(TrainingLog::kRecentTrials, recent), LogProblem::None);
        EXPECT_EQ(r.log->summaries().recent(TrainingLog::kRecentTrials), recent);
    };
    auto score = [&](int64_t trial, const char* at, int k, int correct, int displayMs = 1000) {
        ASSERT_TRUE(r.runLine(QStringLiteral("clock %1").arg(QString::fromLatin1(at)), 1)) << r.error.toStdString();
        ScoredTrial scored;
        scored.trial = trial;
        scored.kind = TrialKind::Number;
        scored.itemCount = k;
        scored.displayMs = displayMs;
        scored.correct = correct;
        scored.success = correct == k;
        scored.record = QStringLiteral("record");
        for (const auto& listener : r.game->events.trialScored)
            listener(scored);
    };

    matchesTheFile();
    score(1, "2026-03-02T11:00:00.000Z", 5, 4);
    score(2, "2026-03-02T11:00:00.000Z", 8, 8); // the same moment as the trial before
    matchesTheFile();
    score(1, "2026-03-02T11:01:00.000Z", 5, 5); // scored again: its old score leaves the sums
    matchesTheFile();

    // Another copy of the program adds a trial; the log reads the file again when asked.
    ASSERT_EQ(earlier->save(trialOf(QStringLiteral("other"), 1, "2026-03-02T11:02:00.000Z", 9, 9)), LogProblem::None);
    r.log->catchUp();
    score(3, "2026-03-02T11:03:00.000Z", 4, 1);
    matchesTheFile();

    // Enough trials for a best day, on days after and before those charted,
    // then a day in the middle scored again: the kept bests and charts change
    // from that day on, the days before stand.
    for (int64_t n = 10; n < 16; ++n)
        score(n, "2026-03-05T01:00:00.000Z", 6, n % 2 ? 6 : 3, n < 13 ? 1000 : 500);
    matchesTheFile();
    for (int64_t n = 20; n < 25; ++n)
        score(n, "2026-02-20T01:00:00.000Z", 9, 9);
    matchesTheFile();
    score(12, "2026-03-05T02:00:00.000Z", 6, 6, 1000);
    score(21, "2026-02-20T02:00:00.000Z", 9, 2);
    matchesTheFile();

    ASSERT_EQ(r.log->deleteAll(), LogProblem::None);
    score(4, "2026-03-02T11:04:00.000Z", 3, 3);
    matchesTheFile();
    EXPECT_EQ(followed.trials(), 1);
}

// The sums the file keeps beside the trials must be the trials' own, however
// the rows came there: a migration from the layout before them, saves and a
// trial scored again on another day and kind, rows another tool added or took
// away behind the program's back, a record of sums garbled, a repair of a
// damaged file, and deleting everything. Each time, what a read of the sums
// gives equals the sums of every row read afresh.
TEST_F(LogFile, TheSumsKeptInTheFileEqualItsTrialsHoweverTheRowsCame)
{
    const TrainingCalendar calendar(QTimeZone(QByteArray("Asia/Tokyo")));
    auto sumsAgree = [&](const QString& file, int64_t trials) {
        SCOPED_TRACE(QStringLiteral("%1 with %2 trials").arg(QFileInfo(file).fileName()).arg(trials).toStdString());
        auto opened = SqliteLogStore::open(file);
        ASSERT_TRUE(opened.store);
        LogSnapshot snapshot;
        ASSERT_EQ(opened.store->readSnapshot(QString(), 0, snapshot), LogProblem::None);
        LogSummaries read;
        read.setOthers(std::move(snapshot));
        TrialTally kept(calendar);
        kept.follow(read);
        std::vector<TrialSummary> all;
        ASSERT_EQ(opened.store->readSummaries(all), LogProblem::None);
        TrialTally fresh(calendar);
        for (const TrialSummary& t : all)
            fresh.add(t);
        EXPECT_EQ(kept, fresh);
        EXPECT_EQ(kept.overview(0), fresh.overview(0));
        EXPECT_EQ(kept.trials(), trials);
        // The same sums as the program reads them, worked out on the reading thread.
        LogSnapshot again;
        ASSERT_EQ(opened.store->readSnapshot(QString(), 0, again), LogProblem::None);
        TrialTally::fold(again, calendar.zone());
        ASSERT_TRUE(again.tally);
        EXPECT_EQ(*again.tally, fresh);
    };

    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    {
        // The layout before the sums, with rows of several kinds and days, a
        // row without `played_ms`, one of a kind no version wrote and two
        // timed at the ends of time (left out of the figures).
        RawFile raw(path);
        makeFourthLayout(raw);
        raw.exec(QStringLiteral(
            "INSERT INTO trials (run_id, trial, played_at, mode, item_count, display_ms, peek_ms, correct, player,"
            " record, success, played_ms) VALUES"
            " ('a', 1, '2025-05-01T10:01:00.000Z', 'number', 6, 1000, 0, 6, '', '', 1, 1746093660000),"
            " ('a', 2, '2025-05-01T19:10:00.000Z', 'number', 7, 1000, 0, 3, '', '', 0, 1746126600000),"
            " ('a', 3, '2025-05-01T19:20:00.000Z', 'flash', 5, 500, 0, 1, '', '', 1, NULL),"
            " ('a', 4, '2025-05-02T01:00:00.000Z', 'word', 9, 2000, 0, 12, '', '', 0, 1746147600000),"
            " ('a', 5, '2025-05-02T01:00:00.000Z', 'kanji', 9, 2000, 0, 9, '', '', 1, 1746147600000),"
            " ('a', 6, '2025-05-02T01:00:00.000Z', 'word', 600, 2000, 0, 9, '', '', 1, 9223372036854775807),"
            " ('a', 7, '2025-05-02T01:00:00.000Z', 'word', 6, 2000, 0, 9, '', '', 1, -9223372036854775808)"));
    }
    sumsAgree(path, 4);

    {
        auto store = open();
        for (int n = 1; n <= 6; ++n)
            ASSERT_EQ(store->save(trialOf(QStringLiteral("b"), n, "2025-05-03T10:00:00.000Z", 5 + n % 3, n)),
                      LogProblem::None);
        // Scored again, on another day and as another kind.
        LoggedTrial again = trialOf(QStringLiteral("b"), 2, "2025-05-09T21:00:00.000Z", 4, 4);
        again.kind = TrialKind::Picture;
        ASSERT_EQ(store->save(again), LogProblem::None);
    }
    sumsAgree(path, 10);

    // Another tool adds a row and takes one away; then garbles a day's record.
    RawFile(path).exec(QStringLiteral(
        "INSERT INTO trials (run_id, trial, played_at, mode, item_count, display_ms, peek_ms, correct, player, record,"
        " success, played_ms) VALUES ('tool', 1, '2025-05-04T00:00:00.000Z', 'number', 3, 500, 0, 3, '', '', 1,"
        " 1746316800000)"));
    RawFile(path).exec(QStringLiteral("DELETE FROM trials WHERE run_id = 'b' AND trial = 5"));
    sumsAgree(path, 10);
    RawFile(path).exec(QStringLiteral("UPDATE trial_sums SET sums = x'01ff'"));
    sumsAgree(path, 10);
    RawFile(path).exec(QStringLiteral("UPDATE trial_sums SET day = day + 900000000000000000"));
    sumsAgree(path, 10);

    // A damaged file of this layout: what is rescued is summed anew.
    const QString damaged = dir.filePath(QStringLiteral("damaged.sqlite3"));
    fillLog(damaged, 300);
    const Tree table = treeOf(damaged, QStringLiteral("trials"));
    ASSERT_GE(table.leaves.size(), 3u);
    zeroPage(damaged, table.leaves[1]);
    int64_t rescued = 0;
    {
        auto opened = SqliteLogStore::open(damaged);
        ASSERT_TRUE(opened.store);
        rescued = opened.opening.rescued;
        ASSERT_GT(rescued, 0);
        ASSERT_LT(rescued, 300);
    }
    sumsAgree(damaged, rescued);

    ASSERT_EQ(open()->deleteAll(), LogProblem::None);
    sumsAgree(path, 0);
}

// Collects what a read in pages hands on.
struct CollectedPages : TrialPages {
    std::optional<size_t> total;
    std::vector<size_t> sizes;
    std::vector<LoggedTrial> rows;
    bool start(size_t n) override
    {
        total = n;
        return true;
    }
    bool page(std::span<const LoggedTrial> page) override
    {
        sizes.push_back(page.size());
        rows.insert(rows.end(), page.begin(), page.end());
        return true;
    }
};

// A log of a few pages: the program's own rows, several at one moment,
// among rows another tool added in shapes of its own. The export reads it a
// page at a time; the pages hold what readAll reads, row for row and in its
// order, and the file written holds exactly the bytes of the whole log's export.
TEST_F(LogFile, AnExportReadInPagesHoldsExactlyTheWholeLog)
{
    auto store = open();
    {
        RawFile raw(path);
        for (int i = 0; i < static_cast<int>(2 * kPageRows) + 500; ++i) {
            // Three rows to a moment, the middle one's player another.
            LoggedTrial t = trialOf(QStringLiteral("run-%1").arg(i / 40), i % 40 + 1, "2026-01-01T10:00:00.000Z");
            t.playedAtMs += (i / 3) * 1500;
            t.kind = static_cast<TrialKind>(i % kTrialKindCount);
            if (i % 3 == 1) t.player = QStringLiteral("Smith, John");
            if (i % 4 == 0) t.shownMs = 1000 + i / 7.0;
            t.source = i % 5 == 1 ? QStringLiteral("builtin") : i % 5 == 2 ? QStringLiteral("own") : QString();
            if (t.kind == TrialKind::Word && i % 2) t.check = {AnswerMethod::Typed, 5, 2, 0, 0};
            if (t.kind == TrialKind::Picture && i % 2) t.check = {AnswerMethod::Chosen, 5, 0, 6, 1};
            if (t.kind == TrialKind::Drill) t.digits = 3;
            ASSERT_EQ(store->save(t), LogProblem::None);
        }
        // Rows of another tool: a moment in another form of ISO 8601, one
        // with no played_ms (first in the order), one on a moment of the
        // program's rows, a kind and a time no program wrote (left out),
        // texts kept as blobs, a count given as a word; the newest row's
        // player, whose name the read sends only once, is another than most.
        const QString insert = QStringLiteral(
            "INSERT INTO trials (run_id, trial, played_at, mode, item_count, display_ms, peek_ms, correct, success,"
            " player, record, shown_ms, source, played_ms, answer, unmatched, hits, false_picks, digits) VALUES ");
        for (const char* values :
             {"('tool', 1, '2026-01-01 10:00:04.5+00:00', 'number', 5, 1000, 0, 5, 1, '無名', 'r', NULL, NULL,"
              " 1767261604500, NULL, NULL, NULL, NULL, NULL)",
              "('tool', 2, '2026-01-01T09:00:00Z', 'word', 5, 1000, 0, 4, 0, X'E784A1E5908D', 'r', 2.5, 'own', NULL,"
              " 'TYPED', 1, NULL, NULL, NULL)",
              "('tool', 3, '2026-01-01T10:00:03.000Z', X'6472696C6C', 'many', 1000, 0, 1, 1, '無名', X'72', NULL,"
              " X'6F776E', 1767261603000, X'63686F73656E', NULL, 4, 2, 7)",
              "('tool', 4, '2026-01-01T10:00:06.000Z', 'juggling', 5, 1000, 0, 5, 1, '無名', 'r', NULL, NULL,"
              " 1767261606000, NULL, NULL, NULL, NULL, NULL)",
              "('tool', 5, 'yesterday', 'number', 5, 1000, 0, 5, 1, '無名', 'r', NULL, NULL, 1767261607000, NULL,"
              " NULL, NULL, NULL, NULL)",
              // Bytes that are no UTF-8, and U+FFFE, as texts and as a blob: each is read as readRow has it.
              "('tool', 7, '2026-01-01T10:00:08.000Z', 'word', 5, 1000, 0, 5, 1, CAST(X'FF41' AS TEXT), 'r', NULL,"
              " NULL, 1767261608000, NULL, NULL, NULL, NULL, NULL)",
              "('tool', 8, '2026-01-01T10:00:08.000Z', 'word', 5, 1000, 0, 5, 1, '無名', CAST(X'61EFBFBE' AS TEXT),"
              " NULL, NULL, 1767261608000, NULL, NULL, NULL, NULL, NULL)",
              "('tool', 9, '2026-01-01T10:00:08.000Z', 'word', 5, 1000, 0, 5, 1, '無名', X'C0AF', NULL, NULL,"
              " 1767261608000, NULL, NULL, NULL, NULL, NULL)",
              "('tool', 6, '2026-01-01T10:00:09.000Z', 'flash', 1, 1000, 0, 1, 1, 'Smith, John', 'r', NULL, NULL,"
              " 1767261609000, NULL, NULL, NULL, NULL, NULL)"})
            raw.exec(insert + QLatin1String(values));
    }
    std::vector<LoggedTrial> all;
    ASSERT_EQ(store->readAll(all), LogProblem::None);
    ASSERT_EQ(all.size(), 2 * kPageRows + 500 + 7);
    CollectedPages pages;
    ASSERT_EQ(store->readPages(pages), LogProblem::None);
    EXPECT_EQ(pages.total, all.size() + 2);
    // The row with no time alone, then a page for every kPageRows rows of the rest (two readers take turns).
    EXPECT_EQ(pages.sizes.size(), 4u);
    EXPECT_LE(*std::max_element(pages.sizes.begin(), pages.sizes.end()), kPageRows);
    EXPECT_EQ(pages.rows, all);

    // The job reads on its own thread with a connection of its own, as the program's does.
    const QTimeZone tokyo(QByteArray("Asia/Tokyo"));
    for (const ExportFormat format : {ExportFormat::Csv, ExportFormat::Json}) {
        const QString exported = dir.filePath(QStringLiteral("export"));
        {
            LogExportJob job(
                [this](TrialPages& pages) {
                    LogProblem problem = LogProblem::None;
                    const auto reader = SqliteLogStore::connect(path, problem);
                    return reader ? reader->readPages(pages) : problem;
                },
                exported, format, tokyo);
            job.wait();
            EXPECT_EQ(job.status().state, LogExportJob::State::Written);
            EXPECT_EQ(job.status().total, all.size());
        }
        EXPECT_EQ(bytesOf(exported), format == ExportFormat::Csv ? exportCsv(all, tokyo) : exportJson(all));
        QFile::remove(exported);
    }
}

// A log another tool made, its player column of no type, holds a player
// that is a number: the export reads such a file through readRow, row for row.
TEST_F(LogFile, AnExportReadsAFileWhoseTextsMayBeNumbersAsTheWholeLog)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    {
        RawFile raw(path);
        raw.exec(QString(kFirstLayout).replace(QStringLiteral("player TEXT"), QStringLiteral("player")));
        raw.exec(QStringLiteral("INSERT INTO trials VALUES (1, 'old', 1, '2025-05-01T10:00:00.000Z', 'number', 6, 700,"
                                " 0, 6, 0.1 + 0.2, 'r1', NULL), (2, 'old', 2, '2025-05-01T10:01:00.000Z', 'word', 6,"
                                " 700, 0, 4, 'A', 'r2', 1.5)"));
        raw.exec(QStringLiteral("PRAGMA user_version = 1"));
    }
    auto store = open();
    ASSERT_TRUE(store);
    std::vector<LoggedTrial> all;
    ASSERT_EQ(store->readAll(all), LogProblem::None);
    CollectedPages pages;
    ASSERT_EQ(store->readPages(pages), LogProblem::None);
    ASSERT_EQ(pages.rows.size(), 2u);
    EXPECT_EQ(pages.rows, all);
    EXPECT_EQ(pages.rows[0].player, QVariant(0.1 + 0.2).toString());
}

// Stopped after its first page, the export reads no further page and leaves no file.
TEST_F(LogFile, AnExportStoppedBetweenPagesLeavesNoFile)
{
    fillLog(path, static_cast<int>(kPageRows) + 10);
    // Hands the job its pages and stops it once the first is written.
    struct StopAfterFirst : TrialPages {
        TrialPages& inner;
        std::shared_future<LogExportJob*> running;
        int pages = 0;
        StopAfterFirst(TrialPages& inner, std::shared_future<LogExportJob*> running)
            : inner(inner), running(std::move(running))
        {
        }
        bool start(size_t total) override { return inner.start(total); }
        bool page(std::span<const LoggedTrial> rows) override
        {
            const bool more = inner.page(rows);
            if (++pages == 1) running.get()->cancel();
            return more;
        }
    };
    std::promise<LogExportJob*> started;
    std::shared_future<LogExportJob*> running = started.get_future().share();
    int pagesRead = 0;
    const QString exported = dir.filePath(QStringLiteral("stopped.csv"));
    LogExportJob job(
        [this, running, &pagesRead](TrialPages& pages) {
            StopAfterFirst stopping(pages, running);
            LogProblem problem = LogProblem::None;
            const auto reader = SqliteLogStore::connect(path, problem);
            if (reader) problem = reader->readPages(stopping);
            pagesRead = stopping.pages;
            return problem;
        },
        exported, ExportFormat::Csv);
    started.set_value(&job);
    job.wait();
    EXPECT_EQ(job.status().state, LogExportJob::State::Cancelled);
    EXPECT_EQ(pagesRead, 2); // the second was refused
    EXPECT_FALSE(QFile::exists(exported));
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("stopped*")}).isEmpty());
}

// A store that writes on the spot and fails its saves from the nth on,
// `times` times.
class FailingStore : public TrialLogStore {
public:
    FailingStore(int failAt, LogProblem problem, int times = 1 << 30)
        : failAt_(failAt), times_(times), problem_(problem)
    {
    }
    int saves = 0;
    std::vector<int64_t> written;
    LogProblem save(const LoggedTrial& t) override
    {
        if (++saves >= failAt_ && times_ > 0) {
            --times_;
            return problem_;
        }
        written.push_back(t.trial);
        return LogProblem::None;
    }
    LogProblem readSummaries(std::vector<TrialSummary>&) override { return problem_; }
    LogProblem readAll(std::vector<LoggedTrial>&) override { return problem_; }
    LogProblem readRecent(int, std::vector<LoggedTrial>&) override { return problem_; }
    LogProblem deleteAll() override { return problem_; }
    LogProblem readSnapshot(const QString&, int, LogSnapshot&) override { return problem_; }
    LogProblem lastRowId(const QString&, int64_t&) override { return problem_; }

private:
    int failAt_;
    int times_;
    LogProblem problem_;
};

void playNumberTrial(scenario::Runner& r, const char* answer)
{
    for (const char* line : {"random 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9", "click cmdStart", "wait 1000"})
        ASSERT_TRUE(r.runLine(QString::fromLatin1(line), 1)) << r.error.toStdString();
    ASSERT_TRUE(r.runLine(QStringLiteral("type \"%1\"").arg(QString::fromLatin1(answer)), 1));
    ASSERT_TRUE(r.runLine(QStringLiteral("click cmdAns"), 1));
}

TEST(TrainingLog, AStoreThatFailsForGoodStopsTheLogForTheRunAndLeavesTheGameAlone)
{
    for (LogProblem problem : {LogProblem::ReadOnly, LogProblem::Damaged, LogProblem::Unavailable}) {
        scenario::Runner r;
        ASSERT_TRUE(r.runLine(QStringLiteral("set hsclKosu.Value 3"), 1));
        r.log = std::make_unique<TrainingLog>(*r.game);
        auto store = std::make_unique<FailingStore>(2, problem);
        FailingStore& failing = *store;
        r.log->attach(std::move(store));
        int changes = 0;
        r.log->changed = [&] { ++changes; };

        playNumberTrial(r, "123");
        EXPECT_TRUE(r.log->writing());
        playNumberTrial(r, "124");
        EXPECT_FALSE(r.log->writing());
        EXPECT_EQ(r.log->problem(), problem);
        EXPECT_EQ(r.log->lost(), 1);
        EXPECT_TRUE(r.log->message().startsWith(problemMessage(problem)));
        EXPECT_TRUE(r.log->message().contains(QStringLiteral("1回分の試行は残せませんでした")));
        EXPECT_TRUE(r.log->troubled());
        playNumberTrial(r, "125");
        EXPECT_EQ(failing.saves, 2) << "no writes after the failure";
        EXPECT_EQ(changes, 2);
        EXPECT_EQ(r.game->state.test.ban, 3);
        EXPECT_TRUE(r.game->state.test.Itiran.endsWith(QStringLiteral("3個中－2個正解, 66.7% ,‥,1秒,")));
    }
}

// A lock held too long or a full disk is a pause: the trial waits, the
// trials after it wait behind it, and all are written in order once the file
// takes them again; the window counts each once it is written.
TEST(TrainingLog, APassingProblemIsAPauseAndTheTrialsWaitInOrder)
{
    for (LogProblem problem : {LogProblem::Locked, LogProblem::Full}) {
        scenario::Runner r;
        ASSERT_TRUE(r.runLine(QStringLiteral("set hsclKosu.Value 3"), 1));
        r.log = std::make_unique<TrainingLog>(*r.game);
        // Fails the second trial's save and the two tries after it.
        auto store = std::make_unique<FailingStore>(2, problem, 3);
        FailingStore& failing = *store;
        r.log->attach(std::move(store));

        playNumberTrial(r, "123");
        playNumberTrial(r, "124");
        EXPECT_TRUE(r.log->writing());
        EXPECT_EQ(r.log->problem(), LogProblem::None);
        EXPECT_EQ(r.log->waiting(), problem);
        EXPECT_EQ(r.log->unsaved().size(), 1u);
        playNumberTrial(r, "125");
        EXPECT_EQ(r.log->unsaved().size(), 2u);
        EXPECT_TRUE(r.log->message().startsWith(QStringLiteral("2回分の試行をまだ保存していません。")));
        EXPECT_TRUE(r.log->troubled());
        EXPECT_EQ(r.log->summaries().own().size(), 1u) << "a trial counts once it is written";

        const TrainingLog::Leftover left = r.log->finish();
        EXPECT_TRUE(left.trials.empty());
        EXPECT_EQ(failing.written, (std::vector<int64_t>{1, 2, 3}));
        EXPECT_EQ(r.log->waiting(), LogProblem::None);
        EXPECT_TRUE(r.log->message().isEmpty());
        EXPECT_EQ(r.log->summaries().own().size(), 3u);
    }
}

// The log's file, played into through the runner as the program plays into
// it: the trials are written on a thread of their own.
class PlayedLog : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("log.sqlite3"));
    scenario::Runner r;

    void SetUp() override
    {
        for (const QString& line : {QStringLiteral("clock 2026-12-13T09:00:00Z"),
                                    QStringLiteral("log \"%1\"").arg(path), QStringLiteral("set hsclKosu.Value 3")})
            ASSERT_TRUE(r.runLine(line, 1)) << r.error.toStdString();
    }
    // Takes in the writer's news until `done`, for at most `ms`.
    template <class Done> bool waitFor(Done done, int ms)
    {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            r.log->update();
            if (done()) return true;
            if (clock.elapsed() > ms) return false;
            r.log->store()->awaitProgress(20);
        }
    }
    std::vector<int64_t> trialsInTheFile()
    {
        std::vector<int64_t> numbers;
        RawFile raw(path);
        QSqlQuery q(QSqlDatabase::database(raw.name(), false));
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT trial FROM trials ORDER BY id")));
        while (q.next())
            numbers.push_back(q.value(0).toLongLong());
        return numbers;
    }
};

// Another connection holds the write lock longer than the busy timeout
// while trials 3 to 5 are scored: they wait, and with every trial after the
// lock is gone they reach the file in order. (Before, the log stopped for the
// run at the first failed write: 2 of 11 trials were kept.)
TEST_F(PlayedLog, ALockHeldLongerThanTheBusyTimeoutIsAPause)
{
    for (int i = 1; i <= 2; ++i)
        playNumberTrial(r, "123");
    ASSERT_TRUE(r.finishLog().trials.empty());

    std::atomic<bool> holding{false}, release{false};
    std::thread other([&] {
        RawFile raw(path);
        raw.exec(QStringLiteral("BEGIN IMMEDIATE"));
        holding = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        raw.exec(QStringLiteral("COMMIT"));
    });
    while (!holding)
        std::this_thread::yield();
    for (int i = 3; i <= 5; ++i)
        playNumberTrial(r, "123");
    EXPECT_TRUE(waitFor([&] { return r.log->waiting() == LogProblem::Locked; }, SqliteLogStore::kBusyTimeoutMs + 2000));
    EXPECT_EQ(r.log->unsaved().size(), 3u);
    EXPECT_TRUE(r.log->writing());
    EXPECT_TRUE(r.log->message().contains(QStringLiteral("3回分の試行をまだ保存していません")))
        << r.log->message().toStdString();
    EXPECT_EQ(r.log->summaries().recent(50).size(), 2u) << "counted once written";
    release = true;
    other.join();

    for (int i = 6; i <= 11; ++i)
        playNumberTrial(r, "123");
    EXPECT_TRUE(r.finishLog().trials.empty());
    EXPECT_EQ(r.log->waiting(), LogProblem::None);
    EXPECT_EQ(trialsInTheFile(), (std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(r.log->summaries().recent(50).size(), 11u);
}

// The runner waits for the log's trials at the end of a script and when the
// program ends, as the program does when it quits: a lock that goes a while
// later loses nothing.
TEST(TrainingLog, TheRunnerWaitsForTheLogsTrialsAtTheEndAndWhenTheProgramEnds)
{
    for (const bool ends : {false, true}) {
        SCOPED_TRACE(ends ? "the program ends" : "the script ends");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("log.sqlite3"));
        SqliteLogStore::open(path); // the file, for the lock to be taken on
        std::atomic<bool> holding{false};
        std::thread other([&] {
            RawFile raw(path);
            raw.exec(QStringLiteral("BEGIN IMMEDIATE"));
            holding = true;
            // Past the busy timeout, a pause; within it, a write that takes its time.
            std::this_thread::sleep_for(std::chrono::milliseconds(ends ? SqliteLogStore::kBusyTimeoutMs + 500 : 1000));
            raw.exec(QStringLiteral("COMMIT"));
        });
        while (!holding)
            std::this_thread::yield();
        QStringList script = {QStringLiteral("log \"%1\"").arg(path), QStringLiteral("set hsclKosu.Value 3")};
        for (int i = 0; i < 3; ++i)
            script << QStringLiteral("random 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9") << QStringLiteral("click cmdStart")
                   << QStringLiteral("wait 1000") << QStringLiteral("type \"123\"") << QStringLiteral("click cmdAns");
        if (ends) script << QStringLiteral("close frm1") << QStringLiteral("get k");
        scenario::Runner r;
        EXPECT_EQ(r.run(script), 0) << r.error.toStdString();
        EXPECT_EQ(r.output.endsWith(QStringLiteral("ended\n")), ends);
        other.join();
        EXPECT_TRUE(r.log->unsaved().empty());
        EXPECT_EQ(RawFile(path).value(QStringLiteral("SELECT count(*) FROM trials")).toInt(), 3);
    }
}

// At the end, the trials not yet written are waited for while the writing
// moves on: the lock goes after a while and they are written. When the player
// stops waiting, the writing stops, and what could not be kept is handed back.
TEST_F(PlayedLog, AtTheEndTheTrialsNotYetWrittenAreWaitedFor)
{
    std::atomic<bool> holding{false}, release{false};
    auto holdTheLock = [&] {
        RawFile raw(path);
        raw.exec(QStringLiteral("BEGIN IMMEDIATE"));
        holding = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        raw.exec(QStringLiteral("COMMIT"));
    };
    std::thread other(holdTheLock);
    while (!holding)
        std::this_thread::yield();
    playNumberTrial(r, "123");
    playNumberTrial(r, "124");
    // The lock goes a second into the wait: everything is written.
    std::thread letGo([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        release = true;
    });
    TrainingLog::Leftover left = r.log->finish();
    letGo.join();
    other.join();
    EXPECT_TRUE(left.trials.empty());
    EXPECT_EQ(trialsInTheFile(), (std::vector<int64_t>{1, 2}));

    // The player gives up after a second and a half: the two trials that
    // wait are handed back, and they stay unwritten after the lock goes.
    holding = release = false;
    other = std::thread(holdTheLock);
    while (!holding)
        std::this_thread::yield();
    playNumberTrial(r, "125");
    playNumberTrial(r, "126");
    QElapsedTimer clock;
    clock.start();
    int64_t waited = 0;
    left = r.log->finish([&](int64_t ms) {
        waited = ms;
        return ms < 1500;
    });
    EXPECT_GE(waited, 1500);
    EXPECT_LT(clock.elapsed(), TrainingLog::kGiveUpMs);
    release = true;
    other.join();
    ASSERT_EQ(left.trials.size(), 2u);
    EXPECT_EQ(left.trials[0].trial, 3);
    EXPECT_EQ(left.trials[1].trial, 4);
    EXPECT_EQ(left.why, LogProblem::Locked);
    EXPECT_EQ(r.log->lost(), 2);
    EXPECT_TRUE(r.log->unsaved().empty());
    std::this_thread::sleep_for(std::chrono::milliseconds(2 * BackgroundLogStore::kRetryMs));
    EXPECT_EQ(trialsInTheFile(), (std::vector<int64_t>{1, 2}));
}

// A real full disk: a small file system of its own, where the test may mount
// one (as root). The trials scored while it is full wait, and reach the file
// in order once a file is deleted to make room.
TEST_F(PlayedLog, AFullDiskIsAPauseOnARealFileSystem)
{
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system takes root";
    QTemporaryDir small;
    const QByteArray at = small.path().toLocal8Bit();
    if (::mount("tmpfs", at.constData(), "tmpfs", 0, "size=256k") != 0) GTEST_SKIP() << "no tmpfs to be had";
    struct Unmount {
        QByteArray at;
        ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
    } unmount{at};
    path = small.filePath(QStringLiteral("log.sqlite3"));
    ASSERT_TRUE(r.runLine(QStringLiteral("log \"%1\"").arg(path), 1));
    playNumberTrial(r, "123");
    playNumberTrial(r, "123");
    ASSERT_TRUE(r.finishLog().trials.empty());

    // Every free block taken.
    const QString fillerPath = small.filePath(QStringLiteral("filler"));
    {
        QFile filler(fillerPath);
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    int played = 2;
    // The space SQLite's files already hold takes a few trials more.
    while (played < 60 && r.log->waiting() == LogProblem::None) {
        playNumberTrial(r, "123");
        ++played;
        waitFor([&] { return r.log->waiting() != LogProblem::None || r.log->unsaved().empty(); }, 2000);
    }
    ASSERT_EQ(r.log->waiting(), LogProblem::Full);
    playNumberTrial(r, "124");
    ++played;
    const size_t waiting = r.log->unsaved().size();
    EXPECT_GE(waiting, 2u);
    EXPECT_TRUE(r.log->writing());
    std::cerr << "full after " << played - static_cast<int>(waiting) << " trials, " << waiting << " waiting\n";

    ASSERT_TRUE(QFile::remove(fillerPath));
    EXPECT_TRUE(r.finishLog().trials.empty());
    std::vector<int64_t> expected(static_cast<size_t>(played));
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(trialsInTheFile(), expected);
}

// SQLite's page limit of the writing connection stands for a full disk: the
// trials wait, and are written in order once there is room.
TEST_F(LogFile, AFullDiskIsAPause)
{
    auto store = open();
    ASSERT_TRUE(store);
    QString connection;
    for (const QString& name : QSqlDatabase::connectionNames())
        if (name.startsWith(QStringLiteral("training-log-"))) connection = std::max(connection, name);
    auto limit = [&](int pages) {
        QSqlQuery q(QSqlDatabase::database(connection, false));
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages)));
    };
    scenario::Runner r;
    ASSERT_TRUE(r.runLine(QStringLiteral("set hsclKosu.Value 3"), 1));
    r.log = std::make_unique<TrainingLog>(*r.game);
    r.log->attach(std::move(store));
    limit(RawFile(path).value(QStringLiteral("PRAGMA page_count")).toInt());
    int played = 0;
    while (r.log->waiting() == LogProblem::None && played < 200) {
        playNumberTrial(r, "123");
        ++played;
    }
    ASSERT_EQ(r.log->waiting(), LogProblem::Full);
    EXPECT_EQ(r.log->problem(), LogProblem::None);
    playNumberTrial(r, "124");
    EXPECT_EQ(r.log->unsaved().size(), 2u);
    EXPECT_TRUE(r.log->message().contains(QStringLiteral("ディスクがいっぱい")));
    limit(1000000);
    playNumberTrial(r, "125");
    EXPECT_TRUE(r.log->unsaved().empty());
    EXPECT_EQ(r.log->waiting(), LogProblem::None);
    std::vector<LoggedTrial> rows;
    ASSERT_EQ(r.log->store()->readAll(rows), LogProblem::None);
    ASSERT_EQ(rows.size(), static_cast<size_t>(played + 2));
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].trial, static_cast<int64_t>(i + 1));
}

TEST(TrainingLog, TheRunnerLogsItsTrialsAtItsClockAndWithoutALogWritesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.sqlite3"));
    {
        scenario::Runner r;
        ASSERT_TRUE(r.runLine(QStringLiteral("set hsclKosu.Value 3"), 1));
        playNumberTrial(r, "123");
        EXPECT_FALSE(r.runLine(QStringLiteral("clock 2026-12-13"), 7));
        EXPECT_EQ(r.error, QStringLiteral("error: line 7: clock: not a UTC time: 2026-12-13"));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());

    scenario::Runner r;
    for (const QString& line :
         {QStringLiteral("clock 2026-12-13T09:00:00Z"), QStringLiteral("log \"%1\"").arg(path),
          QStringLiteral("set hsclKosu.Value 3"), QStringLiteral(R"(set txtMei(1).Text "A, \"B\"")")})
        ASSERT_TRUE(r.runLine(line, 1)) << r.error.toStdString();
    // Scored at 09:00:01, after the presentation's second; scored again two seconds later.
    playNumberTrial(r, "124");
    ASSERT_TRUE(r.runLine(QStringLiteral("wait 2000"), 1));
    ASSERT_TRUE(r.runLine(QStringLiteral("click cmdAns"), 1));
    playNumberTrial(r, "123");

    std::vector<LoggedTrial> rows;
    ASSERT_EQ(r.log->store()->readAll(rows), LogProblem::None);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(isoUtc(rows[0].playedAtMs), QStringLiteral("2026-12-13T09:00:03.000Z"));
    EXPECT_EQ(rows[0].trial, 1);
    EXPECT_EQ(rows[0].correct, 2);
    EXPECT_FALSE(rows[0].success);
    EXPECT_EQ(rows[0].player, QStringLiteral("A, \"B\""));
    EXPECT_FALSE(rows[0].shownMs) << "only the real program measures the time on screen";
    EXPECT_EQ(QStringLiteral("3,") + rows[1].record, r.game->state.test.Itiran.split(QStringLiteral("\r\n")).last());
    EXPECT_TRUE(rows[1].success);
    EXPECT_EQ(isoUtc(rows[1].playedAtMs), QStringLiteral("2026-12-13T09:00:04.000Z"));
}

} // namespace
} // namespace hn::training
