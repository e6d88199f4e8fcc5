#pragma once
// What kind of trial was played, one type from the verdict to the training
// log. Names exist only where a kind is stored or exported
// (training_log/logged_trial.h); a kind added here gets its name there and
// its label in the log window.

#include <cstdint>

namespace hn {

enum class TrialKind : uint8_t {
    Number,  // digits on the board, checked cell by cell
    Picture, // pictures one after another, self-scored
    Word,    // words one after another, self-scored
    Flash,   // numbers one after another, summed
    Drill,   // the flash-arithmetic drill in its own window: terms, digits and seconds
};
inline constexpr int kTrialKindCount = 5;

} // namespace hn
