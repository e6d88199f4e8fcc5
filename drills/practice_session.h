#pragma once
// A practice session: a number of trials, or of minutes, of one kind at
// chosen settings. Beginning one sets the main window as a player would (a
// mode button, the two scroll bars); the session then only counts the
// scorings the game announces, and ends itself with the trial that reaches
// the number or the first scoring after the time is up.

#include "game/game.h"
#include "game/practice_summary.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>

namespace hn {

struct PracticePlan {
    TrialKind kind = TrialKind::Number;
    int count = 6;        // items a trial, on the main window's count bar
    int displayMs = 1000; // on the main window's time bar
    int trials = 10;      // the trials to play; 0 when the session runs by minutes
    int minutes = 0;
};

class PracticeSession {
public:
    // Listens to `game` for as long as the session object lives.
    explicit PracticeSession(Game& game);
    PracticeSession(const PracticeSession&) = delete;
    PracticeSession& operator=(const PracticeSession&) = delete;

    // Starts a session afresh; the drill keeps the settings of its own window.
    void begin(const PracticePlan& plan);
    // Ends the session now, as it stands.
    void finish();
    bool running() const { return running_; }
    const PracticePlan& plan() const { return plan_; }
    // What has been played so far, or how the last session ended.
    const PracticeSummary& summary() const { return summary_; }
    // 「練習 3/10回」 or 「練習 3回・あと4分」; empty when no session runs.
    QString progressText() const;

    // Told after each trial the session counts, and when it ends.
    std::function<void()> progressed;
    std::function<void(const PracticeSummary&)> finished;

private:
    void scored(const ScoredTrial& trial);
    int64_t now() const;

    Game& game_;
    PracticePlan plan_;
    PracticeSummary summary_;
    // The last scoring of each trial: a trial scored again counts once, as corrected.
    std::map<int64_t, ScoredTrial> trials_;
    bool running_ = false;
};

// The summary as the player reads it, with the change since the last session of its kind.
QString summaryText(const PracticeSummary& now, const std::optional<PracticeSummary>& last);

} // namespace hn
