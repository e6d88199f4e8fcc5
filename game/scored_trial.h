#pragma once
// One scoring of a trial, as the additions beside the windows (the training
// log, adaptive training) see it. A trial scored again (the answer button
// pressed twice, a corrected self-score) is reported again with its number.

#include "game/trial_kind.h"

#include <QString>

#include <cstdint>

namespace hn {

struct ScoredTrial {
    int64_t trial = 0; // the trial's number in this run
    TrialKind kind = TrialKind::Number;
    int itemCount = 0;    // k
    int displayMs = 0;    // t
    int peekMs = 0;       // t2
    int correct = 0;      // items right; in flash arithmetic 1 when the total is right
    bool success = false; // every item right; in flash arithmetic the total right
    QString player;       // the name in the record
    QString record;       // the record as added to the score list, without its number

    bool operator==(const ScoredTrial&) const = default;
};

} // namespace hn
