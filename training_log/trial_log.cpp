#include "training_log/trial_log.h"

#include "game/game.h"

#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <chrono>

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

void TrainingLog::attach(std::unique_ptr<TrialLogStore> store, LogOpening opening)
{
    store_ = std::move(store);
    writesLater_ = store_ && store_->progress().has_value();
    opened_ = !writesLater_;
    opening_ = std::move(opening);
    if (opening_.problem != LogProblem::None && !passes(opening_.problem)) problem_ = opening_.problem;
    update();
    if (changed) changed();
}

void TrainingLog::setKeeping(bool keep, QString why)
{
    keeping_ = keep;
    keepingWhy_ = keep ? QString() : std::move(why);
}

void TrainingLog::stop(LogProblem problem)
{
    problem_ = problem;
    waiting_ = LogProblem::None;
    lost_ += static_cast<int64_t>(unsaved_.size());
    unsaved_.clear();
}

void TrainingLog::reportProblem(LogProblem problem)
{
    // A read that met a lock loses nothing; it is tried again later.
    if (problem == LogProblem::None || passes(problem) || problem_ != LogProblem::None) return;
    stop(problem);
    if (changed) changed();
}

bool TrainingLog::takeNews()
{
    if (!store_) return false;
    bool news = false;
    if (writesLater_) {
        const std::optional<WriteProgress> p = store_->progress();
        if (!p) return false;
        if (p->opened && (!opened_ || p->opening != opening_)) {
            opened_ = true;
            opening_ = p->opening;
            news = true;
        }
        // The store writes the trials in the order it was given them.
        for (; written_ < p->written && !unsaved_.empty(); ++written_) {
            summaries_.record(unsaved_.front());
            unsaved_.pop_front();
            news = true;
        }
        written_ = p->written;
        if (p->stopped != LogProblem::None && problem_ == LogProblem::None) {
            stop(p->stopped);
            news = true;
        }
        if (problem_ == LogProblem::None && p->waiting != waiting_) {
            waiting_ = p->waiting;
            news = true;
        }
        return news;
    }
    // A store that writes on the spot: what waits out a pause is tried again, in order.
    while (!unsaved_.empty() && problem_ == LogProblem::None) {
        const LogProblem problem = store_->save(unsaved_.front());
        if (problem == LogProblem::None) {
            summaries_.record(unsaved_.front());
            unsaved_.pop_front();
            news = true;
        } else if (passes(problem)) {
            news = news || waiting_ != problem;
            waiting_ = problem;
            return news;
        } else {
            stop(problem);
            return true;
        }
    }
    if (waiting_ != LogProblem::None) {
        waiting_ = LogProblem::None;
        news = true;
    }
    return news;
}

void TrainingLog::update()
{
    if (takeNews() && changed) changed();
}

QString TrainingLog::message() const
{
    QStringList parts;
    const bool unmovable = !opening_.damaged.isEmpty() && opening_.movedAside.isEmpty();
    if (unmovable) {
        const QFileInfo file(opening_.damaged);
        parts << QStringLiteral("記録ファイル「%1」は壊れていますが、名前を変えて残すことができなかったので、"
                                "そのままにしてあります（フォルダー「%2」に書き込めないようです）。"
                                "新しい記録も始められないので、この回の記録は残しません。"
                                "フォルダーに書き込めるようにするまで、起動するたびに同じことになります。")
                     .arg(file.fileName(), file.absolutePath());
    } else if (!opening_.movedAside.isEmpty()) {
        const QString aside = QFileInfo(opening_.movedAside).fileName();
        const int64_t rescued = opening_.rescued;
        QString what;
        if (opening_.damagedTrials && rescued >= *opening_.damagedTrials && rescued > 0)
            what =
                QStringLiteral("記録ファイルの一部が壊れていたので、すべての試行（%1回分）を新しい記録に移しました。")
                    .arg(rescued);
        else if (opening_.damagedTrials && *opening_.damagedTrials > 0)
            what = QStringLiteral(
                       "記録ファイルが壊れていたので、%1回分の試行のうち、読み出せた%2回分を新しい記録に移しました。")
                       .arg(*opening_.damagedTrials)
                       .arg(rescued);
        else if (rescued > 0)
            what = QStringLiteral("記録ファイルが壊れていたので、読み出せた%1回分の試行を新しい記録に移しました"
                                  "（ほかの試行は読み出せませんでした）。")
                       .arg(rescued);
        else
            what =
                QStringLiteral("記録ファイルが壊れていて、試行を一つも読み出せなかったので、新しい記録を始めました。");
        parts << what + QStringLiteral("壊れたファイルは「%1」という名前で、手を付けずに残してあります。").arg(aside);
    }
    if (problem_ != LogProblem::None && !(unmovable && problem_ == LogProblem::Damaged)) {
        QString text = problemMessage(problem_);
        if (lost_ > 0) text += QStringLiteral("（この回の%1回分の試行は残せませんでした。）").arg(lost_);
        parts << text;
    }
    if (waiting_ != LogProblem::None)
        parts << (unsaved_.empty() ? QString()
                                   : QStringLiteral("%1回分の試行をまだ保存していません。").arg(unsaved_.size())) +
                     problemMessage(waiting_);
    if (!keeping_ && !keepingWhy_.isEmpty()) parts << keepingWhy_;
    return parts.join(u'\n');
}

bool TrainingLog::troubled() const
{
    return problem_ != LogProblem::None || waiting_ != LogProblem::None || !opening_.damaged.isEmpty() ||
           (!keeping_ && !keepingWhy_.isEmpty());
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
    if (writesLater_) {
        const LogProblem problem = store_->save(row);
        if (problem != LogProblem::None) {
            ++lost_;
            update();
            reportProblem(problem);
            return;
        }
    }
    // Counted once it is in the file; until then it waits here, in order.
    unsaved_.push_back(row);
    update();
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
    // A read that met a lock is tried again at the next catch-up.
    if (passes(problem)) return;
    if (problem != LogProblem::None) {
        // The window shows what it has, beside the message; it does not wait for a read that will not come.
        if (!summaries_.read()) summaries_.setOthers({});
        reportProblem(problem);
        return;
    }
    summaries_.setOthers(std::move(snapshot));
}

const TrialTally& TrainingLog::tally(const QTimeZone& zone)
{
    if (!tally_ || tally_->zone() != zone) tally_.emplace(TrainingCalendar(zone));
    // The figures worked out where the file was read move in, rather than
    // being copied: a long log's take megabytes.
    if (const auto& others = summaries_.othersTally(); others && others->zone() == zone && !tally_->follows(summaries_))
        tally_->takeOver(summaries_.takeOthersTally(), summaries_);
    tally_->follow(summaries_);
    return *tally_;
}

LogProblem TrainingLog::deleteAll()
{
    if (!store_) return LogProblem::None;
    // The trials that wait out a pause would come back after the deletion.
    if (waiting_ != LogProblem::None && !unsaved_.empty()) return waiting_;
    // The store writes what it was given first: those trials go too.
    const LogProblem problem = store_->deleteAll();
    if (problem != LogProblem::None) {
        reportProblem(problem);
        return problem;
    }
    takeNews();
    summaries_.clear();
    return problem;
}

TrainingLog::Leftover TrainingLog::finish(const std::function<bool(int64_t waitedMs)>& waiting)
{
    using Clock = std::chrono::steady_clock;
    update();
    const Clock::time_point start = Clock::now();
    Clock::time_point lastNews = start;
    while (store_ && !unsaved_.empty() && problem_ == LogProblem::None) {
        const Clock::time_point now = Clock::now();
        if (now - lastNews >= std::chrono::milliseconds(kGiveUpMs)) break;
        if (waiting && !waiting(std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count())) break;
        store_->awaitProgress(100);
        if (takeNews()) {
            lastNews = Clock::now();
            if (changed) changed();
        }
    }
    Leftover left;
    left.why = waiting_ != LogProblem::None ? waiting_ : problem_;
    if (store_ && !unsaved_.empty()) {
        // No write may slip in after the player was told a trial was lost.
        store_->stopWriting();
        const std::optional<WriteProgress> p = store_->progress();
        const auto written = static_cast<size_t>(std::max<int64_t>(0, (p ? p->written : written_) - written_));
        if (written < unsaved_.size())
            left.trials.assign(unsaved_.begin() + static_cast<std::ptrdiff_t>(written), unsaved_.end());
        // A write under way when the player stopped waiting tells why it failed.
        if (p && p->stopped != LogProblem::None && left.why == LogProblem::None) left.why = p->stopped;
        if (takeNews() && changed) changed();
    }
    return left;
}

} // namespace hn::training
