#include "training_log/trial_tally.h"

#include "training_log/log_statistics.h"

#include <algorithm>
#include <climits>

namespace hn::training {

namespace {

// Takes `by` off or adds it to a count, forgetting the entry when it falls to nothing.
template <class Map, class Key> void count(Map& map, const Key& key, int by)
{
    auto found = map.try_emplace(key).first;
    found->second += by;
    if (found->second == 0) map.erase(found);
}

} // namespace

void DayTally::change(const TrialSummary& t, int by)
{
    trials += by;
    auto found = byItems.try_emplace(t.itemCount).first;
    ByItems& items = found->second;
    items.trials += by;
    items.successes += t.success ? by : 0;
    items.right += static_cast<int64_t>(std::clamp<int>(t.correct, 0, std::max<int>(t.itemCount, 0))) * by;
    if (items.trials == 0) byItems.erase(found);
}

std::optional<int> DayTally::longestSpan() const
{
    for (auto it = byItems.rbegin(); it != byItems.rend(); ++it)
        if (it->second.successes > 0) return std::max(it->first, 0);
    return std::nullopt;
}

double DayTally::accuracySum(TrialKind mode) const
{
    double sum = 0;
    for (const auto& [items, tally] : byItems) {
        if (judgedAsAWhole(mode))
            sum += tally.successes;
        else if (items > 0)
            sum += static_cast<double>(tally.right) / items;
    }
    return sum;
}

void TrialTally::change(const TrialSummary& trial, int by)
{
    const int64_t day = calendar_.dayOf(trial.playedAtMs);
    const auto mode = static_cast<size_t>(trial.kind);
    trials_ += by;
    modeTrials_[mode] += by;
    const bool newDay = !perDay_.contains(day);
    count(perDay_, day, by);
    if (newDay || !perDay_.contains(day)) streaks_.reset();
    changeDay(mode, std::nullopt, day, trial, by);
    changeDay(mode, trial.displayMs, day, trial, by);
}

void TrialTally::changeDay(size_t mode, std::optional<int> displayMs, int64_t day, const TrialSummary& trial, int by)
{
    Days& days = displayMs ? modeTimeDays_[mode][*displayMs] : modeDays_[mode];
    DayTally& tally = days[day];
    if (bulk_) {
        tally.change(trial, by);
        return;
    }
    const auto kind = static_cast<TrialKind>(mode);
    // The day's figures leave the ordered bests before it changes, and come back after.
    const auto bestKey = [&] {
        return tally.trials >= kBestDayMinimum ? std::optional(std::pair(tally.accuracySum(kind) / tally.trials, -day))
                                               : std::nullopt;
    };
    if (displayMs) {
        if (auto span = tally.longestSpan()) spans_[mode][*displayMs].erase(spans_[mode][*displayMs].find(*span));
    } else if (auto key = bestKey()) {
        bestDays_[mode].erase(*key);
    }
    tally.change(trial, by);
    if (displayMs) {
        if (auto span = tally.longestSpan()) spans_[mode][*displayMs].insert(*span);
        if (spans_[mode][*displayMs].empty()) spans_[mode].erase(*displayMs);
    } else if (auto key = bestKey()) {
        bestDays_[mode].insert(*key);
    }
    if (tally.trials == 0) days.erase(day);
    if (displayMs && days.empty()) modeTimeDays_[mode].erase(*displayMs);
    chartChanged(mode, displayMs, day);
}

void TrialTally::orderBests()
{
    for (size_t m = 0; m < modeDays_.size(); ++m) {
        bestDays_[m].clear();
        spans_[m].clear();
        for (const auto& [day, tally] : modeDays_[m])
            if (tally.trials >= kBestDayMinimum)
                bestDays_[m].insert({tally.accuracySum(static_cast<TrialKind>(m)) / tally.trials, -day});
        for (const auto& [ms, days] : modeTimeDays_[m])
            for (const auto& [day, tally] : days)
                if (auto span = tally.longestSpan()) spans_[m][ms].insert(*span);
    }
    charts_.clear();
    streaks_.reset();
}

void TrialTally::chartChanged(size_t mode, std::optional<int> displayMs, int64_t day)
{
    for (int measure = 0; measure < 2; ++measure) {
        const auto found = charts_.find({static_cast<int>(mode), displayMs.value_or(-1), measure});
        if (found != charts_.end()) found->second.changedFrom = std::min(found->second.changedFrom.value_or(day), day);
    }
}

void TrialTally::clear()
{
    trials_ = 0;
    perDay_.clear();
    for (auto& days : modeDays_)
        days.clear();
    for (auto& times : modeTimeDays_)
        times.clear();
    for (auto& days : bestDays_)
        days.clear();
    for (auto& spans : spans_)
        spans.clear();
    modeTrials_ = {};
    charts_.clear();
    streaks_.reset();
    generation_ = -1;
    changesSeen_ = 0;
}

void TrialTally::follow(const LogSummaries& summaries)
{
    const auto& changes = summaries.changes();
    if (summaries.generation() != generation_) {
        clear();
        // A whole log is summed first and its bests ordered once at the end,
        // rather than kept in order through every one of its trials.
        bulk_ = true;
        summaries.forEach([this](const TrialSummary& s) { add(s); });
        bulk_ = false;
        orderBests();
    } else {
        for (size_t i = changesSeen_; i < changes.size(); ++i) {
            if (changes[i].replaced) remove(*changes[i].replaced);
            add(changes[i].summary);
        }
    }
    generation_ = summaries.generation();
    changesSeen_ = changes.size();
}

LogOverview TrialTally::overview(int64_t nowUtcMs) const
{
    LogOverview o = figures(nowUtcMs);
    o.perDay = perDay_;
    return o;
}

LogOverview TrialTally::figures(int64_t nowUtcMs) const
{
    LogOverview o;
    o.trials = trials_;
    o.today = calendar_.dayOf(nowUtcMs);
    for (size_t m = 0; m < modeDays_.size(); ++m) {
        ModeBests& bests = o.bests[m];
        bests.trials = modeTrials_[m];
        if (!bestDays_[m].empty()) {
            bests.bestDayAccuracy = bestDays_[m].rbegin()->first;
            bests.bestDay = -bestDays_[m].rbegin()->second;
        }
        for (const auto& [ms, spans] : spans_[m])
            bests.longestSpan[ms] = std::max(*spans.rbegin(), 0);
    }
    o.daysTrained = static_cast<int>(perDay_.size());
    if (auto found = perDay_.find(o.today); found != perDay_.end()) o.trialsToday = found->second;

    // The streaks change only with the days trained and with today.
    if (!streaks_ || streaks_->today != o.today) {
        Streaks s{o.today};
        int run = 0;
        int64_t previous = 0;
        for (const auto& [day, trials] : perDay_) {
            if (day > o.today) break; // a clock set back leaves days "in the future"; they make no streak
            run = (run > 0 && day == previous + 1) ? run + 1 : 1;
            previous = day;
            s.best = std::max(s.best, run);
        }
        if (run > 0 && (previous == o.today || previous == o.today - 1)) s.current = run;
        streaks_ = s;
    }
    o.bestStreak = streaks_->best;
    o.currentStreak = streaks_->current;
    return o;
}

const std::vector<ProgressPoint>& TrialTally::progress(TrialKind mode, ProgressMeasure measure,
                                                       std::optional<int> displayMs) const
{
    static const Days none;
    const auto m = static_cast<size_t>(mode);
    const Days* days = &modeDays_[m];
    if (displayMs) {
        const auto found = modeTimeDays_[m].find(*displayMs);
        days = found == modeTimeDays_[m].end() ? &none : &found->second;
    }
    auto [entry, made] = charts_.try_emplace({static_cast<int>(m), displayMs.value_or(-1), static_cast<int>(measure)});
    Chart& chart = entry->second;
    if (!made && !chart.changedFrom) return chart.points;
    // The points before the first changed day stand; those from it on are worked out again.
    std::vector<ProgressPoint>& points = chart.points;
    const int64_t from = made ? INT64_MIN : *chart.changedFrom;
    points.erase(std::lower_bound(points.begin(), points.end(), from,
                                  [](const ProgressPoint& p, int64_t day) { return p.day < day; }),
                 points.end());
    for (auto it = days->lower_bound(from); it != days->end(); ++it) {
        const auto& [day, tally] = *it;
        ProgressPoint p;
        p.day = day;
        p.value = measure == ProgressMeasure::LongestSpan ? tally.longestSpan().value_or(0)
                                                          : 100.0 * tally.accuracySum(mode) / tally.trials;
        // Summed afresh over the last few points, so that a point worked out
        // again equals one worked out with all the others, to the last bit.
        double window = p.value;
        const size_t before = std::min<size_t>(points.size(), kAverageDays - 1);
        for (size_t i = points.size() - before; i < points.size(); ++i)
            window += points[i].value;
        p.average = window / static_cast<double>(before + 1);
        points.push_back(p);
    }
    chart.changedFrom.reset();
    return chart.points;
}

std::vector<int> TrialTally::displayTimes(TrialKind mode) const
{
    std::vector<int> times;
    for (const auto& [ms, days] : modeTimeDays_[static_cast<size_t>(mode)])
        times.push_back(ms);
    return times;
}

} // namespace hn::training
