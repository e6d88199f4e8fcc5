#pragma once
// One trial as the training log keeps it: a row of the log, and the lean
// summary of it that the statistics read.

#include <QString>

#include <cstdint>
#include <optional>

namespace hn::training {

enum class TrialMode : uint8_t { Number, Picture, Word, Flash };
constexpr int kTrialModeCount = 4;

// The names the log stores ("number", "picture", "word", "flash").
QString modeName(TrialMode mode);
std::optional<TrialMode> modeFromName(QStringView name);

struct LoggedTrial {
    // A run of the program and the trial's number in it name the row, so
    // that a trial scored again replaces its own row and nothing else.
    QString runId;
    int64_t trial = 0;
    int64_t playedAtMs = 0; // when it was scored, UTC milliseconds since 1970
    TrialMode mode = TrialMode::Number;
    int itemCount = 0;
    int displayMs = 0;
    int peekMs = 0;
    int correct = 0;
    bool success = false;
    QString player;
    QString record;
    std::optional<double> shownMs; // measured on screen; only the real program measures it
    QString source;                // "builtin" or "own" for pictures and words; empty for digits

    bool operator==(const LoggedTrial&) const = default;
};

// What the statistics need of a row, small enough to hold every trial ever
// played without a thought.
struct TrialSummary {
    int64_t playedAtMs = 0;
    int32_t displayMs = 0;
    int16_t itemCount = 0;
    int16_t correct = 0;
    TrialMode mode = TrialMode::Number;
    bool success = false;
};

TrialSummary summaryOf(const LoggedTrial& trial);

} // namespace hn::training
