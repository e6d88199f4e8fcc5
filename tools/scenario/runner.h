#pragma once
// Runs scenario scripts against the game with no window on screen: a virtual
// clock, scripted random numbers and scripted dialog answers.

#include "forms/virtual_clock.h"
#include "game/game.h"
#include "game/random.h"
#include "model/common_services.h"
#include "tools/scenario/script.h"
#include "training/adaptive_training.h"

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

class Runner {
public:
    Runner();
    ~Runner();

    // Runs one line; false when the script must stop (error or program ended).
    bool runLine(const QString& line, int lineNumber);
    // Runs a whole script; returns the exit status.
    int run(const QStringList& lines);

    QString output; // what the script printed so far
    QString error;  // "error: line N: REASON" once a line failed
    bool ended = false;

    VirtualClock clock;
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

    // A control or window by its script name; null when its window is not
    // loaded. An unknown name stops the script.
    Control* findControl(const QString& name);
    std::optional<QString> variable(const QString& name) const;
    void print(const QString& line) { output += line + u'\n'; }
};

} // namespace hn::scenario
