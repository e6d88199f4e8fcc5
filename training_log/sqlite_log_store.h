#pragma once
// The training log in an SQLite file, through Qt SQL. Every statement binds
// its values; nothing from a row is ever spliced into SQL text.
//
// Several copies of the program may append to one file at once: the file is
// in WAL mode and a writer waits a while for another's transaction. A file
// that is not a database, or turns out broken, is never written over: it is
// renamed beside itself and a new log starts.

#include "training_log/trial_log_store.h"

#include <QString>

#include <memory>
#include <optional>

namespace hn::training {

class SqliteLogStore : public TrialLogStore {
public:
    struct Opened {
        std::unique_ptr<SqliteLogStore> store; // null when the log cannot be used
        LogProblem problem = LogProblem::None;
        QString movedAside; // where a damaged file went, if one did
    };

    // The layout version this program writes (PRAGMA user_version).
    static constexpr int kSchemaVersion = 4;
    // How long a writer waits for another copy's transaction.
    static constexpr int kBusyTimeoutMs = 3000;

    // Opens or creates the log at `path` (its folder too) and brings an older
    // layout up to date. Uses the calling thread's connection.
    static Opened open(const QString& path);

    ~SqliteLogStore() override;
    SqliteLogStore(const SqliteLogStore&) = delete;
    SqliteLogStore& operator=(const SqliteLogStore&) = delete;

    LogProblem save(const LoggedTrial& trial) override;
    LogProblem readSummaries(std::vector<TrialSummary>& out) override;
    LogProblem readAll(std::vector<LoggedTrial>& out) override;
    LogProblem readRecent(int count, std::vector<LoggedTrial>& out) override;
    LogProblem deleteAll() override;
    LogProblem readSnapshot(const QString& exceptRun, int recentCount, LogSnapshot& out) override;
    LogProblem lastRowId(const QString& exceptRun, int64_t& out) override;
    LogProblem saveSession(const PracticeSummary& session) override;
    LogProblem lastSession(TrialKind kind, std::optional<PracticeSummary>& out) override;

    const QString& path() const { return path_; }
    // Where a file found damaged during the run was moved; empty otherwise.
    const QString& movedAside() const { return movedAside_; }

private:
    SqliteLogStore(QString path, QString connection);
    LogProblem failed(LogProblem problem);
    // The rows in the order given (our own SQL text), at most `limit` of them.
    // Every row but those of `exceptRun`, when one is given.
    LogProblem readRows(const QString& order, std::optional<int> limit, std::vector<LoggedTrial>& out,
                        const QString& exceptRun = {});
    LogProblem readSummaries(std::vector<TrialSummary>& out, const QString& exceptRun);

    QString path_;
    QString connection_;
    QString movedAside_;
};

// The renamed copy of a damaged file: "NAME.damaged-YYYYMMDD-HHMMSS", with a
// counter added if that name is taken. Its WAL files move along. Empty if the
// file could not be moved.
QString moveAside(const QString& path);

} // namespace hn::training
