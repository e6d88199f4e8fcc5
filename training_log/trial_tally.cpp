#include "training_log/trial_tally.h"

#include "training_log/log_statistics.h"

#include <algorithm>

namespace hn::training {

namespace {

// Takes `by` off or adds it to a count, forgetting the entry when it falls to nothing.
template <class Map, class Key> void count(Map& map, const Key& key, int by)
{
    auto found = map.try_emplace(key).first;
    found->second += by;
    if (found->second == 0) map.erase(found);
}

void change(std::map<int64_t, DayTally>& days, int64_t day, const TrialSummary& trial, int by)
{
    auto found = days.try_emplace(day).first;
    found->second.change(trial, by);
    if (found->second.trials == 0) days.erase(found);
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
    count(perDay_, day, by);
    training::change(modeDays_[mode], day, trial, by);
    auto times = modeTimeDays_[mode].try_emplace(trial.displayMs).first;
    training::change(times->second, day, trial, by);
    if (times->second.empty()) modeTimeDays_[mode].erase(times);
}

void TrialTally::clear()
{
    trials_ = 0;
    perDay_.clear();
    for (auto& days : modeDays_)
        days.clear();
    for (auto& times : modeTimeDays_)
        times.clear();
    generation_ = -1;
    changesSeen_ = 0;
}

void TrialTally::follow(const LogSummaries& summaries)
{
    const auto& changes = summaries.changes();
    if (summaries.generation() != generation_) {
        clear();
        summaries.forEach([this](const TrialSummary& s) { add(s); });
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
    LogOverview o;
    o.trials = trials_;
    o.today = calendar_.dayOf(nowUtcMs);
    o.perDay = perDay_;
    for (size_t m = 0; m < modeDays_.size(); ++m) {
        ModeBests& bests = o.bests[m];
        for (const auto& [day, tally] : modeDays_[m]) {
            bests.trials += tally.trials;
            if (tally.trials < kBestDayMinimum) continue;
            const double accuracy = tally.accuracySum(static_cast<TrialKind>(m)) / tally.trials;
            if (!bests.bestDayAccuracy || accuracy > *bests.bestDayAccuracy) {
                bests.bestDayAccuracy = accuracy;
                bests.bestDay = day;
            }
        }
        for (const auto& [ms, days] : modeTimeDays_[m]) {
            std::optional<int> longest;
            for (const auto& [day, tally] : days)
                if (auto span = tally.longestSpan()) longest = std::max(longest.value_or(0), *span);
            if (longest) bests.longestSpan[ms] = *longest;
        }
    }
    o.daysTrained = static_cast<int>(o.perDay.size());
    if (auto found = o.perDay.find(o.today); found != o.perDay.end()) o.trialsToday = found->second;

    int run = 0;
    int64_t previous = 0;
    for (const auto& [day, trials] : o.perDay) {
        if (day > o.today) break; // a clock set back leaves days "in the future"; they make no streak
        run = (run > 0 && day == previous + 1) ? run + 1 : 1;
        previous = day;
        o.bestStreak = std::max(o.bestStreak, run);
    }
    if (run > 0 && (previous == o.today || previous == o.today - 1)) o.currentStreak = run;
    return o;
}

std::vector<ProgressPoint> TrialTally::progress(TrialKind mode, ProgressMeasure measure,
                                                std::optional<int> displayMs) const
{
    static const Days none;
    const auto m = static_cast<size_t>(mode);
    const Days* days = &modeDays_[m];
    if (displayMs) {
        const auto found = modeTimeDays_[m].find(*displayMs);
        days = found == modeTimeDays_[m].end() ? &none : &found->second;
    }
    std::vector<ProgressPoint> points;
    points.reserve(days->size());
    double window = 0;
    for (const auto& [day, tally] : *days) {
        ProgressPoint p;
        p.day = day;
        p.value = measure == ProgressMeasure::LongestSpan ? tally.longestSpan().value_or(0)
                                                          : 100.0 * tally.accuracySum(mode) / tally.trials;
        window += p.value;
        if (points.size() >= static_cast<size_t>(kAverageDays)) window -= points[points.size() - kAverageDays].value;
        p.average = window / static_cast<double>(std::min<size_t>(points.size() + 1, kAverageDays));
        points.push_back(p);
    }
    return points;
}

std::vector<int> TrialTally::displayTimes(TrialKind mode) const
{
    std::vector<int> times;
    for (const auto& [ms, days] : modeTimeDays_[static_cast<size_t>(mode)])
        times.push_back(ms);
    return times;
}

} // namespace hn::training
