/*
 * Plans and runs the flash-arithmetic drill. drawTerms takes numbers from the game's random
 * source, and planFrames fits the time asked to whole frames. start lays the countdown, blanks and
 * numbers out as timed steps. due fires each step that has fallen due and hands in cues, early by
 * the lead where a step allows. It then asks the clock to wake it at the next step, until only the
 * answer remains. answer judges the typed total, reports a scored trial to the game's listeners
 * and, when adaptive, moves the time.
 */
#include "drills/flash_drill.h"

#include "game/numbers.h"

#include <algorithm>
#include <cmath>

namespace hn {

namespace {

// A step due this close to now is due now: the clocks count in fractions of
// a millisecond that a sum of frame times may miss by a hair.
constexpr double kDueSlackMs = 1e-6;
// Draws of the same number again before the drill takes its neighbour: a
// source that keeps giving one number must not hold the drill up.
constexpr int kMostRedraws = 100;

int magnitude(RandomSource& random, int lowest, int highest)
{
    // The clamp holds the result in range even if next() gives 1 or more. Example: 2 digits give
    // 10..99, and next 0.5 gives floor(10 + 0.5 * 90) = 55.
    const auto drawn = static_cast<int>(std::floor(lowest + random.next() * (highest - lowest + 1)));
    return std::clamp(drawn, lowest, highest);
}

} // namespace

DrillSettings DrillSettings::held() const
{
    DrillSettings s = *this;
    s.terms = std::clamp(terms, kFewestTerms, kMostTerms);
    s.digits = std::clamp(digits, kFewestDigits, kMostDigits);
    s.totalMs = std::clamp(totalMs, kShortestMs, kLongestMs);
    return s;
}

FramePlan planFrames(int terms, int totalMs, double frameHz)
{
    FramePlan plan;
    // A non-finite rate falls back to 60 Hz; other rates are held to 1..1000 Hz.
    const double hz = std::isfinite(frameHz) ? std::clamp(frameHz, 1.0, 1000.0) : 60.0;
    plan.frameMs = 1000.0 / hz;
    // Example: 5 terms in 5000 ms at 60 Hz give 300 frames, 60 per term, 12 blank and 48 shown,
    // and usedMs 5000. With 7 terms it is 42 per term (8 blank) and usedMs 4900.
    const auto frames = static_cast<int64_t>(std::llround(std::max(totalMs, 0) / plan.frameMs));
    // Two frames at least, one shown and one blank, even when the time asked is too short for
    // that.
    plan.framesPerTerm = static_cast<int>(std::max<int64_t>(2, frames / std::max(terms, 1)));
    plan.blankFrames = std::max(1, plan.framesPerTerm / 5);
    plan.shownFrames = plan.framesPerTerm - plan.blankFrames;
    plan.usedMs = std::max(terms, 1) * plan.framesPerTerm * plan.frameMs;
    return plan;
}

std::vector<int> drawTerms(const DrillSettings& settings, RandomSource& random)
{
    const DrillSettings s = settings.held();
    int lowest = 1;
    // Example: 3 digits give lowest 100 and highest 999.
    for (int d = 1; d < s.digits; ++d)
        lowest *= 10;
    const int highest = lowest * 10 - 1;
    std::vector<int> terms;
    int64_t running = 0;
    int previous = 0;
    for (int i = 0; i < s.terms; ++i) {
        int m = magnitude(random, lowest, highest);
        for (int tries = 0; m == previous && tries < kMostRedraws; ++tries)
            m = magnitude(random, lowest, highest);
        // If every redraw repeats, the neighbour is taken, wrapping from highest to lowest.
        // previous starts at 0, below any magnitude, so the first term never repeats.
        if (m == previous) m = previous == highest ? lowest : previous + 1;
        previous = m;
        const bool takeAway = s.subtraction && i > 0 && running >= m && random.next() < 0.5;
        const int term = takeAway ? -m : m;
        running += term;
        terms.push_back(term);
    }
    return terms;
}

QString termText(int term)
{
    return numberText(int32_t{term});
}

FlashDrill::FlashDrill(Game& game, FrameClock& clock) : game_(game), clock_(clock) {}

FlashDrill::~FlashDrill()
{
    clock_.cancel();
}

int64_t FlashDrill::total() const
{
    int64_t sum = 0;
    for (int t : terms_)
        sum += t;
    return sum;
}

std::optional<double> FlashDrill::roundedTimeMs() const
{
    // Differences under half a millisecond count as none.
    if (std::abs(plan_.usedMs - settings_.totalMs) < 0.5) return std::nullopt;
    return plan_.usedMs;
}

void FlashDrill::start()
{
    // Wake-ups and cues of a drill under way are dropped before the new steps replace the ones
    // they point into.
    clock_.cancel();
    if (cuesWithdrawn) cuesWithdrawn();
    terms_ = drawTerms(settings_, *game_.services.random);
    plan_ = planFrames(settings_.terms, settings_.totalMs, clock_.frameHz());
    verdict_.clear();
    right_.reset();
    steps_.clear();
    next_ = 0;
    const double begin = clock_.nowMs();
    for (int c = 0; c < 3; ++c)
        steps_.push_back({begin + c * kCountdownStepMs, numberText(int32_t{3 - c}), Cue::Countdown});
    const double first = begin + 3 * kCountdownStepMs;
    const double shownMs = plan_.shownFrames * plan_.frameMs;
    const double termMs = plan_.framesPerTerm * plan_.frameMs;
    // A blank step before the first number gives it the same blank frames that come before every
    // later number.
    steps_.push_back({first - plan_.blankFrames * plan_.frameMs, QString(), std::nullopt});
    for (size_t i = 0; i < terms_.size(); ++i) {
        const double onset = first + static_cast<double>(i) * termMs;
        steps_.push_back({onset, termText(terms_[i]), Cue::Tick});
        steps_.push_back({onset + shownMs, QString(), std::nullopt});
    }
    // Each cue is handed in at the last earlier step that comes at least the
    // lead before it; the drill wakes for no step of its own to do so.
    for (size_t j = 0; j < steps_.size(); ++j) {
        steps_[j].announcedAt = j;
        // Searches back from step j - 1 to 0; with no lead each cue stays at its own step.
        // Example: lead 150 ms, numbers every 500 ms and shown for 400 ms. The blank before a
        // number is only 100 ms ahead, so its cue is handed in at the previous number's onset, 500
        // ms early.
        for (size_t i = j; cueLeadMs_ > 0 && i-- > 0;)
            if (steps_[i].atMs <= steps_[j].atMs - cueLeadMs_ + kDueSlackMs) {
                steps_[j].announcedAt = i;
                break;
            }
    }
    phase_ = Phase::Countdown;
    due();
}

void FlashDrill::stop()
{
    clock_.cancel();
    if (cuesWithdrawn) cuesWithdrawn();
    phase_ = Phase::Ready;
    display_.clear();
    notify();
}

void FlashDrill::due()
{
    const double now = clock_.nowMs();
    // Late frames can let several steps fire in one wake; each one sets the display, so the last
    // one stays.
    while (next_ < steps_.size() && steps_[next_].atMs <= now + kDueSlackMs) {
        const size_t index = next_++;
        const Step& step = steps_[index];
        display_ = step.display;
        if (step.cue == Cue::Tick) {
            phase_ = Phase::Showing;
            onsetDueMs_ = step.atMs;
        }
        // The cues handed in at this step: its own, or later ones' with a lead.
        for (size_t j = index; cue && j < steps_.size(); ++j)
            if (steps_[j].announcedAt == index && steps_[j].cue)
                cue(*steps_[j].cue, std::max(steps_[j].atMs - now, 0.0));
    }
    if (next_ < steps_.size())
        clock_.wakeAt(steps_[next_].atMs, [this] { due(); });
    else
        phase_ = Phase::Answering;
    notify();
}

void FlashDrill::answer(const QString& typed)
{
    if (phase_ != Phase::Answering) return;
    // Full-width digits are made half-width first; an answer that does not parse counts as wrong.
    const std::optional<double> value = plainValue(toHalfWidth(typed));
    const bool right = value && *value == static_cast<double>(total());
    right_ = right;
    const QString totalText = numberText(static_cast<double>(total()));
    verdict_ = right ? QStringLiteral("正解です！") : QStringLiteral("違います。答えは %1 です").arg(totalText);
    phase_ = Phase::Judged;
    if (cue) cue(right ? Cue::Right : Cue::Wrong, 0);

    ScoredTrial trial;
    // Each judged drill counts as one more trial started in the game state.
    trial.trial = ++game_.state.trialsStarted;
    trial.kind = TrialKind::Drill;
    trial.itemCount = settings_.terms;
    trial.digits = settings_.digits;
    trial.displayMs = static_cast<int>(std::lround(plan_.usedMs));
    trial.correct = right ? 1 : 0;
    trial.success = right;
    trial.player = game_.state.test.mumei;
    trial.record = QStringLiteral("［フラッシュ暗算ドリル］ %1口 %2桁 %3秒 ,%4")
                       .arg(settings_.terms)
                       .arg(settings_.digits)
                       .arg(numberText(std::round(plan_.usedMs) / 1000.0))
                       .arg(right ? QStringLiteral("正解") : QStringLiteral("不正解"));
    for (const auto& listener : game_.events.trialScored)
        listener(trial);

    if (adaptive_) {
        // Example: 5000 ms right twice becomes 4500 ms, and a wrong answer then makes it 4950 ms.
        // held() keeps the result within 500..60000 ms.
        rightInARow_ = right ? rightInARow_ + 1 : 0;
        if (!right)
            settings_.totalMs = static_cast<int>(std::lround(settings_.totalMs * 1.1));
        else if (rightInARow_ == 2) {
            settings_.totalMs = static_cast<int>(std::lround(settings_.totalMs * 0.9));
            rightInARow_ = 0;
        }
        settings_ = settings_.held();
    }
    notify();
}

} // namespace hn
