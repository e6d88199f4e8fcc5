#pragma once
// Runs scenario scripts against the game with no window on screen: a virtual
// clock, scripted random numbers and scripted dialog answers.

#include "adaptive/adaptive_training.h"
#include "drills/generated_numbers.h"
#include "drills/checked_answers.h"
#include "drills/flash_drill.h"
#include "forms/virtual_clock.h"
#include "game/game.h"
#include "game/random.h"
#include "model/common_services.h"
#include "tools/scenario/script.h"
#include "training_log/trial_log.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <vector>

namespace hn::scenario {

class ScriptedColourDialog : public ColourDialog {
public:
    std::deque<std::optional<int32_t>> answers;
    std::optional<int32_t> choose(int32_t) override;
};

class ScriptedOpenDialog : public OpenFileDialog {
public:
    std::deque<std::optional<QString>> answers;
    QStringList lastFilters;
    std::optional<QString> open(const QStringList& filters, int firstFilter) override;
};

class MemoryClipboard : public Clipboard {
public:
    void clear() override { text_.clear(); }
    bool setText(const QString& text) override
    {
        text_ = text;
        return true;
    }
    QString text() const override { return text_; }

private:
    QString text_;
};

// The game's wall clock in a script: set by "clock", moved on by "wait"
// together with the virtual clock.
class ScriptedWallClock : public WallClock {
public:
    explicit ScriptedWallClock(const VirtualClock& clock) : clock_(clock) {}
    int64_t nowUtcMs() const override { return startMs_ + clock_.now(); }
    void set(int64_t utcMs) { startMs_ = utcMs - clock_.now(); }

private:
    const VirtualClock& clock_;
    int64_t startMs_ = 1'767'225'600'000; // 2026-01-01T00:00:00Z
};

// The drill's frame clock in a script: the virtual clock's time and a screen
// of 60 frames a second. A wake-up falls on the first whole millisecond at
// or after its moment, since the virtual clock counts whole milliseconds.
class VirtualFrameClock : public FrameClock {
public:
    explicit VirtualFrameClock(VirtualClock& clock);
    ~VirtualFrameClock() override;
    double nowMs() const override { return static_cast<double>(clock_.now()); }
    double frameHz() const override { return 60; }
    void wakeAt(double atMs, std::function<void()> due) override;
    void cancel() override;

private:
    VirtualClock& clock_;
    TimerControl timer_{QStringLiteral("drillClock")};
    std::function<void()> due_;
};

class Runner {
public:
    Runner();
    ~Runner();

    // Runs one line; false when the script must stop (error or program ended).
    bool runLine(const QString& line, int lineNumber);
    // Runs a whole script; returns the exit status.
    int run(const QStringList& lines);
    // Waits for the training log's trials not yet written, as the program
    // does when it quits; what could not be written is returned. The runner
    // does it at the end of a script and when the program ends.
    training::TrainingLog::Leftover finishLog();

    QString output; // what the script printed so far
    QString error;  // "error: line N: REASON" once a line failed
    bool ended = false;

    VirtualClock clock;
    ScriptedWallClock wallClock{clock};
    ScriptedRandom random;
    ScriptedColourDialog colours;
    ScriptedOpenDialog files;
    MemoryClipboard clipboard;
    // Word lists and picture folders are real files, relative to the current directory.
    CommonServices common;
    std::unique_ptr<Game> game;
    // Off until a script switches it on, as in the program. It listens to
    // the game, so it is declared after it and goes first.
    std::unique_ptr<AdaptiveTraining> adaptive;
    // Likewise; its numbers come from a generator seeded alike in every run,
    // so that a script's output is always the same.
    std::unique_ptr<GeneratedNumbers> numbers;
    // The self-score unless a script chooses typed recall or recognition.
    std::unique_ptr<CheckedAnswers> answers;
    VirtualFrameClock frames{clock};
    std::unique_ptr<FlashDrill> drill;
    // The training log, once a script attaches one.
    std::unique_ptr<training::TrainingLog> log;

private:
    using Words = std::vector<Word>;
    struct Command;
    static const std::vector<Command>& commands();

    // One member a command; runLine() checks the number of words first.
    void setCommand(const Words& w);
    void getCommand(const Words& w);
    void clickCommand(const Words& w);
    void pressCommand(const Words& w);
    void releaseCommand(const Words& w);
    void typeCommand(const Words& w);
    void eraseCommand(const Words& w);
    void dragCommand(const Words& w);
    void waitCommand(const Words& w);
    void randomCommand(const Words& w);
    void colorCommand(const Words& w);
    void openCommand(const Words& w);
    void resizeCommand(const Words& w);
    void closeCommand(const Words& w);
    void focusCommand(const Words& w);
    void clipboardCommand(const Words& w);
    void adaptiveCommand(const Words& w);
    void numbersCommand(const Words& w);
    void clockCommand(const Words& w);
    void logCommand(const Words& w);
    void answerByCommand(const Words& w);
    void recallCommand(const Words& w);
    void drillCommand(const Words& w);
    void drillAnswerCommand(const Words& w);
    std::optional<QString> drillValue(const QString& name) const;

    // A control or window by its script name; null when its window is not
    // loaded. An unknown name stops the script.
    Control* findControl(const QString& name);
    std::optional<QString> variable(const QString& name) const;
    void print(const QString& line) { output += line + u'\n'; }
};

} // namespace hn::scenario
