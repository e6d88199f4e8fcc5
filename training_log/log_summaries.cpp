/*
 * Trials read from the file (others_) are held apart from this run's own trials (own_). setOthers
 * and clear replace what was read and bump the generation, which empties the change list. record
 * appends one Change for each trial scored since then. recent merges both sources into a single
 * newest-first list.
 */
#include "training_log/log_summaries.h"

#include <algorithm>

namespace hn::training {

void LogSummaries::setOthers(LogSnapshot snapshot)
{
    others_ = std::move(snapshot);
    read_ = true;
    ++generation_;
    // Earlier changes are dropped, but own_ is kept, so this run's trials still count after a new
    // read.
    changes_.clear();
}

void LogSummaries::record(const LoggedTrial& trial)
{
    Change change{std::nullopt, summaryOf(trial)};
    // ownIndex_ maps a trial number to its slot in own_. A trial scored again overwrites that
    // slot, keeps its first-scored position, and records the old summary in its Change so that it
    // can be taken out again.
    const auto [found, added] = ownIndex_.try_emplace(trial.trial, own_.size());
    if (added) {
        own_.push_back(trial);
    } else {
        change.replaced = summaryOf(own_[found->second]);
        own_[found->second] = trial;
    }
    changes_.push_back(change);
}

void LogSummaries::clear()
{
    others_ = {};
    own_.clear();
    ownIndex_.clear();
    read_ = true;
    ++generation_;
    changes_.clear();
}

std::vector<LoggedTrial> LogSummaries::recent(size_t count) const
{
    // The file lists the newest first and, at the same moment, the row it
    // added last: this run's rows came after every row read from it.
    struct Candidate {
        const LoggedTrial* trial;
        int64_t order; // the higher, the later the row was added
    };
    std::vector<Candidate> all;
    all.reserve(others_.recent.size() + own_.size());
    for (size_t i = 0; i < own_.size(); ++i)
        all.push_back({&own_[i], static_cast<int64_t>(i)});
    for (size_t i = 0; i < others_.recent.size(); ++i)
        all.push_back({&others_.recent[i], -1 - static_cast<int64_t>(i)});
    // Only the first `kept` candidates are put in order; a count of 0 yields an empty list.
    const size_t kept = std::min(count, all.size());
    std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(kept), all.end(),
                      [](const Candidate& a, const Candidate& b) {
                          if (a.trial->playedAtMs != b.trial->playedAtMs)
                              return a.trial->playedAtMs > b.trial->playedAtMs;
                          return a.order > b.order;
                      });
    std::vector<LoggedTrial> rows;
    rows.reserve(kept);
    for (size_t i = 0; i < kept; ++i)
        rows.push_back(*all[i].trial);
    return rows;
}

} // namespace hn::training
