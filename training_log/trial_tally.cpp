/*
 * Keeps the log's trials summed by training day, mode, display time and item count, and works the
 * window's figures out of those sums. Trials come in through change, one signed sum at a time,
 * from add, remove and follow. A whole log comes in through fold or follow in bulk mode, and
 * endBulk then orders the bests once. Each change updates the totals, the per-day maps and the
 * sorted cell arrays. Outside bulk mode it also re-keys that day's best-day and longest-span
 * entries and marks the cached charts from that day on. Charts and streaks live in mutable caches
 * that figures and progress rebuild only where something changed.
 */
#include "training_log/trial_tally.h"

#include "training_log/log_statistics.h"

#include <algorithm>
#include <climits>

namespace hn::training {

namespace {

// Takes `by` off or adds it to a count, forgetting the entry when it falls to nothing.
template <class Map, class Key> void count(Map& map, const Key& key, int by)
{
    // try_emplace starts a missing count at zero. count(m, 5, 1) followed by count(m, 5, -1)
    // leaves no key 5, so the maps hold only nonzero counts, and perDay_.size() is the number of
    // days trained.
    auto found = map.try_emplace(key).first;
    found->second += by;
    if (found->second == 0) map.erase(found);
}

// One item count's share of a day's accuracy: its trials right as a whole,
// or its items right, each trial counting as one.
double accuracyShare(TrialKind mode, int items, int64_t successes, int64_t right)
{
    // A mode judged as a whole scores each successful trial as one. Otherwise items right are
    // scaled to trials: 6 right on 4-item trials gives 1.5. An item count of 0 gives 0 rather than
    // a division by zero.
    if (judgedAsAWhole(mode)) return static_cast<double>(successes);
    return items > 0 ? static_cast<double>(right) / items : 0.0;
}

// Adds up the shares of a range of cells in array order, which within one day of one display time
// is rising item count.
double accuracySum(TrialKind mode,
                   std::pair<TrialTally::Series::const_iterator, TrialTally::Series::const_iterator> cells)
{
    double sum = 0;
    for (auto it = cells.first; it != cells.second; ++it)
        sum += accuracyShare(mode, static_cast<int>(it->items), it->successes, it->right);
    return sum;
}

} // namespace

// A series is sorted by (day, items), so the day's cells are contiguous from the lower bound on.
// The range is empty (first == last) when the day has no cells.
TrialTally::CellRange TrialTally::dayOf(const Series& series, int64_t day)
{
    const auto first =
        std::lower_bound(series.begin(), series.end(), day, [](const Cell& c, int64_t d) { return c.day < d; });
    auto last = first;
    while (last != series.end() && last->day == day)
        ++last;
    return {first, last};
}

// Walks back from the day's highest item count and returns the first count with any success. For
// cells of 3 items (2 successes), 4 (0) and 5 (1), it gives 5. It gives nullopt for an empty range
// or a day without successes.
std::optional<int> TrialTally::longestSpan(CellRange cells)
{
    for (auto it = cells.second; it != cells.first;) {
        --it;
        if (it->successes > 0) return static_cast<int>(it->items);
    }
    return std::nullopt;
}

namespace {

// A mode's cells of one day over every display time, summed by item count.
struct ItemSums {
    int items;
    int64_t successes;
    int64_t right;
};

// A day holds few item counts, so a linear search of merged is enough.
void mergeCells(std::vector<ItemSums>& merged, TrialTally::Series::const_iterator first,
                TrialTally::Series::const_iterator last)
{
    for (auto it = first; it != last; ++it) {
        auto found = std::find_if(merged.begin(), merged.end(),
                                  [&](const ItemSums& i) { return i.items == static_cast<int>(it->items); });
        if (found == merged.end())
            merged.push_back({static_cast<int>(it->items), it->successes, it->right});
        else
            found->successes += it->successes, found->right += it->right;
    }
}

// The shares in the order of item counts, so that the figure does not
// depend on which display times the day holds or in what order they came.
double mergedAccuracy(TrialKind mode, std::vector<ItemSums>& merged)
{
    // Sorting before summing makes the double come out the same bit for bit, whatever the
    // display-time order. bestKey relies on this to rebuild the exact key that orderBests
    // inserted.
    std::sort(merged.begin(), merged.end(), [](const ItemSums& a, const ItemSums& b) { return a.items < b.items; });
    double sum = 0;
    for (const ItemSums& i : merged)
        sum += accuracyShare(mode, i.items, i.successes, i.right);
    return sum;
}

} // namespace

double TrialTally::modeAccuracySum(size_t mode, int64_t day) const
{
    std::vector<ItemSums> merged;
    for (const auto& [ms, series] : series_[mode]) {
        const CellRange cells = dayOf(series, day);
        mergeCells(merged, cells.first, cells.second);
    }
    return mergedAccuracy(static_cast<TrialKind>(mode), merged);
}

// modeDays_ and every series are ordered by day, so each cursor only ever moves forward.
template <class Visit> void TrialTally::forEachModeDay(size_t mode, int64_t from, Visit visit) const
{
    // The display times' cells are walked side by side, day by day, rather
    // than each day looked up in each of them.
    struct Cursor {
        Series::const_iterator at, end;
    };
    std::vector<Cursor> cursors;
    for (const auto& [ms, series] : series_[mode])
        cursors.push_back(
            {std::lower_bound(series.begin(), series.end(), from, [](const Cell& c, int64_t d) { return c.day < d; }),
             series.end()});
    std::vector<ItemSums> merged;
    // Only days with trials of this mode are visited. A display time with no cell that day adds an
    // empty range.
    for (auto it = modeDays_[mode].lower_bound(from); it != modeDays_[mode].end(); ++it) {
        const auto& [day, trials] = *it;
        merged.clear();
        std::optional<int> span;
        for (Cursor& c : cursors) {
            while (c.at != c.end && c.at->day < day)
                ++c.at;
            const auto first = c.at;
            while (c.at != c.end && c.at->day == day)
                ++c.at;
            mergeCells(merged, first, c.at);
            // The day's span is the largest over its display times; it stays nullopt when none had
            // a success.
            if (auto s = longestSpan({first, c.at})) span = std::max(span.value_or(0), *s);
        }
        visit(day, trials, mergedAccuracy(static_cast<TrialKind>(mode), merged), span);
    }
}

// The key is (mean accuracy, -day). Days below kBestDayMinimum trials get none. Negating the day
// makes the earlier of two equal days the larger key: (0.8, -10) beats (0.8, -12).
std::optional<std::pair<double, int64_t>> TrialTally::bestKey(size_t mode, int64_t day) const
{
    const auto found = modeDays_[mode].find(day);
    if (found == modeDays_[mode].end() || found->second < kBestDayMinimum) return std::nullopt;
    return std::pair(modeAccuracySum(mode, day) / found->second, -day);
}

void TrialTally::change(const TrialSum& sum)
{
    // A sum of no trials changes nothing. An item count outside 0..kMostItems does not fit the
    // cell's 9-bit field and is left out.
    if (sum.trials == 0 || sum.items < 0 || sum.items > kMostItems) return;
    const int64_t day = calendar_.dayOf(sum.quarter * kQuarterHourMs);
    // A day beyond these bounds does not fit the cell's 23-bit day field.
    if (day < kFirstDay || day > kLastDay) return;
    const auto mode = static_cast<size_t>(sum.kind);
    const int by = static_cast<int>(sum.trials);
    Series& series = series_[mode][sum.displayMs];

    // The day's figures leave the ordered bests before it changes, and come back after.
    std::optional<int> spanBefore;
    std::optional<std::pair<double, int64_t>> bestBefore;
    if (!bulk_) {
        spanBefore = longestSpan(dayOf(series, day));
        bestBefore = bestKey(mode, day);
    }

    trials_ += by;
    modeTrials_[mode] += by;
    const bool newDay = !perDay_.contains(day);
    count(perDay_, day, by);
    // The cached streaks stand unless a day was gained or lost; changing a day's count leaves them
    // valid.
    if (newDay || !perDay_.contains(day)) streaks_.reset();
    count(modeDays_[mode], day, by);

    // Finds the cell of this day and item count, or the place one goes to keep the (day, items)
    // order.
    const auto at = std::lower_bound(series.begin(), series.end(), std::pair<int64_t, int>(day, sum.items),
                                     [](const Cell& c, const std::pair<int64_t, int>& key) {
                                         return std::pair<int64_t, int>(c.day, static_cast<int>(c.items)) < key;
                                     });
    if (at != series.end() && at->day == day && static_cast<int>(at->items) == sum.items) {
        at->trials += by;
        at->successes += static_cast<int32_t>(sum.successes);
        at->right += static_cast<int32_t>(sum.right);
        // A cell dropping to zero trials is removed, so a trial added and taken away leaves the
        // array as it was.
        if (at->trials == 0) series.erase(at);
    } else {
        series.insert(at, Cell{static_cast<int32_t>(day), static_cast<uint32_t>(sum.items), by,
                               static_cast<int32_t>(sum.successes), static_cast<int32_t>(sum.right)});
    }
    // Dropping an emptied display time keeps displayTimes and spans_ to times that have cells.
    if (series.empty()) series_[mode].erase(sum.displayMs);
    // In bulk mode the bests, spans and charts are left for orderBests to build once.
    if (bulk_) return;

    auto& spans = spans_[mode];
    // The day's old longest span leaves its display time's count and the new one enters. A day
    // with no success adds nothing.
    if (spanBefore) count(spans[sum.displayMs], *spanBefore, -1);
    const auto still = series_[mode].find(sum.displayMs);
    if (still != series_[mode].end())
        if (auto span = longestSpan(dayOf(still->second, day))) count(spans[sum.displayMs], *span, 1);
    if (spans[sum.displayMs].empty()) spans.erase(sum.displayMs);
    if (bestBefore) bestDays_[mode].erase(*bestBefore);
    // The day re-enters the ordered bests under its new accuracy, or stays out if it now has too
    // few trials.
    if (auto key = bestKey(mode, day)) bestDays_[mode].insert(*key);
    // Both the all-display-times chart and this display time's chart are marked.
    chartChanged(mode, std::nullopt, day);
    chartChanged(mode, sum.displayMs, day);
}

void TrialTally::appendInOrder(const TrialSum& sum, int64_t day)
{
    const auto mode = static_cast<size_t>(sum.kind);
    Series& series = series_[mode][sum.displayMs];
    // An empty map reads as INT64_MIN, so any day lands at its end.
    const auto last = [day](const auto& map) { return map.empty() ? INT64_MIN : int64_t{map.rbegin()->first}; };
    // A removal, an out-of-range sum, or a day earlier than the maps' or the series' last goes the
    // general way through change.
    if (sum.trials <= 0 || sum.items < 0 || sum.items > kMostItems || day < kFirstDay || day > kLastDay ||
        day < last(perDay_) || day < last(modeDays_[mode]) || (!series.empty() && series.back().day > day)) {
        change(sum);
        return;
    }
    const int by = static_cast<int>(sum.trials);
    trials_ += by;
    modeTrials_[mode] += by;
    // The day is either the map's last key, whose count grows, or a new last key appended through
    // the end hint.
    for (auto* days : {&perDay_, &modeDays_[mode]}) {
        if (last(*days) == day)
            days->rbegin()->second += by;
        else
            days->emplace_hint(days->end(), day, by);
    }
    // The cell goes among the day's own, at the end, in the order of item counts.
    auto at = series.end();
    // Steps back over the day's cells with more items. Appending 5 to a day holding 3 and 7 stops
    // before 7.
    while (at != series.begin() && std::prev(at)->day == day && static_cast<int>(std::prev(at)->items) > sum.items)
        --at;
    // A cell of the same day and item count absorbs the sum instead of being duplicated.
    if (at != series.begin() && std::prev(at)->day == day && static_cast<int>(std::prev(at)->items) == sum.items) {
        Cell& cell = *std::prev(at);
        cell.trials += by;
        cell.successes += static_cast<int32_t>(sum.successes);
        cell.right += static_cast<int32_t>(sum.right);
    } else {
        series.insert(at, Cell{static_cast<int32_t>(day), static_cast<uint32_t>(sum.items), by,
                               static_cast<int32_t>(sum.successes), static_cast<int32_t>(sum.right)});
    }
}

// Rebuilds every mode's best days and span counts from the cells. It then drops the cached charts
// and streaks, which bulk changes did not mark.
void TrialTally::orderBests()
{
    for (size_t m = 0; m < series_.size(); ++m) {
        bestDays_[m].clear();
        spans_[m].clear();
        forEachModeDay(m, INT64_MIN, [&](int64_t day, int trials, double accuracy, std::optional<int>) {
            // The same threshold and division as bestKey, so a later change finds and erases
            // exactly this key.
            if (trials >= kBestDayMinimum) bestDays_[m].insert({accuracy / trials, -day});
        });
        for (const auto& [ms, series] : series_[m])
            for (auto it = series.begin(); it != series.end();) {
                const CellRange cells = dayOf(series, it->day);
                if (auto span = longestSpan(cells)) count(spans_[m][ms], *span, 1);
                // Jumps to the next day's first cell, visiting each day once.
                it = cells.second;
            }
    }
    charts_.clear();
    streaks_.reset();
}

void TrialTally::chartChanged(size_t mode, std::optional<int> displayMs, int64_t day)
{
    // Measures 0 and 1 are both progress measures. Only charts already cached are marked, and
    // changedFrom keeps the earliest changed day.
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
    for (auto& times : series_)
        times.clear();
    for (auto& days : bestDays_)
        days.clear();
    for (auto& spans : spans_)
        spans.clear();
    modeTrials_ = {};
    charts_.clear();
    streaks_.reset();
    // Generation -1 makes the next follow read the whole log again.
    generation_ = -1;
    changesSeen_ = 0;
}

void TrialTally::follow(const LogSummaries& summaries)
{
    const auto& changes = summaries.changes();
    // A new read either takes over another tally of the same zone or sums every trial anew in bulk
    // mode.
    if (summaries.generation() != generation_) {
        if (const auto& others = summaries.othersTally(); others && others->zone() == zone()) {
            takeOver(others, summaries);
            return;
        }
        clear();
        // A whole log is summed first and its bests ordered once at the end,
        // rather than kept in order through every one of its trials.
        bulk_ = true;
        summaries.forEachSum([this](const TrialSum& s) { change(s); });
        endBulk();
    } else {
        // Replays only the changes not yet seen. A rescored trial's old summary is taken away
        // before the new one is added.
        for (size_t i = changesSeen_; i < changes.size(); ++i) {
            if (changes[i].replaced) remove(*changes[i].replaced);
            add(changes[i].summary);
        }
    }
    generation_ = summaries.generation();
    changesSeen_ = changes.size();
}

void TrialTally::endBulk()
{
    bulk_ = false;
    // A long log's cells are most of what the window holds: none is kept spare.
    for (auto& times : series_)
        for (auto& [ms, series] : times)
            series.shrink_to_fit();
    orderBests();
}

// With the only reference, the other tally's contents are moved; otherwise they are copied. The
// assignment also brings over its generation and bulk flag, which the last lines overwrite.
void TrialTally::takeOver(std::shared_ptr<TrialTally> others, const LogSummaries& summaries)
{
    if (others.use_count() == 1)
        *this = std::move(*others);
    else
        *this = *others;
    // Dropping this reference at once lets the moved-from tally be freed.
    others.reset();
    for (const LoggedTrial& t : summaries.own())
        add(summaryOf(t));
    generation_ = summaries.generation();
    changesSeen_ = summaries.changes().size();
}

void TrialTally::fold(LogSnapshot& snapshot, const QTimeZone& zone)
{
    auto tally = std::make_shared<TrialTally>(TrainingCalendar(zone));
    tally->bulk_ = true;
    std::vector<TrialSum> day;
    // Starting from INT64_MIN forces a calendar lookup for the first sum.
    int64_t quarter = INT64_MIN, trainingDay = 0;
    for (const DaySums& d : snapshot.sums) {
        day.clear();
        unpackDay(d.utcDay, d.packed, day);
        for (const TrialSum& s : day) {
            // A day's sums come a quarter hour after another.
            if (s.quarter != quarter) {
                quarter = s.quarter;
                trainingDay = tally->calendar_.dayOf(quarter * kQuarterHourMs);
            }
            tally->appendInOrder(s, trainingDay);
        }
    }
    // The snapshot's own rows are taken away again with a count of -1. In bulk mode, change only
    // adjusts the sums.
    for (const TrialSummary& s : snapshot.own)
        tally->change(sumOf(s, -1));
    tally->endBulk();
    snapshot.tally = std::move(tally);
    // Swapping with empty vectors frees their memory, which clear would keep.
    std::vector<DaySums>().swap(snapshot.sums);
    std::vector<TrialSummary>().swap(snapshot.own);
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
    for (size_t m = 0; m < series_.size(); ++m) {
        ModeBests& bests = o.bests[m];
        bests.trials = modeTrials_[m];
        if (!bestDays_[m].empty()) {
            // The set's last key is the highest accuracy, and among equal ones the earliest day.
            bests.bestDayAccuracy = bestDays_[m].rbegin()->first;
            bests.bestDay = -bestDays_[m].rbegin()->second;
        }
        for (const auto& [ms, spans] : spans_[m])
            bests.longestSpan[ms] = std::max(spans.rbegin()->first, 0);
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
            // Days 3, 4, 5 and 7 give runs 1, 2, 3 and 1, so the best streak is 3.
            run = (run > 0 && day == previous + 1) ? run + 1 : 1;
            previous = day;
            s.best = std::max(s.best, run);
        }
        // A run counts as current only if its last day is today or yesterday. With today 8 and a
        // last day of 7, the current streak is that run.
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
    // A display time with no cells charts this empty series, giving no points.
    static const Series none;
    const auto m = static_cast<size_t>(mode);
    const Series* series = nullptr;
    if (displayMs) {
        const auto found = series_[m].find(*displayMs);
        series = found == series_[m].end() ? &none : &found->second;
    }
    auto [entry, made] = charts_.try_emplace({static_cast<int>(m), displayMs.value_or(-1), static_cast<int>(measure)});
    Chart& chart = entry->second;
    // A cached chart with nothing changed is returned as it stands.
    if (!made && !chart.changedFrom) return chart.points;
    // The points before the first changed day stand; those from it on are worked out again.
    std::vector<ProgressPoint>& points = chart.points;
    const int64_t from = made ? INT64_MIN : *chart.changedFrom;
    // Drops the points from the first changed day on; a newly made chart starts from INT64_MIN and
    // is built whole.
    points.erase(std::lower_bound(points.begin(), points.end(), from,
                                  [](const ProgressPoint& p, int64_t day) { return p.day < day; }),
                 points.end());
    auto addPoint = [&](int64_t day, double value) {
        ProgressPoint p;
        p.day = day;
        p.value = value;
        // Summed afresh over the last few points, so that a point worked out
        // again equals one worked out with all the others, to the last bit.
        double window = p.value;
        // Up to kAverageDays - 1 earlier points join this one. With 3 points before, the average
        // is over 4 values.
        const size_t before = std::min<size_t>(points.size(), kAverageDays - 1);
        for (size_t i = points.size() - before; i < points.size(); ++i)
            window += points[i].value;
        p.average = window / static_cast<double>(before + 1);
        points.push_back(p);
    };
    if (series) {
        auto it =
            std::lower_bound(series->begin(), series->end(), from, [](const Cell& c, int64_t d) { return c.day < d; });
        while (it != series->end()) {
            const CellRange cells = dayOf(*series, it->day);
            int64_t trials = 0;
            for (auto c = cells.first; c != cells.second; ++c)
                trials += c->trials;
            // This is the accuracy of one display time, in percent of the day's trials.
            addPoint(it->day, measure == ProgressMeasure::LongestSpan
                                  ? longestSpan(cells).value_or(0)
                                  : 100.0 * accuracySum(mode, cells) / static_cast<double>(trials));
            it = cells.second;
        }
    } else {
        // All display times are merged day by day through the mode's days.
        forEachModeDay(m, from, [&](int64_t day, int trials, double accuracy, std::optional<int> span) {
            addPoint(day, measure == ProgressMeasure::LongestSpan ? span.value_or(0) : 100.0 * accuracy / trials);
        });
    }
    chart.changedFrom.reset();
    return chart.points;
}

std::vector<int> TrialTally::displayTimes(TrialKind mode) const
{
    std::vector<int> times;
    // The map keeps its keys in order, so the display times come out in ascending order.
    for (const auto& [ms, series] : series_[static_cast<size_t>(mode)])
        times.push_back(ms);
    return times;
}

} // namespace hn::training
