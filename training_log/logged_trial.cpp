/*
 * Turns trial kinds and answer methods into the text the log stores and back again, and shrinks a
 * LoggedTrial to the TrialSummary the statistics read. kindName indexes names() by the enum's
 * value, so the array must stay in TrialKind's order.
 */
#include "training_log/logged_trial.h"

#include <algorithm>
#include <array>
#include <limits>

namespace hn::training {

namespace {

// In the order of TrialKind.
const std::array<QString, kTrialKindCount>& names()
{
    static const std::array<QString, kTrialKindCount> all = {QStringLiteral("number"), QStringLiteral("picture"),
                                                             QStringLiteral("word"), QStringLiteral("flash"),
                                                             QStringLiteral("drill")};
    return all;
}

int16_t narrow(int value)
{
    // Counts outside the int16 range are clamped rather than wrapped: 40000 becomes 32767 and
    // -40000 becomes -32768.
    return static_cast<int16_t>(
        std::clamp<int>(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

} // namespace

QString kindName(TrialKind kind)
{
    // The kind must be one of the kTrialKindCount values listed in names().
    return names()[static_cast<size_t>(kind)];
}

std::optional<TrialKind> kindFromName(QStringView name)
{
    // The match is exact and case-sensitive. Unknown text gives nullopt, which readRow treats as a
    // row to leave out.
    for (size_t i = 0; i < names().size(); ++i)
        if (names()[i] == name) return static_cast<TrialKind>(i);
    return std::nullopt;
}

QString answerName(AnswerMethod method)
{
    switch (method) {
    case AnswerMethod::Typed:
        return QStringLiteral("typed");
    case AnswerMethod::Chosen:
        return QStringLiteral("chosen");
    case AnswerMethod::SelfScored:
        // A self-score has no name: it falls out of the switch to an empty string, which
        // answerFromName reads back as SelfScored, just as it does any unknown text.
        break;
    }
    return {};
}

AnswerMethod answerFromName(QStringView name)
{
    if (name == u"typed") return AnswerMethod::Typed;
    if (name == u"chosen") return AnswerMethod::Chosen;
    return AnswerMethod::SelfScored;
}

TrialSummary summaryOf(const LoggedTrial& trial)
{
    TrialSummary s;
    s.playedAtMs = trial.playedAtMs;
    s.displayMs = trial.displayMs;
    // Only itemCount and correct are narrowed to int16; displayMs and the time are copied as they
    // are.
    s.itemCount = narrow(trial.itemCount);
    s.correct = narrow(trial.correct);
    s.kind = trial.kind;
    s.success = trial.success;
    return s;
}

} // namespace hn::training
