#include "engine/score_list.h"

#include "game/game.h"
#include "game/numbers.h"

#include <cmath>
#include <limits>

namespace hn {

double roundHalfEven(double x)
{
    const double down = std::floor(x);
    const double rest = x - down;
    if (rest < 0.5) return down;
    if (rest > 0.5) return down + 1;
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

void appendScoreRecord(Game& g)
{
    TestState& s = g.state.test;
    // A run that reaches the last record number keeps it for every later
    // record: a negative number would break the list's order far worse.
    if (s.ban < std::numeric_limits<int16_t>::max()) ++s.ban;
    // The list starts in a block of its own pages, with room for some twelve
    // thousand records, so that it is not copied from block to block as it
    // grows, leaving the outgrown blocks behind in the heap. Pages the list
    // has not reached yet take no memory.
    constexpr qsizetype kFirstBlock = 512 * 1024;
    if (s.Itiran.capacity() < kFirstBlock) s.Itiran.reserve(kFirstBlock);
    s.Itiran += QStringLiteral("\r\n") + numberText(int32_t{s.ban}) + u',' + s.seiseki;
}

void announceScoredTrial(Game& g, TrialKind kind, int correct, bool success)
{
    if (g.events.trialScored.empty()) return;
    const TestState& s = g.state.test;
    ScoredTrial trial;
    trial.trial = g.state.trialsStarted;
    trial.kind = kind;
    trial.itemCount = s.k;
    trial.displayMs = s.t;
    trial.peekMs = s.t2;
    trial.correct = correct;
    trial.success = success;
    trial.player = s.mumei;
    trial.record = s.seiseki;
    // A count the player changed by hand after the program entered its own is the player's.
    if (g.state.answerCheck.method != AnswerMethod::SelfScored && g.state.answerCheck.count == correct)
        trial.check = g.state.answerCheck;
    for (const auto& listener : g.events.trialScored)
        listener(trial);
}

} // namespace hn
