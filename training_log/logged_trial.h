#pragma once
// One trial as the training log keeps it: a row of the log, and the lean
// summary of it that the statistics read.

#include "game/scored_trial.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace hn::training {

// The names the log stores and exports ("number", "picture", "word",
// "flash", "drill"): the one place a trial's kind becomes text and back.
QString kindName(TrialKind kind);
std::optional<TrialKind> kindFromName(QStringView name);
// How the count was found, as stored and exported: "typed", "chosen", or
// empty for the player's own score; any other text reads as the player's.
QString answerName(AnswerMethod method);
AnswerMethod answerFromName(QStringView name);

// The scoring as the game announced it, and what the log adds to it. A run
// of the program and the trial's number in it (`trial`) name the row, so
// that a trial scored again replaces its own row and nothing else.
struct LoggedTrial : ScoredTrial {
    QString runId;
    int64_t playedAtMs = 0;        // when it was scored, UTC milliseconds since 1970
    std::optional<double> shownMs; // measured on screen; only the real program measures it
    QString source;                // "builtin", "own" or (numbers made up) "generated"; empty for digits

    bool operator==(const LoggedTrial&) const = default;
};

// What the statistics need of a row, small enough to hold every trial ever
// played without a thought.
struct TrialSummary {
    int64_t playedAtMs = 0;
    int32_t displayMs = 0;
    int16_t itemCount = 0;
    int16_t correct = 0;
    TrialKind kind = TrialKind::Number;
    bool success = false;
};

TrialSummary summaryOf(const LoggedTrial& trial);

// Flash arithmetic and the drill are right or wrong as a whole: one total.
constexpr bool judgedAsAWhole(TrialKind kind)
{
    return kind == TrialKind::Flash || kind == TrialKind::Drill;
}

} // namespace hn::training
