/*
 * Picture and word rows go into one of two shares, depending on whether their recorded answer
 * method is anything but SelfScored; rows of other kinds are skipped.
 */
#include "training_log/scorer_split.h"

namespace hn::training {

bool checkedByProgram(const LoggedTrial& trial)
{
    return trial.check.method != AnswerMethod::SelfScored;
}

ScorerSplit splitByScorer(const std::vector<LoggedTrial>& rows)
{
    ScorerSplit split;
    for (const LoggedTrial& t : rows) {
        if (!selfScorable(t.kind)) continue;
        ScorerShare& share = checkedByProgram(t) ? split.checked : split.selfScored;
        ++share.trials;
        share.itemsShown += t.itemCount;
        // Totals are summed across trials before dividing, so a long trial weighs more in the
        // accuracy than a short one.
        share.itemsRight += t.correct;
    }
    return split;
}

} // namespace hn::training
