#pragma once
// The settings a player may ask the program to remember between runs, read
// from the main window's controls and put back by setting those controls as
// the player would: clicks, scroll bar values and the text of the boxes, so
// that every handler runs as it does for the player.

#include "game/scored_trial.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace hn {
class Game;
}

namespace hn::preferences {

struct RememberedSettings {
    int mode = 2;                            // the mode buttons' index: 0 words, 1 pictures, 2 numbers
    int count = 9;                           // item count
    int time = 1000;                         // display time, ms
    int size = 1;                            // the size buttons' index: 0 small, 1 medium, 2 large
    std::optional<int32_t> textColour;       // only once the player chose one
    std::optional<int32_t> backgroundColour; // likewise
    bool linesOff = false;
    QStringList names;     // the three name boxes, in their order
    int zoom = 100;        // percent
    QString wordList;      // the word list in use, as a full path; empty for the built-in words
    QString pictureFolder; // the picture folder in use, likewise

    // The settings menu's own switches, beside the main window: the Qt side
    // reads and sets them, since capture() and restore() know only the window.
    bool adaptive = false;     // 自動で難しさを調整
    bool enterChecks = false;  // Enter in the number answer box checks the answer
    bool numbersInUse = false; // 数字を自動で作る
    int numberDigits = 2;      // 1 to 5
    bool numberNegatives = false;
    // What sits beside the windows, each set through its own menu entry; the
    // Qt side reads and sets these where the objects behind them live.
    AnswerMethod answerMethod = AnswerMethod::SelfScored;
    bool sound = false;
    int drillTerms = 5, drillDigits = 1, drillMs = 5000; // in the drill's own ranges
    bool drillSubtraction = false;
    int logWindowWidth = 0, logWindowHeight = 0; // 練習記録 as the player left it; 0 for its default
    int dailyGoal = 0; // trials a day; 0: no goal

    bool operator==(const RememberedSettings&) const = default;
};

// What the main window shows now.
RememberedSettings capture(Game& g, int zoom);
// Sets the main window to `settings` as the player would. A word list or
// picture folder that is no longer there is left out without a word.
void restore(Game& g, const RememberedSettings& settings);

} // namespace hn::preferences
