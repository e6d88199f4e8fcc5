#pragma once
// The long training log the benchmarks play against: 200 trials a day, 20 s
// apart, every day for years, as a player who trains daily (1,000,000 trials
// are some 5,000 days), in every mode at four display times. The log is
// filled through a plain connection in one transaction, as fast as SQLite
// goes, so that the figures are about the program, not the filling.

#include "training_log/logged_trial.h"

#include <QString>

#include <cstdint>
#include <random>

namespace bench {

constexpr int64_t kDayMs = 86'400'000LL;
constexpr int kTrialsADay = 200;

// The log's first day, 10:00 UTC.
int64_t logStartMs();
// The day after the last of a log of `trials` trials: when the benchmark plays.
int64_t dayAfterLog(int trials);

// The `number`th trial of the log, scored at `at`.
hn::training::LoggedTrial sampleTrial(std::mt19937& random, int64_t number, int64_t at);

// Makes a log of the program's current layout at `path` (and its folder) and
// fills it with `trials` trials; the program's opening then works out their
// sums, as it does for a log of the layout before them. Returns how long that
// took (ms). Needs a QCoreApplication, for Qt SQL's driver.
double fillLog(const QString& path, int trials);

} // namespace bench
