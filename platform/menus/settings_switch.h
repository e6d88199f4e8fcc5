#pragma once
// The menu entry 設定を覚える and the settings file behind it. Off by
// default, so the game starts as it always has unless the player asks.

#include "adaptive/adaptive_training.h"
#include "drills/generated_numbers.h"
#include "drills/checked_answers.h"
#include "drills/flash_drill.h"
#include "drills/sound_cues.h"
#include "game/game.h"

#include <memory>

class QSettings;

namespace hn::ui {

class GameCommands;
class TrainingLogUi;
class MenuBar;

class SettingsSwitch {
public:
    // `file` is where the settings live: the desktop's usual place in the
    // program, a file of their own in the tests.
    SettingsSwitch(Game& game, std::unique_ptr<QSettings> file);
    ~SettingsSwitch();
    SettingsSwitch(const SettingsSwitch&) = delete;
    SettingsSwitch& operator=(const SettingsSwitch&) = delete;

    // What sits beside the windows and is remembered with them; before bind().
    void keepAlso(CheckedAnswers& answers, SoundCues& cues, FlashDrill& drill);
    // 練習記録's size and the daily goal, likewise.
    void keepLogWindow(TrainingLogUi& log) { log_ = &log; }

    // Ticks 設定を覚える as the file says and connects it; with remembering
    // on, puts the remembered settings back on the started game and on the
    // settings menu's own switches, which must be bound already.
    void bind(MenuBar& menus, GameCommands& commands, AdaptiveTraining& adaptive, GeneratedNumbers& numbers);
    // Keeps what the main window shows now, when remembering is on.
    void save();
    bool on() const { return on_; }

private:
    Game& game_;
    std::unique_ptr<QSettings> file_;
    CheckedAnswers* answers_ = nullptr;
    SoundCues* cues_ = nullptr;
    FlashDrill* drill_ = nullptr;
    TrainingLogUi* log_ = nullptr;
    bool on_ = false;
    bool enterChecks_ = false;
    AdaptiveTraining* adaptive_ = nullptr;
    GeneratedNumbers* numbers_ = nullptr;
    int zoom_ = 100;
};

} // namespace hn::ui
