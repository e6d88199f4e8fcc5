#pragma once
// Binds 記録 → 練習メニュー… to the practice session: the dialog that plans
// it, its progress on the line below the game, and at its end the summary,
// compared with the last session of the same kind the log keeps.

#include "adaptive/adaptive_training.h"
#include "drills/practice_session.h"

#include <functional>

class QWidget;

namespace hn::training {
class TrainingLog;
}

namespace hn::ui {

class GameWindow;
class MenuBar;

// `openDrill` brings the drill's window up for a session of the drill;
// `parent` gives the window the dialogs are modal to. The session's progress
// shares the line below the game with adaptive training's level, so this
// binds after showAdaptiveLevel.
void bindPractice(MenuBar& menus, PracticeSession& session, training::TrainingLog& log, GameWindow& frame,
                  AdaptiveTraining& adaptive, std::function<void()> openDrill, std::function<QWidget*()> parent);

// The session ended: its row is kept and the last of its kind read first.
// Returns the summary as the player reads it.
QString endSession(const PracticeSummary& summary, training::TrainingLog& log);

} // namespace hn::ui
