// The training log on a real SQLite file: one row per trial, the layout's
// migration, a damaged file, two writers at once, a failing store, and the
// runner's clock and log commands.

#include "tools/scenario/runner.h"
#include "training_log/background_log_store.h"
#include "training_log/log_statistics.h"
#include "training_log/sqlite_log_store.h"
#include "training_log/trial_log.h"
#include "training_log/utc_time.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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

private:
    static inline int next_ = 0;
    QString name_;
};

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

class LogFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("hoshinagi/training-log.sqlite3"));

    std::unique_ptr<SqliteLogStore> open()
    {
        auto opened = SqliteLogStore::open(path);
        EXPECT_EQ(opened.problem, LogProblem::None);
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
        raw.exec(kFirstLayout);
        for (const char* column : {"success INTEGER NOT NULL DEFAULT 0", "source TEXT", "played_ms INTEGER",
                                   "answer TEXT", "unmatched INTEGER", "hits INTEGER", "false_picks INTEGER",
                                   "digits INTEGER"})
            raw.exec(QStringLiteral("ALTER TABLE trials ADD COLUMN ") + QString::fromLatin1(column));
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
    auto opened = SqliteLogStore::open(path);
    EXPECT_EQ(opened.problem, LogProblem::Newer);
    EXPECT_FALSE(opened.store);
    EXPECT_EQ(RawFile(path).value(QStringLiteral("PRAGMA user_version")).toInt(), 99);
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
    ASSERT_EQ(opened.problem, LogProblem::None);
    ASSERT_TRUE(opened.store);
    ASSERT_FALSE(opened.movedAside.isEmpty());
    EXPECT_TRUE(opened.movedAside.startsWith(path + QStringLiteral(".damaged-")));
    QFile kept(opened.movedAside);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), junk);
    EXPECT_EQ(opened.store->save(trialOf(QStringLiteral("r"), 1, "2026-01-01T00:00:00.000Z")), LogProblem::None);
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
    std::atomic<int> written{0};
    {
        BackgroundLogStore store(open(), path, [&](LogProblem problem) {
            EXPECT_EQ(problem, LogProblem::None);
            ++written;
        });
        for (int i = 1; i <= 30; ++i)
            ASSERT_EQ(store.save(trialOf(QStringLiteral("bg"), i, "2026-01-01T10:00:00.000Z")), LogProblem::None);
        std::vector<TrialSummary> all;
        ASSERT_EQ(store.readSummaries(all), LogProblem::None);
        EXPECT_EQ(all.size(), 30u);
        store.save(trialOf(QStringLiteral("bg"), 31, "2026-01-01T10:00:00.000Z"));
    }
    EXPECT_EQ(written, 31) << "what was queued is written before the store goes";

    // A writer that cannot open its file reports it at the next save.
    QFile blocker(dir.filePath(QStringLiteral("a-file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    BackgroundLogStore broken(open(), blocker.fileName() + QStringLiteral("/log.sqlite3"), nullptr);
    broken.flush();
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
        EXPECT_EQ(followed.overview(utc("2026-03-02T12:00:00.000Z")),
                  overview(all, TrainingCalendar(tokyo), utc("2026-03-02T12:00:00.000Z")));
        for (auto measure : {ProgressMeasure::LongestSpan, ProgressMeasure::Accuracy})
            EXPECT_EQ(followed.progress(TrialKind::Number, measure),
                      progress(all, TrainingCalendar(tokyo), TrialKind::Number, measure));
        std::vector<LoggedTrial> recent;
        ASSERT_EQ(earlier->readRecent(TrainingLog::kRecentTrials, recent), LogProblem::None);
        EXPECT_EQ(r.log->summaries().recent(TrainingLog::kRecentTrials), recent);
    };
    auto score = [&](int64_t trial, const char* at, int k, int correct) {
        ASSERT_TRUE(r.runLine(QStringLiteral("clock %1").arg(QString::fromLatin1(at)), 1)) << r.error.toStdString();
        ScoredTrial scored;
        scored.trial = trial;
        scored.kind = TrialKind::Number;
        scored.itemCount = k;
        scored.displayMs = 1000;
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

    ASSERT_EQ(r.log->deleteAll(), LogProblem::None);
    score(4, "2026-03-02T11:04:00.000Z", 3, 3);
    matchesTheFile();
    EXPECT_EQ(followed.trials(), 1);
}

// A store that fails on its nth save.
class FailingStore : public TrialLogStore {
public:
    FailingStore(int failAt, LogProblem problem) : failAt_(failAt), problem_(problem) {}
    int saves = 0;
    LogProblem save(const LoggedTrial&) override { return ++saves == failAt_ ? problem_ : LogProblem::None; }
    LogProblem readSummaries(std::vector<TrialSummary>&) override { return problem_; }
    LogProblem readAll(std::vector<LoggedTrial>&) override { return problem_; }
    LogProblem readRecent(int, std::vector<LoggedTrial>&) override { return problem_; }
    LogProblem deleteAll() override { return problem_; }
    LogProblem readSnapshot(const QString&, int, LogSnapshot&) override { return problem_; }
    LogProblem lastRowId(const QString&, int64_t&) override { return problem_; }

private:
    int failAt_;
    LogProblem problem_;
};

void playNumberTrial(scenario::Runner& r, const char* answer)
{
    for (const char* line : {"random 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9", "click cmdStart", "wait 1000"})
        ASSERT_TRUE(r.runLine(QString::fromLatin1(line), 1)) << r.error.toStdString();
    ASSERT_TRUE(r.runLine(QStringLiteral("type \"%1\"").arg(QString::fromLatin1(answer)), 1));
    ASSERT_TRUE(r.runLine(QStringLiteral("click cmdAns"), 1));
}

TEST(TrainingLog, AFailingStoreStopsTheLogForTheRunAndLeavesTheGameAlone)
{
    for (LogProblem problem : {LogProblem::Locked, LogProblem::ReadOnly, LogProblem::Full, LogProblem::Damaged}) {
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
        EXPECT_EQ(r.log->message(), problemMessage(problem));
        EXPECT_TRUE(r.log->message().contains(QStringLiteral("記録")));
        playNumberTrial(r, "125");
        EXPECT_EQ(failing.saves, 2) << "no writes after the failure";
        EXPECT_EQ(changes, 2);
        EXPECT_EQ(r.game->state.test.ban, 3);
        EXPECT_TRUE(r.game->state.test.Itiran.endsWith(QStringLiteral("3個中－2個正解, 66.7% ,‥,1秒,")));
    }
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
