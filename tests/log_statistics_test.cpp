// Training days, streaks, bests and progress, in zones passed in rather than
// the machine's.

#include "training_log/log_statistics.h"
#include "training_log/scorer_split.h"
#include "training_log/utc_time.h"

#include <gtest/gtest.h>

#include <cstring>

namespace hn::training {
namespace {

int64_t utc(const char* iso)
{
    return *parseIsoUtc(QString::fromLatin1(iso));
}

QTimeZone zone(const char* name)
{
    const QTimeZone z{QByteArray(name)};
    EXPECT_TRUE(z.isValid()) << name;
    return z;
}

TrialSummary trial(const char* at, TrialKind mode = TrialKind::Number, int k = 5, int correct = 5, int t = 1000)
{
    TrialSummary s;
    s.playedAtMs = utc(at);
    s.kind = mode;
    s.itemCount = static_cast<int16_t>(k);
    s.correct = static_cast<int16_t>(correct);
    s.displayMs = t;
    s.success = mode == TrialKind::Flash ? correct == 1 : correct == k;
    return s;
}

TEST(TrainingDay, RunsFrom4To4LocalTimeInTheZoneGiven)
{
    struct Case {
        const char* at;
        const char* zone;
        QDate day;
    };
    const Case cases[] = {
        {"2026-03-10T18:59:59.999Z", "Asia/Tokyo", QDate(2026, 3, 10)},       // 03:59:59.999 on the 11th
        {"2026-03-10T19:00:00.000Z", "Asia/Tokyo", QDate(2026, 3, 11)},       // 04:00 on the 11th
        {"2026-03-10T14:30:00.000Z", "Asia/Tokyo", QDate(2026, 3, 10)},       // 23:30
        {"2026-03-10T19:00:00.000Z", "America/New_York", QDate(2026, 3, 10)}, // 15:00 the day before
        // The night the clocks go forward: 01:30 EST, 03:30 EDT, 04:00 EDT.
        {"2026-03-08T06:30:00.000Z", "America/New_York", QDate(2026, 3, 7)},
        {"2026-03-08T07:30:00.000Z", "America/New_York", QDate(2026, 3, 7)},
        {"2026-03-08T08:00:00.000Z", "America/New_York", QDate(2026, 3, 8)},
        // The night they go back: 04:00 EST comes an hour later in UTC than 04:00 EDT would.
        {"2026-11-01T08:30:00.000Z", "America/New_York", QDate(2026, 10, 31)},
        {"2026-11-01T09:00:00.000Z", "America/New_York", QDate(2026, 11, 1)},
        // A zone three quarters of an hour off the hour.
        {"2026-01-01T22:14:59.000Z", "Asia/Kathmandu", QDate(2026, 1, 1)},
        {"2026-01-01T22:15:00.000Z", "Asia/Kathmandu", QDate(2026, 1, 2)},
    };
    for (const Case& c : cases) {
        const TrainingCalendar calendar(zone(c.zone));
        EXPECT_EQ(TrainingCalendar::date(calendar.dayOf(utc(c.at))), c.day) << c.at << " " << c.zone;
    }
    // One calendar asked again and again, forwards and back across the
    // clock changes, keeps the offset of each moment's own span.
    for (const char* name : {"America/New_York", "Asia/Tokyo", "Asia/Kathmandu"}) {
        const TrainingCalendar calendar(zone(name));
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < std::size(cases); ++i) {
                const Case& c = cases[pass == 0 ? i : std::size(cases) - 1 - i];
                if (std::strcmp(c.zone, name) == 0) {
                    EXPECT_EQ(TrainingCalendar::date(calendar.dayOf(utc(c.at))), c.day) << c.at << " " << name;
                }
            }
    }
}

TEST(Overview, StreaksCountTrainingDaysAndSurviveUntilADayIsMissed)
{
    // Tokyo evenings of 1 to 3 March, the night of the 3rd running past
    // midnight, then 5 and 6 March: the 4th is missed.
    const std::vector<TrialSummary> trials = {
        trial("2026-03-01T11:00:00.000Z"), trial("2026-03-02T11:00:00.000Z"), trial("2026-03-03T11:00:00.000Z"),
        trial("2026-03-03T17:30:00.000Z"), // 02:30 on the 4th, still the 3rd's training
        trial("2026-03-05T11:00:00.000Z"), trial("2026-03-06T11:00:00.000Z"), trial("2026-03-06T11:05:00.000Z"),
    };
    const TrainingCalendar tokyo(zone("Asia/Tokyo"));
    struct Case {
        const char* now;
        int current, today;
    };
    for (const Case& c : {Case{"2026-03-06T12:00:00.000Z", 2, 2}, // the evening of the 6th
                          Case{"2026-03-06T18:00:00.000Z", 2, 2}, // 03:00 on the 7th: still the 6th
                          Case{"2026-03-07T03:00:00.000Z", 2, 0}, // the 7th: not yet trained, the streak holds
                          Case{"2026-03-08T03:00:00.000Z", 0, 0}}) {
        const LogOverview o = overview(trials, tokyo, utc(c.now));
        EXPECT_EQ(o.currentStreak, c.current) << c.now;
        EXPECT_EQ(o.trialsToday, c.today) << c.now;
        EXPECT_EQ(o.bestStreak, 3);
        EXPECT_EQ(o.daysTrained, 5);
        EXPECT_EQ(o.perDay.at(TrainingCalendar::dayOfDate(QDate(2026, 3, 3))), 2);
    }
    // In New York the same moments fall on other days: 11:00 UTC is 06:00
    // there, and 17:30 UTC the afternoon of the 3rd.
    const LogOverview ny =
        overview(trials, TrainingCalendar(zone("America/New_York")), utc("2026-03-06T12:00:00.000Z"));
    EXPECT_EQ(ny.daysTrained, 5);
    EXPECT_EQ(ny.bestStreak, 3);
    const LogOverview empty = overview({}, tokyo, utc("2026-03-06T12:00:00.000Z"));
    EXPECT_EQ(empty.daysTrained + empty.currentStreak + empty.bestStreak + empty.trialsToday, 0);
}

TEST(Overview, PersonalBestsPerModeAndDisplayTime)
{
    std::vector<TrialSummary> trials = {
        trial("2026-03-01T11:00:00.000Z", TrialKind::Number, 7, 7, 1000),
        trial("2026-03-01T11:01:00.000Z", TrialKind::Number, 8, 7, 1000), // not fully right
        trial("2026-03-01T11:02:00.000Z", TrialKind::Number, 6, 6, 500),
        trial("2026-03-01T11:03:00.000Z", TrialKind::Word, 4, 4, 1000),
        trial("2026-03-01T11:04:00.000Z", TrialKind::Word, 6, 9, 1000), // a self-score above k is no best
    };
    // Four flash trials one day, three right: too few for a best day; five the next.
    for (int i = 0; i < 4; ++i)
        trials.push_back(trial("2026-03-01T12:00:00.000Z", TrialKind::Flash, 5, i < 3 ? 1 : 0));
    for (int i = 0; i < 5; ++i)
        trials.push_back(trial("2026-03-02T12:00:00.000Z", TrialKind::Flash, 5, i < 2 ? 1 : 0));
    const LogOverview o = overview(trials, TrainingCalendar(zone("Asia/Tokyo")), utc("2026-03-02T12:00:00.000Z"));

    const ModeBests& number = o.bests[static_cast<size_t>(TrialKind::Number)];
    EXPECT_EQ(number.trials, 3);
    EXPECT_EQ(number.longestSpan, (std::map<int, int>{{500, 6}, {1000, 7}}));
    EXPECT_FALSE(number.bestDayAccuracy);
    EXPECT_EQ(o.bests[static_cast<size_t>(TrialKind::Word)].longestSpan, (std::map<int, int>{{1000, 4}}));
    const ModeBests& flash = o.bests[static_cast<size_t>(TrialKind::Flash)];
    ASSERT_TRUE(flash.bestDayAccuracy);
    EXPECT_DOUBLE_EQ(*flash.bestDayAccuracy, 0.4);
    EXPECT_EQ(TrainingCalendar::date(flash.bestDay), QDate(2026, 3, 2));
}

TEST(Progress, ADailyValueWithASevenDayMovingAverageFilteredByDisplayTime)
{
    std::vector<TrialSummary> trials;
    // Days 1 to 9 of March, Tokyo evenings: the longest span right grows by
    // one a day from 1; a 500 ms trial each day spans 9.
    for (int day = 1; day <= 9; ++day) {
        const QByteArray at = QStringLiteral("2026-03-%1T11:00:00.000Z").arg(day, 2, 10, QChar(u'0')).toLatin1();
        trials.push_back(trial(at.constData(), TrialKind::Number, day, day, 1000));
        trials.push_back(trial(at.constData(), TrialKind::Number, 9, 9, 500));
        trials.push_back(trial(at.constData(), TrialKind::Number, 9, 0, 1000)); // a miss: no span, no accuracy
    }
    const TrainingCalendar tokyo(zone("Asia/Tokyo"));
    const auto spans = progress(trials, tokyo, TrialKind::Number, ProgressMeasure::LongestSpan, 1000);
    ASSERT_EQ(spans.size(), 9u);
    EXPECT_EQ(TrainingCalendar::date(spans[0].day), QDate(2026, 3, 1));
    EXPECT_EQ(spans[2].value, 3);
    EXPECT_DOUBLE_EQ(spans[2].average, 2); // (1 + 2 + 3) / 3
    EXPECT_DOUBLE_EQ(spans[8].average, 6); // (3 + ... + 9) / 7
    const auto all = progress(trials, tokyo, TrialKind::Number, ProgressMeasure::LongestSpan);
    EXPECT_EQ(all[0].value, 9);
    const auto accuracy = progress(trials, tokyo, TrialKind::Number, ProgressMeasure::Accuracy, 1000);
    EXPECT_DOUBLE_EQ(accuracy[0].value, 50); // 1 of 1 and 0 of 9: each trial weighs the same
    EXPECT_TRUE(progress(trials, tokyo, TrialKind::Word, ProgressMeasure::Accuracy).empty());
    EXPECT_EQ(displayTimes(trials, TrialKind::Number), (std::vector<int>{500, 1000}));
}

TEST(Progress, TheChartShowsTheRangeChosenAndDatesWithYearsWhereTheyCrossOne)
{
    const auto day = [](int y, int m, int d) { return TrainingCalendar::dayOfDate(QDate(y, m, d)); };
    const int64_t today = day(2026, 3, 2);
    std::vector<ProgressPoint> points;
    for (const int64_t d : {day(2016, 5, 1), day(2025, 2, 28), day(2025, 3, 3), day(2026, 2, 1), day(2026, 3, 2)})
        points.push_back({d, 5, 4.5});
    struct Case {
        ChartRange range;
        size_t shown;
        int64_t first;
    };
    for (const Case& c : {Case{ChartRange::Month, 2, day(2026, 2, 1)}, Case{ChartRange::Year, 3, day(2025, 3, 3)},
                          Case{ChartRange::All, 5, day(2016, 5, 1)}}) {
        const std::vector<ProgressPoint> shown = pointsWithin(points, c.range, today);
        ASSERT_EQ(shown.size(), c.shown) << static_cast<int>(c.range);
        EXPECT_EQ(shown.front().day, c.first) << static_cast<int>(c.range);
        EXPECT_EQ(shown.back(), points.back()) << "the average is the one worked out over all days";
    }
    EXPECT_EQ(chartDate(day(2026, 2, 1), day(2026, 2, 1), today), QStringLiteral("2月1日"));
    EXPECT_EQ(chartDate(day(2025, 3, 3), day(2025, 3, 3), today), QStringLiteral("2025年3月3日"));
    EXPECT_EQ(chartDate(today, day(2016, 5, 1), today), QStringLiteral("2026年3月2日"));
}

TEST(Calendar, ShadesAreRelativeToTheBusiestDay)
{
    struct Case {
        int count, busiest, level;
    };
    for (const Case& c :
         {Case{0, 10, 0}, Case{1, 10, 1}, Case{3, 10, 2}, Case{10, 10, 4}, Case{1, 1, 4}, Case{5, 0, 0}})
        EXPECT_EQ(heatLevel(c.count, c.busiest), c.level) << c.count << "/" << c.busiest;
}

TEST(ScorerSplit, PictureAndWordTrialsSplitByWhoFoundTheCountAndOtherKindsStayOut)
{
    const auto row = [](TrialKind kind, AnswerMethod method, int items, int correct) {
        LoggedTrial t;
        t.kind = kind;
        t.itemCount = items;
        t.correct = correct;
        t.check.method = method;
        return t;
    };
    const ScorerSplit split = splitByScorer({
        row(TrialKind::Word, AnswerMethod::Typed, 6, 3),
        row(TrialKind::Picture, AnswerMethod::Chosen, 4, 4),
        row(TrialKind::Word, AnswerMethod::SelfScored, 5, 5),
        row(TrialKind::Number, AnswerMethod::SelfScored, 9, 1), // checked cell by cell, never self-scored
        row(TrialKind::Drill, AnswerMethod::SelfScored, 10, 1),
    });
    EXPECT_EQ(split.checked.trials, 2);
    EXPECT_DOUBLE_EQ(split.checked.accuracy(), 0.7);
    EXPECT_EQ(split.selfScored.trials, 1);
    EXPECT_DOUBLE_EQ(split.selfScored.accuracy(), 1.0);
    EXPECT_DOUBLE_EQ(ScorerShare{}.accuracy(), 0.0);
}

} // namespace
} // namespace hn::training
