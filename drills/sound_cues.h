#pragma once
// The sound cues (設定 → 音): a beep at each step of the drill's countdown, a
// short tick at each number's onset in the drill and in flash arithmetic, and
// a chime for a right or a wrong answer. Off by default, so the game stays
// silent unless the player asks; plays through the game's sound service,
// which is silent where the machine has no sound.

#include "game/game.h"

namespace hn {

class SoundCues {
public:
    // Listens to `game` from now on; the game's events must not be raised
    // once this object is gone.
    explicit SoundCues(Game& game);
    SoundCues(const SoundCues&) = delete;
    SoundCues& operator=(const SoundCues&) = delete;

    // Switched off, the cues handed in ahead are withdrawn too.
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }
    // Plays `cue` if the cues are on, `inMs` from now; the drill hands its
    // cues in here.
    void play(Cue cue, double inMs = 0);
    // How long ahead the sound wants a cue; 0 without sound.
    double leadMs() const;
    // Forgets the cues handed in ahead that have not begun to play.
    void withdrawAhead();

private:
    void itemShown();
    void trialScored(const ScoredTrial& trial);

    Game& game_;
    bool enabled_ = false;
};

} // namespace hn
