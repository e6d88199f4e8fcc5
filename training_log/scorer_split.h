#pragma once
// Picture and word trials are scored either by the player or by the program
// (typed recall, recognition). Their accuracy is worth comparing apart: a
// self-score rests on the player's honesty and arithmetic, a checked one
// does not.

#include "training_log/logged_trial.h"

#include <vector>

namespace hn::training {

struct ScorerShare {
    int trials = 0;
    int itemsShown = 0;
    int itemsRight = 0;
    double accuracy() const { return itemsShown > 0 ? double(itemsRight) / itemsShown : 0.0; }
};

struct ScorerSplit {
    ScorerShare checked;    // the program found the count
    ScorerShare selfScored; // the player typed it
};

// Whether the row is one whose count a player could have scored: a picture or word trial.
constexpr bool selfScorable(TrialKind kind)
{
    return kind == TrialKind::Picture || kind == TrialKind::Word;
}
bool checkedByProgram(const LoggedTrial& trial);

// The picture and word trials among `rows`, split by who scored them.
ScorerSplit splitByScorer(const std::vector<LoggedTrial>& rows);

} // namespace hn::training
