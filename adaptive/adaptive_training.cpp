#include "adaptive/adaptive_training.h"

namespace hn {

AdaptiveTraining::AdaptiveTraining(Game& game) : game_(game)
{
    game.events.startPressed.push_back([this] { startPressed(); });
    game.events.trialScored.push_back([this](const ScoredTrial& trial) { trialScored(trial); });
}

void AdaptiveTraining::setEnabled(bool on)
{
    if (on && !enabled_) staircase_.restart(level());
    enabled_ = on;
}

Level AdaptiveTraining::level() const
{
    const PlayerControls controls = game_.controls();
    return {controls.countBar().value(), controls.timeBar().value()};
}

void AdaptiveTraining::startPressed()
{
    if (!enabled_) return;
    const Level next = staircase_.step(level());
    const PlayerControls controls = game_.controls();
    // Each assignment raises the scroll bar's Change when it moves the value,
    // and assigning the value it already has raises nothing.
    controls.countBar().setValue(next.count);
    controls.timeBar().setValue(next.displayMs);
}

void AdaptiveTraining::trialScored(const ScoredTrial& trial)
{
    // The drill in its own window keeps its own pace (drills/flash_drill.h).
    if (!enabled_ || trial.kind == TrialKind::Drill) return;
    // A change made since the last look (a drag mid-trial) must start the run
    // of successes afresh before this scoring joins it, not after.
    staircase_.observe(level());
    staircase_.scored(trial.trial, trial.success);
}

} // namespace hn
