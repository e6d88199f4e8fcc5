/*
 * Builds the benchmark's long training log and times how long the program takes to bring it up to
 * date. fillLog has the store create the current layout, then inserts the trials that sampleTrial
 * makes through its own connection in one transaction. It then takes the file back to the older
 * layout and times a second open of the store. logStartMs, kTrialsADay and kDayMs set every
 * trial's time, and dayAfterLog uses the same arithmetic.
 */
#include "bench/log_fill.h"

#include "training_log/sqlite_log_store.h"
#include "training_log/utc_time.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <cstdio>

namespace bench {

using hn::training::LoggedTrial;

int64_t logStartMs()
{
    // The start is parsed from a fixed literal, so every log begins at the same moment.
    return *hn::training::parseIsoUtc(u"2013-01-01T10:00:00.000Z");
}

int64_t dayAfterLog(int trials)
{
    // For example, 400 trials fill days 0 and 1, and 400 / 200 + 1 gives day 3; 399 trials end on
    // day 1, and this gives day 2.
    return logStartMs() + (trials / kTrialsADay + 1) * kDayMs;
}

LoggedTrial sampleTrial(std::mt19937& random, int64_t number, int64_t at)
{
    LoggedTrial t;
    // Forty trials share a run id: number 85 gives "bench-2", trial 6.
    t.runId = QStringLiteral("bench-%1").arg(number / 40);
    t.trial = number % 40 + 1;
    t.playedAtMs = at;
    t.kind = static_cast<hn::TrialKind>(random() % hn::kTrialKindCount);
    t.itemCount = 3 + static_cast<int>(random() % 7);
    t.displayMs = 500 * (1 + static_cast<int>(random() % 4));
    // Up to two items are missed, so success holds only when the draw is 0.
    t.correct = t.itemCount - static_cast<int>(random() % 3);
    t.success = t.correct == t.itemCount;
    t.player = QStringLiteral("無名");
    t.record = QStringLiteral("（無名）,‥,［ 数 ］ ,%1個中－%2個正解, 88.9% ,‥,1秒,").arg(t.itemCount).arg(t.correct);
    t.shownMs = t.displayMs + 1.5;
    return t;
}

double fillLog(const QString& path, int trials)
{
    {
        // The store is closed at the end of this scope, before the plain connection writes.
        auto opened = hn::training::SqliteLogStore::open(path); // creates the current layout
    }
    {
        // The named connection is removed only after db and q have gone out of scope.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("BEGIN"));
        q.prepare(QStringLiteral(
            "INSERT INTO trials (run_id, trial, played_at, mode, item_count, display_ms, peek_ms,"
            " correct, success, player, record, shown_ms, played_ms) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"));
        // The fixed seed gives the same log on every run.
        std::mt19937 random(7);
        for (int i = 0; i < trials; ++i) {
            // Two hundred trials an evening, 20 s apart, every evening for years.
            const LoggedTrial t =
                sampleTrial(random, i, logStartMs() + (i / kTrialsADay) * kDayMs + (i % kTrialsADay) * 20'000LL);
            // Values are bound in the INSERT's column order; peek_ms is always 0.
            for (const QVariant& v :
                 {QVariant(t.runId), QVariant::fromValue<qlonglong>(t.trial),
                  QVariant(hn::training::isoUtc(t.playedAtMs)), QVariant(hn::training::kindName(t.kind)),
                  QVariant(t.itemCount), QVariant(t.displayMs), QVariant(0), QVariant(t.correct),
                  QVariant(t.success ? 1 : 0), QVariant(t.player), QVariant(t.record), QVariant(*t.shownMs),
                  QVariant::fromValue<qlonglong>(t.playedAtMs)})
                q.addBindValue(v);
            q.exec();
        }
        q.exec(QStringLiteral("COMMIT"));
        // The rows went in past the program, which keeps their sums beside
        // them: the file is taken back to the layout before the sums, and the
        // program's opening brings it up to date, as it does a player's log.
        for (const char* sql : {"DROP TABLE trial_sums", "DROP TABLE log_facts", "DROP INDEX trials_by_played",
                                "CREATE INDEX trials_by_time ON trials (played_at)", "PRAGMA user_version = 4"})
            q.exec(QString::fromLatin1(sql));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    QElapsedTimer timer;
    timer.start();
    {
        auto opened = hn::training::SqliteLogStore::open(path);
        if (!opened.store) std::fprintf(stderr, "cannot bring the log up to date\n");
    }
    // Only the second open is timed, in milliseconds.
    return timer.nsecsElapsed() / 1e6;
}

} // namespace bench
