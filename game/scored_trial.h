#pragma once
// One scoring of a trial, as the additions beside the windows (the training
// log, adaptive training) see it. A trial scored again (the answer button
// pressed twice, a corrected self-score) is reported again with its number.

#include "game/trial_kind.h"

#include <QString>

#include <cstdint>

namespace hn {

// How picture and word trials are answered: the player's own count (the
// default, as the windows define it), the words typed and checked by the
// program, or the pictures seen picked out from others.
enum class AnswerMethod : uint8_t { SelfScored, Typed, Chosen };

// What the program found when it checked an answer itself. The count it
// found goes into the self-score box as the player would type it; a scoring
// whose count differs was corrected by hand and counts as self-scored.
struct AnswerCheck {
    AnswerMethod method = AnswerMethod::SelfScored;
    int count = 0;      // the count entered: words matched, or hits less false picks
    int unmatched = 0;  // typed words that matched no shown word
    int hits = 0;       // pictures picked that were shown
    int falsePicks = 0; // pictures picked that were not

    bool operator==(const AnswerCheck&) const = default;
};

struct ScoredTrial {
    int64_t trial = 0; // the trial's number in this run
    TrialKind kind = TrialKind::Number;
    int itemCount = 0;    // k; in the drill its terms
    int displayMs = 0;    // t; in the drill the time it really used for all its terms
    int peekMs = 0;       // t2
    int correct = 0;      // items right; in flash arithmetic and the drill 1 when the total is right
    bool success = false; // every item right; in flash arithmetic and the drill the total right
    QString player;       // the name in the record
    QString record;       // the record as added to the score list, without its number
    AnswerCheck check;    // how the count was found; self-scored unless the program checked it
    int digits = 0;       // in the drill, the digits of each number

    bool operator==(const ScoredTrial&) const = default;
};

} // namespace hn
