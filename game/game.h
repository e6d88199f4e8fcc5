#pragma once
// The running game in three named parts: its state, the services that stand
// between it and the outside world, and its windows. Every handler takes the
// game it belongs to; the few procedures one handler folder needs from
// another are reached through `procedures`.

#include "game/main_window.h"
#include "game/player_controls.h"
#include "game/results_window.h"
#include "game/scored_trial.h"
#include "game/services.h"
#include "game/state.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace hn {

class Game;
struct Procedures;

// What the main window owns besides its controls.
struct GameState {
    TestState test;       // the main window's public variables
    HandlerMemory memory; // what single handlers keep between their calls
    // The word pool: always exactly 100 entries, overwritten in place.
    std::array<QString, 100> Kotoba;
    // Trials started in this run; tells a trial scored again from a new one.
    int64_t trialsStarted = 0;
    // What the program found when it checked the current trial's answer
    // itself; cleared at every start.
    AnswerCheck answerCheck;
};

// What the game announces to whoever listens. Nothing in the windows'
// own behaviour listens, so with no listener the game plays as it always has.
struct GameEvents {
    // The start button was clicked; runs before its handler draws the trial.
    std::vector<std::function<void()>> startPressed;
    // A size button was clicked; runs after its handler laid the board out.
    std::vector<std::function<void()>> sizeChosen;
    // The start button's handler has drawn the trial and started showing it;
    // the items wait hidden in their cells for their turn.
    std::vector<std::function<void()>> trialDrawn;
    // A picture or word trial put its next item on the board.
    std::vector<std::function<void()>> itemShown;
    // A presentation ended and the board asks for the answer.
    std::vector<std::function<void()>> answerAsked;
    // The check button's handler has run (revealed the items, or judged the digits).
    std::vector<std::function<void()>> checkPressed;
    std::vector<std::function<void(const ScoredTrial&)>> trialScored;
};

// The two windows and the desktop they share. The main window lives as long
// as the game; the results window exists only while it is loaded.
class Windows {
public:
    explicit Windows(Game& game);
    ~Windows();
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    // Creates the results window if it is not loaded (running its Load) and
    // shows it; destroys it again.
    ResultsWindow& loadResults();
    void unloadResults();
    // The close box of a window: the main window's ends the program as its
    // end button does; the results window's only closes that window.
    void closeBox(Form& form);

    Desktop desktop;
    MainWindow main;
    std::unique_ptr<ResultsWindow> results;

    // The Qt layer builds and tears down the real windows here.
    std::function<void(Form&)> formLoaded;
    std::function<void(Form&)> formUnloading;

private:
    Game& game_;
};

class Game {
public:
    // `procedures` must outlive the game; the model's wiring() does.
    Game(Services services, const Procedures& procedures);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Loads the main window (its Load event) and shows it (its first Resize).
    void start();
    // Unloads both windows and ends the program.
    void end();
    bool ended() const { return ended_; }
    // The main window's controls by what they are to the player, for what
    // sits beside the windows.
    PlayerControls controls() { return PlayerControls(windows.main); }

    Services services;
    const Procedures& procedures;
    GameState state;
    GameEvents events;
    Windows windows;

private:
    bool ended_ = false;
};

} // namespace hn
