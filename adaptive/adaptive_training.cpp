#include "adaptive/adaptive_training.h"

namespace hn {

AdaptiveTraining::AdaptiveTraining(Game& game) : game_(game)
{
    game.events.startPressed.push_back([this] { startPressed(); });
    game.events.trialScored.push_back([this](const ScoredTrial& trial) { trialScored(trial); });
}

namespace {

QString levelText(Level level)
{
    return QStringLiteral("%1個・%2秒").arg(level.count).arg(QString::number(level.displayMs / 1000.0, 'f', 1));
}

} // namespace

void AdaptiveTraining::setEnabled(bool on)
{
    if (on && !enabled_) staircase_.restart(level());
    enabled_ = on;
    if (changed) changed();
}

QString AdaptiveTraining::statusText() const
{
    if (!enabled_) return {};
    QString next;
    switch (staircase_.next()) {
    case Staircase::Next::Harder:
        next = QStringLiteral("次で上がる");
        break;
    case Staircase::Next::Easier:
        next = QStringLiteral("次で下がる");
        break;
    case Staircase::Next::Same:
        next = QStringLiteral("あと%1回正解で上がる").arg(staircase_.successesToHarder());
        break;
    }
    return QStringLiteral("自動調整 ") + levelText(level()) + QStringLiteral("（") + next + QStringLiteral("）");
}

Level AdaptiveTraining::level() const
{
    const PlayerControls controls = game_.controls();
    return {controls.countBar().value(), controls.timeBar().value()};
}

void AdaptiveTraining::startPressed()
{
    if (!enabled_) return;
    const Level before = level();
    const Level next = staircase_.step(before);
    const PlayerControls controls = game_.controls();
    // Each assignment raises the scroll bar's Change when it moves the value,
    // and assigning the value it already has raises nothing.
    controls.countBar().setValue(next.count);
    controls.timeBar().setValue(next.displayMs);
    if (next != before && moved) {
        const bool harder = next.count > before.count || next.displayMs < before.displayMs;
        moved(QStringLiteral("自動調整：") + levelText(next) + (harder ? QStringLiteral("に上がりました")
                                                                      : QStringLiteral("に下がりました")));
    }
    if (changed) changed();
}

void AdaptiveTraining::trialScored(const ScoredTrial& trial)
{
    // The drill in its own window keeps its own pace (drills/flash_drill.h).
    if (!enabled_ || trial.kind == TrialKind::Drill) return;
    // A change made since the last look (a drag mid-trial) must start the run
    // of successes afresh before this scoring joins it, not after.
    staircase_.observe(level());
    staircase_.scored(trial.trial, trial.success);
    if (changed) changed();
}

} // namespace hn
