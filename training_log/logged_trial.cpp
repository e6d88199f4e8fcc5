#include "training_log/logged_trial.h"

#include <algorithm>
#include <array>
#include <limits>

namespace hn::training {

namespace {

const std::array<QString, kTrialModeCount>& names()
{
    static const std::array<QString, kTrialModeCount> all = {QStringLiteral("number"), QStringLiteral("picture"),
                                                             QStringLiteral("word"), QStringLiteral("flash")};
    return all;
}

int16_t narrow(int value)
{
    return static_cast<int16_t>(
        std::clamp<int>(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

} // namespace

QString modeName(TrialMode mode)
{
    return names()[static_cast<size_t>(mode)];
}

std::optional<TrialMode> modeFromName(QStringView name)
{
    for (size_t i = 0; i < names().size(); ++i)
        if (names()[i] == name) return static_cast<TrialMode>(i);
    return std::nullopt;
}

TrialSummary summaryOf(const LoggedTrial& trial)
{
    TrialSummary s;
    s.playedAtMs = trial.playedAtMs;
    s.displayMs = trial.displayMs;
    s.itemCount = narrow(trial.itemCount);
    s.correct = narrow(trial.correct);
    s.mode = trial.mode;
    s.success = trial.success;
    return s;
}

} // namespace hn::training
