#pragma once
// One practice session (記録 → 練習メニュー) as it ended: what the summary
// shows and what the next session of the same kind is compared with. The
// hub holds it because the session that counts it and the log that keeps it
// are rooms that never see each other.

#include "game/trial_kind.h"

#include <cstdint>

namespace hn {

struct PracticeSummary {
    TrialKind kind = TrialKind::Number;
    int64_t startedAtMs = 0; // UTC milliseconds since 1970
    int64_t durationMs = 0;  // from the start to the last scoring
    int trials = 0;
    int successes = 0;  // trials right as a whole
    int itemsShown = 0; // in flash arithmetic and the drill, one a trial: the total
    int itemsRight = 0;
    int longestSpan = 0; // the most items (terms in the drill) of a trial right as a whole

    double accuracy() const { return itemsShown > 0 ? double(itemsRight) / itemsShown : 0.0; }
    bool operator==(const PracticeSummary&) const = default;
};

} // namespace hn
