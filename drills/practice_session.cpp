/*
 * Runs a practice session by listening to the game's scorings. begin fixes the plan, clears the
 * summary and the stored trials, and for the kinds the main window plays it sets the mode, count
 * bar and time bar as a player would. Each scoring of the plan's kind then goes through scored.
 * scored rebuilds the whole summary from the stored trials and ends the session once the trial
 * count or the time is reached. summaryText turns a finished summary into the player's text and
 * compares it with the previous one.
 */
#include "drills/practice_session.h"

#include "forms/player.h"
#include "game/player_controls.h"

#include <algorithm>
#include <cmath>

namespace hn {

namespace {

// The main window's mode for a kind it plays; the drill has a window of its own.
std::optional<Mode> modeOf(TrialKind kind)
{
    // Flash and Drill give no mode, so begin leaves the main window's settings untouched for them.
    switch (kind) {
    case TrialKind::Number:
        return Mode::Numbers;
    case TrialKind::Picture:
        return Mode::Pictures;
    case TrialKind::Word:
        return Mode::Words;
    case TrialKind::Flash:
    case TrialKind::Drill:
        break;
    }
    return std::nullopt;
}

QString percent(double fraction)
{
    // The fraction is rounded to a whole percent, so 0.456 gives 「46%」.
    return QString::number(std::lround(fraction * 100)) + QStringLiteral("%");
}

QString duration(int64_t ms)
{
    // Rounds to the nearest second: 59 499 ms gives 「59秒」, while 59 600 ms gives 60 s, shown as
    // 「1分0秒」.
    const int64_t seconds = (ms + 500) / 1000;
    return seconds >= 60 ? QStringLiteral("%1分%2秒").arg(seconds / 60).arg(seconds % 60)
                         : QStringLiteral("%1秒").arg(seconds);
}

// A change with its sign, as 「+3」 or 「-1」, and 「±0」 for none.
QString signedChange(int64_t change, const QString& unit = {})
{
    if (change == 0) return QStringLiteral("±0") + unit;
    // A negative change already carries its minus from QString::number, so only a positive one
    // gets a sign added.
    return (change > 0 ? QStringLiteral("+") : QString()) + QString::number(change) + unit;
}

} // namespace

PracticeSession::PracticeSession(Game& game) : game_(game)
{
    game.events.trialScored.push_back([this](const ScoredTrial& trial) { scored(trial); });
}

int64_t PracticeSession::now() const
{
    // Without a wall clock every reading is 0, so the start time and durations are all 0.
    return game_.services.wallClock ? game_.services.wallClock->nowUtcMs() : 0;
}

void PracticeSession::begin(const PracticePlan& plan)
{
    plan_ = plan;
    plan_.trials = std::max(plan.trials, 0);
    plan_.minutes = std::max(plan.minutes, 0);
    // Negative counts become 0, and a plan with neither trials nor minutes ends after one trial.
    if (plan_.trials == 0 && plan_.minutes == 0) plan_.trials = 1;
    summary_ = {};
    summary_.kind = plan.kind;
    summary_.startedAtMs = now();
    trials_.clear();
    running_ = true;
    if (const std::optional<Mode> mode = modeOf(plan.kind)) {
        const PlayerControls controls = game_.controls();
        player::click(controls.modeButton(*mode));
        player::drag(controls.countBar(), plan.count);
        player::drag(controls.timeBar(), plan.displayMs);
    }
    if (progressed) progressed();
}

void PracticeSession::finish()
{
    // The guard means finished is told only once for each session begun.
    if (!running_) return;
    running_ = false;
    if (finished) finished(summary_);
}

void PracticeSession::scored(const ScoredTrial& trial)
{
    // Scorings of other kinds, and those that come after the session ends, are ignored.
    if (!running_ || trial.kind != plan_.kind) return;
    trials_[trial.trial] = trial;
    PracticeSummary s;
    s.kind = plan_.kind;
    s.startedAtMs = summary_.startedAtMs;
    s.durationMs = std::max<int64_t>(now() - s.startedAtMs, 0);
    // A flash or drill trial counts as one item, right only when it succeeded. A number trial of 6
    // items with 4 correct adds 6 shown and 4 right.
    const bool asAWhole = plan_.kind == TrialKind::Flash || plan_.kind == TrialKind::Drill;
    for (const auto& [number, t] : trials_) {
        ++s.trials;
        s.successes += t.success ? 1 : 0;
        s.itemsShown += asAWhole ? 1 : t.itemCount;
        s.itemsRight += asAWhole ? (t.success ? 1 : 0) : t.correct;
        if (t.success) s.longestSpan = std::max(s.longestSpan, t.itemCount);
    }
    summary_ = s;
    if (progressed) progressed();
    const bool enoughTrials = plan_.trials > 0 && s.trials >= plan_.trials;
    // The time is checked only when a scoring arrives. With 5 minutes, the first scoring at or
    // after 300 000 ms ends the session.
    const bool timeUp = plan_.trials == 0 && s.durationMs >= int64_t{plan_.minutes} * 60000;
    if (enoughTrials || timeUp) finish();
}

QString PracticeSession::progressText() const
{
    if (!running_) return {};
    if (plan_.trials > 0) return QStringLiteral("練習 %1/%2回").arg(summary_.trials).arg(plan_.trials);
    const int64_t leftMs = std::max<int64_t>(int64_t{plan_.minutes} * 60000 - (now() - summary_.startedAtMs), 0);
    // The minutes left are rounded up, so 61 000 ms left shows 「あと2分」.
    return QStringLiteral("練習 %1回・あと%2分").arg(summary_.trials).arg((leftMs + 59999) / 60000);
}

QString summaryText(const PracticeSummary& now, const std::optional<PracticeSummary>& last)
{
    QString text = QStringLiteral("回数：%1回（正解 %2回）\n正答率：%3\n最長の長さ：%4\nかかった時間：%5")
                       .arg(now.trials)
                       .arg(now.successes)
                       .arg(percent(now.accuracy()))
                       .arg(now.longestSpan)
                       .arg(duration(now.durationMs));
    if (!last) return text + QStringLiteral("\n\nこの種類の練習は初めてです。");
    // The change is in whole points between the rounded percentages: 0.456 against 0.40 gives 46 −
    // 40 = 「+6ポイント」.
    const int64_t accuracyChange = std::lround(now.accuracy() * 100) - std::lround(last->accuracy() * 100);
    return text + QStringLiteral("\n\n前回から：回数 %1、正答率 %2、最長 %3")
                      .arg(signedChange(now.trials - last->trials, QStringLiteral("回")))
                      .arg(signedChange(accuracyChange, QStringLiteral("ポイント")))
                      .arg(signedChange(now.longestSpan - last->longestSpan));
}

} // namespace hn
