#include "drills/sound_cues.h"

namespace hn {

SoundCues::SoundCues(Game& game) : game_(game)
{
    game.events.itemShown.push_back([this] { itemShown(); });
    game.events.trialScored.push_back([this](const ScoredTrial& trial) { trialScored(trial); });
}

void SoundCues::setEnabled(bool on)
{
    enabled_ = on;
    if (!on) withdrawAhead();
}

void SoundCues::play(Cue cue, double inMs)
{
    if (!enabled_ || !game_.services.sound) return;
    if (inMs > 0)
        game_.services.sound->playIn(cue, inMs);
    else
        game_.services.sound->play(cue);
}

double SoundCues::leadMs() const
{
    return game_.services.sound ? game_.services.sound->leadMs() : 0;
}

void SoundCues::withdrawAhead()
{
    if (game_.services.sound) game_.services.sound->withdrawAhead();
}

void SoundCues::itemShown()
{
    // Only the numbers of flash arithmetic are ticked; pictures and words come silently.
    if (game_.state.memory.anzan && game_.controls().inMode(Mode::Words)) play(Cue::Tick);
}

void SoundCues::trialScored(const ScoredTrial& trial)
{
    // The drill chimes for itself, from its own verdict.
    if (trial.kind != TrialKind::Drill) play(trial.success ? Cue::Right : Cue::Wrong);
}

} // namespace hn
