#pragma once
// The training log in an SQLite file, through Qt SQL. Every statement binds
// its values; nothing from a row is ever spliced into SQL text.
//
// Several copies of the program may append to one file at once: the file is
// in WAL mode and a writer waits a while for another's transaction. Nothing
// is written to a file before it is known to be a training log of a layout
// this program understands, with whole pages. A damaged file is never
// written over: it is renamed beside itself, untouched, and every trial that
// can still be read from it is copied into a new log.

#include "training_log/trial_log_store.h"

#include <QString>

#include <memory>
#include <optional>

namespace hn::training {

class SqliteLogStore : public TrialLogStore {
public:
    struct Opened {
        std::unique_ptr<SqliteLogStore> store; // null when the log cannot be used
        LogOpening opening;
    };

    // The layout version this program writes (PRAGMA user_version).
    static constexpr int kSchemaVersion = 5;
    // How long a writer waits for another copy's transaction.
    static constexpr int kBusyTimeoutMs = 3000;

    // Opens or creates the log at `path` (its folder too). First, reading
    // only, it makes sure the file is a training log of a layout it knows and
    // that its pages are whole (SQLite's quick check, which also reads every
    // page of the indexes); then it brings an older layout up to date. A
    // damaged file is moved aside and the trials it still holds are copied
    // into a new log at `path`; the opening says how many of how many. Uses
    // the calling thread's connection: the program calls it on the writing
    // thread, before any write.
    static Opened open(const QString& path);
    // Another connection to a log that open() has set up, for another
    // thread: it checks the layout version and changes nothing.
    static std::unique_ptr<SqliteLogStore> connect(const QString& path, LogProblem& problem);

    ~SqliteLogStore() override;
    SqliteLogStore(const SqliteLogStore&) = delete;
    SqliteLogStore& operator=(const SqliteLogStore&) = delete;

    LogProblem save(const LoggedTrial& trial) override;
    LogProblem readSummaries(std::vector<TrialSummary>& out) override;
    LogProblem readAll(std::vector<LoggedTrial>& out) override;
    // The rows of readAll, in its order, as of the moment of the call; a
    // long log is read on two connections at once, the second on a thread
    // of its own.
    LogProblem readPages(TrialPages& pages) override;
    LogProblem readRecent(int count, std::vector<LoggedTrial>& out) override;
    LogProblem deleteAll() override;
    LogProblem readSnapshot(const QString& exceptRun, int recentCount, LogSnapshot& out) override;
    LogProblem lastRowId(const QString& exceptRun, int64_t& out) override;
    LogProblem saveSession(const PracticeSummary& session) override;
    LogProblem lastSession(TrialKind kind, std::optional<PracticeSummary>& out) override;

    // Copies what the WAL file holds into the main file, as far as no reader
    // of another copy stands in the way, so that a copy of the main file
    // alone (a backup tool's, a sync folder's) holds the trials written so far.
    LogProblem checkpoint();

    const QString& path() const { return path_; }

private:
    SqliteLogStore(QString path, QString connection);
    LogProblem failed(LogProblem problem);
    // The rows in the order given (our own SQL text), at most `limit` of them.
    // Every row but those of `exceptRun`, when one is given.
    LogProblem readRows(const QString& order, std::optional<int> limit, std::vector<LoggedTrial>& out,
                        const QString& exceptRun = {});
    LogProblem readSummaries(std::vector<TrialSummary>& out, const QString& exceptRun);
    // Works the sums kept beside the trials out anew from the trials.
    LogProblem rebuildSumsNow();

    QString path_;
    QString connection_;
};

// The renamed copy of a damaged file: "NAME.damaged-YYYYMMDD-HHMMSS", with a
// counter added if that name is taken. Its WAL files move along. Empty if the
// file could not be moved.
QString moveAside(const QString& path);

} // namespace hn::training
