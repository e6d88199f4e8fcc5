#include "training_log/trial_log.h"

#include "game/game.h"

#include <QFileInfo>
#include <QUuid>

namespace hn::training {

TrainingLog::TrainingLog(Game& game)
    : game_(game), self_(std::make_shared<TrainingLog*>(this)),
      runId_(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    // The game keeps its listeners for its whole life; the log may go first.
    std::weak_ptr<TrainingLog*> alive = self_;
    game.events.trialScored.push_back([alive](const ScoredTrial& trial) {
        if (auto log = alive.lock()) (*log)->scored(trial);
    });
}

TrainingLog::~TrainingLog() = default;

void TrainingLog::attach(std::unique_ptr<TrialLogStore> store, LogProblem problem, QString movedAside)
{
    store_ = std::move(store);
    problem_ = problem;
    movedAside_ = std::move(movedAside);
    if (changed) changed();
}

void TrainingLog::setKeeping(bool keep)
{
    keeping_ = keep;
}

void TrainingLog::reportProblem(LogProblem problem)
{
    if (problem == LogProblem::None || problem_ != LogProblem::None) return;
    problem_ = problem;
    if (changed) changed();
}

QString TrainingLog::message() const
{
    if (problem_ != LogProblem::None) return problemMessage(problem_);
    if (!movedAside_.isEmpty())
        return QStringLiteral("記録ファイルが壊れていたので、「%1」という名前で残し、新しい記録を始めました。")
            .arg(QFileInfo(movedAside_).fileName());
    return {};
}

void TrainingLog::scored(const ScoredTrial& scored)
{
    if (!writing()) return;
    LoggedTrial row;
    static_cast<ScoredTrial&>(row) = scored;
    row.runId = runId_;
    row.playedAtMs = game_.services.wallClock ? game_.services.wallClock->nowUtcMs() : 0;
    // The drill's own window shows its numbers, which the main window's meter never sees.
    if (measuredShownMs && row.kind != TrialKind::Drill) row.shownMs = measuredShownMs();
    if (row.kind != TrialKind::Number && row.kind != TrialKind::Drill)
        row.source = wordsGenerated && wordsGenerated() ? QStringLiteral("generated")
                     : game_.state.test.Swithlst        ? QStringLiteral("own")
                                                        : QStringLiteral("builtin");
    const LogProblem problem = store_->save(row);
    if (problem != LogProblem::None) {
        reportProblem(problem);
        return;
    }
    summaries_.record(row);
    if (changed) changed();
}

void TrainingLog::catchUp()
{
    if (!store_ || reading_) return;
    if (summaries_.read()) {
        int64_t last = 0;
        if (store_->lastRowId(runId_, last) != LogProblem::None || last == summaries_.lastRowId()) return;
    }
    if (readInBackground) {
        reading_ = true;
        readInBackground(runId_, kRecentTrials);
        return;
    }
    LogSnapshot snapshot;
    const LogProblem problem = store_->readSnapshot(runId_, kRecentTrials, snapshot);
    snapshotRead(problem, std::move(snapshot));
}

void TrainingLog::snapshotRead(LogProblem problem, LogSnapshot snapshot)
{
    reading_ = false;
    if (problem != LogProblem::None) {
        // The window shows what it has, beside the message; it does not wait for a read that will not come.
        if (!summaries_.read()) summaries_.setOthers({});
        reportProblem(problem);
        return;
    }
    summaries_.setOthers(std::move(snapshot));
}

LogProblem TrainingLog::deleteAll()
{
    if (!store_) return LogProblem::None;
    const LogProblem problem = store_->deleteAll();
    if (problem != LogProblem::None) {
        reportProblem(problem);
        return problem;
    }
    summaries_.clear();
    return problem;
}

} // namespace hn::training
